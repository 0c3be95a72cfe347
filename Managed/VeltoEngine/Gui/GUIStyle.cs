using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// How a control looks: backgrounds and text colours for each interaction state, borders and spacing, font and text
// layout. The data lives in a native style that this object owns; the state and offset handles point into it and
// keep this object alive. Drawing and measuring pack their arguments and let the native style do the work.
[Serializable]
[StructLayout(LayoutKind.Sequential)]
public sealed partial class GUIStyle
{
    [NonSerialized]
    internal IntPtr nativeStyle;
    [NonSerialized]
    GUIStyleState m_Normal;
    [NonSerialized]
    GUIStyleState m_Hover;
    [NonSerialized]
    GUIStyleState m_Active;
    [NonSerialized]
    GUIStyleState m_Focused;
    [NonSerialized]
    GUIStyleState m_OnNormal;
    [NonSerialized]
    GUIStyleState m_OnHover;
    [NonSerialized]
    GUIStyleState m_OnActive;
    [NonSerialized]
    GUIStyleState m_OnFocused;
    [NonSerialized]
    RectOffset m_Padding;
    [NonSerialized]
    RectOffset m_Margin;
    [NonSerialized]
    Font cachedFont;

    public static bool showKeyboardFocus = true;
    static GUIStyle s_None;

    enum StateIndex
    {
        Normal = 0,
        Hover = 1,
        Active = 2,
        Focused = 3,
        OnNormal = 4,
        OnHover = 5,
        OnActive = 6,
        OnFocused = 7,
    }

    enum OffsetIndex
    {
        Border = 0,
        Margin = 1,
        Padding = 2,
        Overflow = 3,
    }

    public GUIStyle()
    {
        Init();
    }

    ~GUIStyle()
    {
        Cleanup();
    }

    public static GUIStyle none
    {
        get
        {
            if (s_None == null)
                s_None = new GUIStyle();
            return s_None;
        }
    }

    public GUIStyleState normal { get { return State(ref m_Normal, StateIndex.Normal); } }
    public GUIStyleState hover { get { return State(ref m_Hover, StateIndex.Hover); } }
    public GUIStyleState active { get { return State(ref m_Active, StateIndex.Active); } }
    public GUIStyleState focused { get { return State(ref m_Focused, StateIndex.Focused); } }
    public GUIStyleState onNormal { get { return State(ref m_OnNormal, StateIndex.OnNormal); } }
    public GUIStyleState onHover { get { return State(ref m_OnHover, StateIndex.OnHover); } }
    public GUIStyleState onActive { get { return State(ref m_OnActive, StateIndex.OnActive); } }
    public GUIStyleState onFocused { get { return State(ref m_OnFocused, StateIndex.OnFocused); } }

    public RectOffset padding
    {
        get
        {
            if (m_Padding == null)
                m_Padding = new RectOffset(this, GetRectOffsetPtr((int)OffsetIndex.Padding));
            return m_Padding;
        }
    }

    public RectOffset margin
    {
        get
        {
            if (m_Margin == null)
                m_Margin = new RectOffset(this, GetRectOffsetPtr((int)OffsetIndex.Margin));
            return m_Margin;
        }
        set
        {
            if (value == null)
                throw new NullReferenceException();
            AssignRectOffset((int)OffsetIndex.Margin, value.nativeOffset);
            GC.KeepAlive(value);
        }
    }

    GUIStyleState State(ref GUIStyleState slot, StateIndex index)
    {
        if (slot == null)
            slot = new GUIStyleState(this, GetStyleStatePtr((int)index));
        return slot;
    }

    public extern string name
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern ImagePosition imagePosition
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern TextAnchor alignment
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool wordWrap
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Vector2 contentOffset
    {
        get
        {
            Vector2 value;
            INTERNAL_get_contentOffset(out value);
            return value;
        }
        set { INTERNAL_set_contentOffset(ref value); }
    }

    internal Vector2 Internal_clipOffset
    {
        set { INTERNAL_set_Internal_clipOffset(ref value); }
    }

    public extern float fixedWidth
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern float fixedHeight
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool stretchWidth
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool stretchHeight
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern FontStyle fontStyle
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public float lineHeight
    {
        get
        {
            float height = Internal_GetLineHeight(nativeStyle);
            GC.KeepAlive(this);
            return Mathf.Round(height);
        }
    }

    public bool isHeightDependantOnWidth
    {
        get { return fixedHeight == 0 && wordWrap && imagePosition != ImagePosition.ImageOnly; }
    }

    // The font of every style the skin holds, and the backgrounds of its states, as managed objects.
    internal void CreateObjectReferences()
    {
        cachedFont = GetFontInternal();
        normal.RefreshBackground();
        hover.RefreshBackground();
        active.RefreshBackground();
        focused.RefreshBackground();
        onNormal.RefreshBackground();
        onHover.RefreshBackground();
        onActive.RefreshBackground();
        onFocused.RefreshBackground();
    }

    public override string ToString()
    {
        return StringFormatter.Format("GUIStyle '{0}'", new object[] { name });
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Init();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void Cleanup();

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern IntPtr GetStyleStatePtr(int idx);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern IntPtr GetRectOffsetPtr(int idx);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void AssignRectOffset(int idx, IntPtr srcRectOffset);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_contentOffset(out Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_contentOffset(ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_Internal_clipOffset(ref Vector2 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal extern Font GetFontInternal();

    [MethodImpl(MethodImplOptions.InternalCall)]
    internal static extern void SetDefaultFont(Font font);

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern float Internal_GetLineHeight(IntPtr target);
}
}
