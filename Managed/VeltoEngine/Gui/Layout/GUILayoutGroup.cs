using System;
using System.Collections.Generic;

namespace VeltoEngine
{
// A vertical or horizontal list of layout entries, itself an entry of its parent. Measuring a group measures its
// children first (CalcWidth, CalcHeight); placing it places them (SetHorizontal, SetVertical). Margins of neighbours
// collapse to the larger one; a group without a style hands its children's outer margins on to its own parent.
internal partial class GUILayoutGroup : GUILayoutEntry
{
    public List<GUILayoutEntry> entries = new List<GUILayoutEntry>();
    private RectOffset m_Margin = new RectOffset();

    public bool isVertical = true;
    public bool resetCoords = false;
    public float spacing = 0;
    public bool isWindow = false;
    public int windowID = -1;
    private int m_Cursor = 0;
    protected int stretchableCountX = 100;
    protected int stretchableCountY = 100;
    protected bool heightOptionGiven = false;
    protected bool widthOptionGiven = false;
    protected float childMinWidth = 100;
    protected float childMaxWidth = 100;
    protected float childMinHeight = 100;
    protected float childMaxHeight = 100;

    public GUILayoutGroup() : base(0, 0, 0, 0, GUIStyle.none)
    {
    }

    public override RectOffset margin
    {
        get { return m_Margin; }
    }

    internal int cursor
    {
        get { return m_Cursor; }
    }

    public override void ApplyOptions(GUILayoutOption[] options)
    {
        if (options == null)
            return;
        base.ApplyOptions(options);
        foreach (GUILayoutOption option in options)
        {
            switch (option.type)
            {
            case GUILayoutOption.Kind.fixedWidth:
            case GUILayoutOption.Kind.minWidth:
            case GUILayoutOption.Kind.maxWidth:
                widthOptionGiven = true;
                break;
            case GUILayoutOption.Kind.fixedHeight:
            case GUILayoutOption.Kind.minHeight:
            case GUILayoutOption.Kind.maxHeight:
                heightOptionGiven = true;
                break;
            case GUILayoutOption.Kind.spacing:
                spacing = (int)option.value;
                break;
            }
        }
    }

    protected override void ApplyStyleSettings(GUIStyle style)
    {
        base.ApplyStyleSettings(style);
        RectOffset styleMargin = style.margin;
        m_Margin.left = styleMargin.left;
        m_Margin.right = styleMargin.right;
        m_Margin.top = styleMargin.top;
        m_Margin.bottom = styleMargin.bottom;
    }

    public void ResetCursor()
    {
        m_Cursor = 0;
    }

    public void Add(GUILayoutEntry entry)
    {
        entries.Add(entry);
    }

    // The next child in call order. Running out means that this event made other layout calls than the layout
    // event did.
    public GUILayoutEntry GetNext()
    {
        if (m_Cursor < entries.Count)
        {
            GUILayoutEntry next = entries[m_Cursor];
            m_Cursor++;
            return next;
        }
        throw new ArgumentException("Getting control " + m_Cursor + "'s position in a group with only " +
                                    entries.Count + " controls when doing " + Event.current.rawType +
                                    "\nAborting");
    }

    private bool styled
    {
        get { return !ReferenceEquals(style, GUIStyle.none); }
    }

    public override string ToString()
    {
        string space = Indentation();
        string text = space + base.ToString() + " Margins: " + childMinHeight + " {\n";
        indent += 4;
        foreach (GUILayoutEntry entry in entries)
            text += entry.ToString() + "\n";
        text += space + "}";
        indent -= 4;
        return text;
    }
}
}
