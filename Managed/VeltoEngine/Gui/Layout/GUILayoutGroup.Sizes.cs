namespace VeltoEngine
{
// Measuring: a group's smallest and largest size from its children's, its padding and its options.
internal partial class GUILayoutGroup
{
    public override void CalcWidth()
    {
        if (entries.Count == 0)
        {
            maxWidth = minWidth = style.padding.horizontal;
            return;
        }
        int leftMargin = 0;
        int rightMargin = 0;
        childMinWidth = 0;
        childMaxWidth = 0;
        stretchableCountX = 0;
        bool first = true;
        if (isVertical)
        {
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcWidth();
                RectOffset m = entry.margin;
                if (!entry.isSpace)
                {
                    if (first)
                    {
                        leftMargin = m.left;
                        rightMargin = m.right;
                        first = false;
                    }
                    else
                    {
                        leftMargin = Mathf.Min(m.left, leftMargin);
                        rightMargin = Mathf.Min(m.right, rightMargin);
                    }
                    childMinWidth = Mathf.Max(entry.minWidth + m.horizontal, childMinWidth);
                    childMaxWidth = Mathf.Max(entry.maxWidth + m.horizontal, childMaxWidth);
                }
                stretchableCountX += entry.stretchWidth;
            }
            childMinWidth -= leftMargin + rightMargin;
            childMaxWidth -= leftMargin + rightMargin;
        }
        else
        {
            int lastMargin = 0;
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcWidth();
                RectOffset m = entry.margin;
                if (!entry.isSpace)
                {
                    int gap = 0;
                    if (first)
                        first = false;
                    else
                        gap = Mathf.Max(lastMargin, m.left);
                    childMinWidth += entry.minWidth + spacing + gap;
                    childMaxWidth += entry.maxWidth + spacing + gap;
                    lastMargin = m.right;
                }
                else
                {
                    childMinWidth += entry.minWidth;
                    childMaxWidth += entry.maxWidth;
                }
                stretchableCountX += entry.stretchWidth;
            }
            childMinWidth -= spacing;
            childMaxWidth -= spacing;
            leftMargin = entries[0].margin.left;
            rightMargin = lastMargin;
        }

        float leftPadding = 0;
        float rightPadding = 0;
        if (styled || heightOptionGiven)
        {
            RectOffset padding = style.padding;
            leftPadding = Mathf.Max(padding.left, leftMargin);
            rightPadding = Mathf.Max(padding.right, rightMargin);
        }
        else
        {
            m_Margin.left = leftMargin;
            m_Margin.right = rightMargin;
        }

        EndAxis(ref minWidth, ref maxWidth, ref stretchWidth, childMinWidth + leftPadding + rightPadding,
                childMaxWidth + leftPadding + rightPadding, stretchableCountX + (style.stretchWidth ? 1 : 0),
                style.fixedWidth);
    }

    public override void CalcHeight()
    {
        if (entries.Count == 0)
        {
            maxHeight = minHeight = style.padding.vertical;
            return;
        }
        int topMargin = 0;
        int bottomMargin = 0;
        childMinHeight = 0;
        childMaxHeight = 0;
        stretchableCountY = 0;
        bool first = true;
        if (isVertical)
        {
            int lastMargin = 0;
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcHeight();
                RectOffset m = entry.margin;
                if (!entry.isSpace)
                {
                    int gap = 0;
                    if (first)
                        first = false;
                    else
                        gap = Mathf.Max(lastMargin, m.top);
                    childMinHeight += entry.minHeight + spacing + gap;
                    childMaxHeight += entry.maxHeight + spacing + gap;
                    lastMargin = m.bottom;
                }
                else
                {
                    childMinHeight += entry.minHeight;
                    childMaxHeight += entry.maxHeight;
                }
                stretchableCountY += entry.stretchHeight;
            }
            childMinHeight -= spacing;
            childMaxHeight -= spacing;
            topMargin = entries[0].margin.top;
            bottomMargin = lastMargin;
        }
        else
        {
            foreach (GUILayoutEntry entry in entries)
            {
                entry.CalcHeight();
                RectOffset m = entry.margin;
                if (!entry.isSpace)
                {
                    if (first)
                    {
                        topMargin = m.top;
                        bottomMargin = m.bottom;
                        first = false;
                    }
                    else
                    {
                        topMargin = Mathf.Min(m.top, topMargin);
                        bottomMargin = Mathf.Min(m.bottom, bottomMargin);
                    }
                    childMinHeight = Mathf.Max(entry.minHeight, childMinHeight);
                    childMaxHeight = Mathf.Max(entry.maxHeight, childMaxHeight);
                }
                stretchableCountY += entry.stretchHeight;
            }
        }

        float topPadding = 0;
        float bottomPadding = 0;
        if (styled || widthOptionGiven)
        {
            RectOffset padding = style.padding;
            topPadding = Mathf.Max(padding.top, topMargin);
            bottomPadding = Mathf.Max(padding.bottom, bottomMargin);
        }
        else
        {
            m_Margin.top = topMargin;
            m_Margin.bottom = bottomMargin;
        }

        EndAxis(ref minHeight, ref maxHeight, ref stretchHeight, childMinHeight + topPadding + bottomPadding,
                childMaxHeight + topPadding + bottomPadding, stretchableCountY + (style.stretchHeight ? 1 : 0),
                style.fixedHeight);
    }

    // Ends one axis of the group's size from its children's with the paddings: the minimum grows to theirs, an unset
    // maximum takes theirs and the children's stretch, a set one stops the stretch, and a fixed size overrides both.
    static void EndAxis(ref float min, ref float max, ref int stretch, float childrenMin, float childrenMax,
                        int stretchable, float fixedSize)
    {
        min = Mathf.Max(min, childrenMin);
        if (max == 0)
        {
            stretch += stretchable;
            max = childrenMax;
        }
        else
        {
            stretch = 0;
        }
        max = Mathf.Max(max, min);
        if (fixedSize != 0)
        {
            max = min = fixedSize;
            stretch = 0;
        }
    }
}
}
