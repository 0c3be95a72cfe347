using System;
using System.Globalization;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The event GUI code is handling, the modifier keys as flags, and what makes two events alike.
public sealed partial class Event
{
    static Event s_Current;
    static Event s_MasterEvent;

    // Setting null makes the master event current again.
    public static Event current
    {
        get { return s_Current; }
        set
        {
            if (value == null)
                value = s_MasterEvent;
            s_Current = value;
            if (value != null)
                Internal_SetNativeEvent(value.m_Ptr);
            GC.KeepAlive(value);
        }
    }

    // The engine calls this before every GUI event, then fills the master event.
    static void Internal_MakeMasterEventCurrent()
    {
        if (s_MasterEvent == null)
            s_MasterEvent = new Event();
        s_Current = s_MasterEvent;
        Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_SetNativeEvent(IntPtr ptr);

    public Ray ray
    {
        get { return new Ray(Vector3.up, Vector3.up); }
        set { }
    }

    public bool shift
    {
        get { return HasModifier(EventModifiers.Shift); }
        set { SetModifier(EventModifiers.Shift, value); }
    }

    public bool control
    {
        get { return HasModifier(EventModifiers.Control); }
        set { SetModifier(EventModifiers.Control, value); }
    }

    public bool alt
    {
        get { return HasModifier(EventModifiers.Alt); }
        set { SetModifier(EventModifiers.Alt, value); }
    }

    public bool command
    {
        get { return HasModifier(EventModifiers.Command); }
        set { SetModifier(EventModifiers.Command, value); }
    }

    public bool capsLock
    {
        get { return HasModifier(EventModifiers.CapsLock); }
        set { SetModifier(EventModifiers.CapsLock, value); }
    }

    public bool numeric
    {
        get { return HasModifier(EventModifiers.Numeric); }
        set { SetModifier(EventModifiers.Numeric, value); }
    }

    public bool functionKey
    {
        get { return HasModifier(EventModifiers.FunctionKey); }
    }

    public bool isKey
    {
        get
        {
            EventType kind = type;
            return kind == EventType.KeyDown || kind == EventType.KeyUp;
        }
    }

    public bool isMouse
    {
        get
        {
            EventType kind = type;
            return kind == EventType.MouseMove || kind == EventType.MouseDown || kind == EventType.MouseUp ||
                   kind == EventType.MouseDrag;
        }
    }

    bool HasModifier(EventModifiers bit)
    {
        return (modifiers & bit) != 0;
    }

    void SetModifier(EventModifiers bit, bool on)
    {
        if (on)
            modifiers |= bit;
        else
            modifiers &= ~bit;
    }

    public override int GetHashCode()
    {
        int hash = 1;
        if (isKey)
            hash = (int)keyCode;
        if (isMouse)
            hash = mousePosition.GetHashCode();
        return hash * 37 | (int)modifiers;
    }

    public override bool Equals(object obj)
    {
        if (obj == null)
            return false;
        if (ReferenceEquals(this, obj))
            return true;
        if (obj.GetType() != GetType())
            return false;
        Event other = (Event)obj;
        if (type != other.type || modifiers != other.modifiers)
            return false;
        if (isKey)
            return keyCode == other.keyCode && modifiers == other.modifiers;
        if (isMouse)
            return mousePosition == other.mousePosition;
        return false;
    }

    public override string ToString()
    {
        if (isKey)
        {
            if (character == '\0')
                return String.Format(CultureInfo.InvariantCulture, "Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}",
                                     type, modifiers, keyCode);
            return "Event:" + type + "   Character:" + ((int)character).ToString(CultureInfo.InvariantCulture) +
                   "   Modifiers:" + modifiers + "   KeyCode:" + keyCode;
        }
        if (isMouse)
            return String.Format(CultureInfo.InvariantCulture, "Event: {0}   Position: {1} Modifiers: {2}", type,
                                 mousePosition, modifiers);
        if (type == EventType.ExecuteCommand || type == EventType.ValidateCommand)
            return String.Format(CultureInfo.InvariantCulture, "Event: {0}  \"{1}\"", type, commandName);
        return type.ToString();
    }
}
}
