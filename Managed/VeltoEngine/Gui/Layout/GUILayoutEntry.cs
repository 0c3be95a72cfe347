using System;

namespace VeltoEngine
{
// One rectangle of the automatic layout: the sizes its control asked for, how much it stretches, and where the
// layout placed it. Entries are made afresh on every layout event and read back on the other events of the frame.
internal class GUILayoutEntry
{
    public float minWidth;
    public float maxWidth;
    public float minHeight;
    public float maxHeight;
    public Rect rect = new Rect(0, 0, 0, 0);
    public int stretchWidth;
    public int stretchHeight;

    private GUIStyle m_Style = GUIStyle.none;

    // Depth of the debug text; only ToString reads it.
    internal static int indent = 0;

    public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
    {
        this.minWidth = minWidth;
        this.maxWidth = maxWidth;
        this.minHeight = minHeight;
        this.maxHeight = maxHeight;
        this.style = style ?? GUIStyle.none;
    }

    // The style must not be null here.
    public GUILayoutEntry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style,
                          GUILayoutOption[] options)
    {
        this.minWidth = minWidth;
        this.maxWidth = maxWidth;
        this.minHeight = minHeight;
        this.maxHeight = maxHeight;
        this.style = style;
        ApplyOptions(options);
    }

    // Setting it takes the style's stretch flags.
    public GUIStyle style
    {
        get { return m_Style; }
        set
        {
            m_Style = value;
            ApplyStyleSettings(value);
        }
    }

    public virtual RectOffset margin
    {
        get { return style.margin; }
    }

    // A space is an entry drawn with the layout's space style; its margins never count.
    internal bool isSpace
    {
        get { return GUILayoutUtility.IsSpaceStyle(m_Style); }
    }

    public virtual void CalcWidth()
    {
    }

    public virtual void CalcHeight()
    {
    }

    public virtual void SetHorizontal(float x, float width)
    {
        rect.x = x;
        rect.width = width;
    }

    public virtual void SetVertical(float y, float height)
    {
        rect.y = y;
        rect.height = height;
    }

    protected virtual void ApplyStyleSettings(GUIStyle style)
    {
        stretchWidth = style.fixedWidth == 0 && style.stretchWidth ? 1 : 0;
        stretchHeight = style.fixedHeight == 0 && style.stretchHeight ? 1 : 0;
        m_Style = style;
    }

    // Options apply in order; a value of the wrong type throws, leaving the earlier ones applied.
    public virtual void ApplyOptions(GUILayoutOption[] options)
    {
        if (options == null)
            return;
        foreach (GUILayoutOption option in options)
            ApplyOption(option);
        if (maxWidth != 0 && maxWidth < minWidth)
            maxWidth = minWidth;
        if (maxHeight != 0 && maxHeight < minHeight)
            maxHeight = minHeight;
    }

    private void ApplyOption(GUILayoutOption option)
    {
        switch (option.type)
        {
        case GUILayoutOption.Kind.fixedWidth:
            minWidth = maxWidth = (float)option.value;
            stretchWidth = 0;
            break;
        case GUILayoutOption.Kind.fixedHeight:
            minHeight = maxHeight = (float)option.value;
            stretchHeight = 0;
            break;
        case GUILayoutOption.Kind.minWidth:
            minWidth = (float)option.value;
            if (maxWidth < minWidth)
                maxWidth = minWidth;
            break;
        case GUILayoutOption.Kind.maxWidth:
            maxWidth = (float)option.value;
            if (minWidth > maxWidth)
                minWidth = maxWidth;
            stretchWidth = 0;
            break;
        case GUILayoutOption.Kind.minHeight:
            minHeight = (float)option.value;
            if (maxHeight < minHeight)
                maxHeight = minHeight;
            break;
        case GUILayoutOption.Kind.maxHeight:
            maxHeight = (float)option.value;
            if (minHeight > maxHeight)
                minHeight = maxHeight;
            stretchHeight = 0;
            break;
        case GUILayoutOption.Kind.stretchWidth:
            stretchWidth = (int)option.value;
            break;
        case GUILayoutOption.Kind.stretchHeight:
            stretchHeight = (int)option.value;
            break;
        }
    }

    public override string ToString()
    {
        string space = Indentation();
        return space + String.Format("{1}-{0} (x:{2}-{3}, y:{4}-{5})", m_Style != null ? m_Style.name : "NULL",
                                     GetType().Name, rect.x, rect.xMax, rect.y, rect.yMax) +
               "   -   W: " + minWidth + "-" + maxWidth + (stretchWidth != 0 ? "+" : "") + ", H: " + minHeight + "-" +
               maxHeight + (stretchHeight != 0 ? "+" : "");
    }

    internal static string Indentation()
    {
        string space = "";
        for (int i = 0; i < indent; i++)
            space += " ";
        return space;
    }
}
}
