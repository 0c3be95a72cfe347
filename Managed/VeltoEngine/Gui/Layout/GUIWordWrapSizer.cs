namespace VeltoEngine
{
// An entry for word-wrapped content: its height follows the width the layout gives it, unless options fix it.
internal sealed class GUIWordWrapSizer : GUILayoutEntry
{
    private readonly GUIContent m_Content;
    private readonly float m_ForcedMinHeight;
    private readonly float m_ForcedMaxHeight;

    public GUIWordWrapSizer(GUIStyle style, GUIContent content, GUILayoutOption[] options)
        : base(0, 0, 0, 0, style)
    {
        m_Content = new GUIContent(content);
        ApplyOptions(options);
        m_ForcedMinHeight = minHeight;
        m_ForcedMaxHeight = maxHeight;
    }

    public override void CalcWidth()
    {
        if (minWidth == 0 || maxWidth == 0)
        {
            float min;
            float max;
            style.CalcMinMaxWidth(m_Content, out min, out max);
            if (minWidth == 0)
                minWidth = min;
            if (maxWidth == 0)
                maxWidth = max;
        }
    }

    public override void CalcHeight()
    {
        if (m_ForcedMinHeight == 0 || m_ForcedMaxHeight == 0)
        {
            float height = style.CalcHeight(m_Content, rect.width);
            minHeight = m_ForcedMinHeight != 0 ? m_ForcedMinHeight : height;
            maxHeight = m_ForcedMaxHeight != 0 ? m_ForcedMaxHeight : height;
        }
    }
}
}
