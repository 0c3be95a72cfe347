using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A GUI event over its native record: a press, release, move or drag of the mouse, a key, a scroll, a repaint or
// layout pass, or a command. An event made here or copied owns its record, which the finaliser frees; one made over a
// record of the engine only points at it.
public sealed partial class Event
{
#pragma warning disable 414
    // Written by the engine only.
    [NonSerialized]
    internal IntPtr m_Ptr;
#pragma warning restore 414

    public Event()
    {
        Init();
    }

    public Event(Event other)
    {
        if (other == null)
            throw new ArgumentException("Event to copy from is null.");
        InitCopy(other);
    }

    internal Event(IntPtr ptr)
    {
        InitPtr(ptr);
    }

    ~Event()
    {
        Cleanup();
    }

    public extern EventType rawType
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // As the GUI lets it be seen: a disabled GUI, or the mouse outside the current clip, hides input.
    public extern EventType type
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // As the control `controlID` must see it: while another control owns the mouse, input outside the clip is hidden.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern EventType GetTypeForControl(int controlID);

    public Vector2 mousePosition
    {
        get
        {
            Vector2 position;
            Internal_GetMousePosition(out position);
            return position;
        }
        set { INTERNAL_CALL_Internal_SetMousePosition(this, ref value); }
    }

    public Vector2 delta
    {
        get
        {
            Vector2 delta;
            Internal_GetMouseDelta(out delta);
            return delta;
        }
        set { INTERNAL_CALL_Internal_SetMouseDelta(this, ref value); }
    }

    public extern int button
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern EventModifiers modifiers
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float pressure
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern int clickCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern char character
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // Empty for an event that is no command.
    public extern string commandName
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // Kept in 16 bits.
    public extern KeyCode keyCode
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The event is consumed: its type becomes Used.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Use();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Init();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Cleanup();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void InitCopy(Event other);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void InitPtr(IntPtr ptr);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void INTERNAL_CALL_Internal_SetMousePosition(Event self, ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Internal_GetMousePosition(out Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void INTERNAL_CALL_Internal_SetMouseDelta(Event self, ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Internal_GetMouseDelta(out Vector2 value);
}
}
