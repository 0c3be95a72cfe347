namespace VeltoEngine
{
// Placing: across its direction a group gives each child its own width (or height) less the margins; along it, every
// child goes the same fraction of the way from its smallest to its largest size, and only room beyond all the
// largest sizes goes to the stretching children by their weights. Positions along the direction are rounded.
internal partial class GUILayoutGroup
{
    public override void SetHorizontal(float x, float width)
    {
        base.SetHorizontal(x, width);
        if (resetCoords)
            x = 0;
        RectOffset padding = style.padding;
        if (isVertical)
            PlaceAcross(x, width, padding.left, padding.right, m_Margin.left, m_Margin.horizontal, true);
        else
            PlaceAlongHorizontally(x, width, padding);
    }

    public override void SetVertical(float y, float height)
    {
        base.SetVertical(y, height);
        if (entries.Count == 0)
            return;
        if (resetCoords)
            y = 0;
        RectOffset padding = style.padding;
        if (isVertical)
            PlaceAlongVertically(y, height, padding);
        else
            PlaceAcross(y, height, padding.top, padding.bottom, m_Margin.top, m_Margin.vertical, false);
    }

    // The cross direction: `start` and `size` of the group, its padding at both ends, and its own margin at the
    // near end and in total.
    private void PlaceAcross(float start, float size, int nearPadding, int farPadding, int ownNearMargin,
                             int ownMargins, bool horizontal)
    {
        bool isStyled = styled;
        float start0 = start - ownNearMargin;
        float size0 = size + ownMargins;
        foreach (GUILayoutEntry entry in entries)
        {
            RectOffset m = entry.margin;
            int nearMargin = horizontal ? m.left : m.top;
            int farMargin = horizontal ? m.right : m.bottom;
            float childStart;
            float childSize;
            if (isStyled)
            {
                float nearGap = Mathf.Max(nearMargin, nearPadding);
                childStart = start + nearGap;
                childSize = size - Mathf.Max(farMargin, farPadding) - nearGap;
            }
            else
            {
                childStart = start0 + nearMargin;
                childSize = size0 - (nearMargin + farMargin);
            }
            if (horizontal)
            {
                if (entry.stretchWidth != 0)
                    entry.SetHorizontal(childStart, childSize);
                else
                    entry.SetHorizontal(childStart, Mathf.Clamp(childSize, entry.minWidth, entry.maxWidth));
            }
            else
            {
                if (entry.stretchHeight != 0)
                    entry.SetVertical(childStart, childSize);
                else
                    entry.SetVertical(childStart, Mathf.Clamp(childSize, entry.minHeight, entry.maxHeight));
            }
        }
    }

    private void PlaceAlongHorizontally(float x, float width, RectOffset padding)
    {
        if (styled)
        {
            float leftPadding = padding.left;
            float rightPadding = padding.right;
            if (entries.Count != 0)
            {
                leftPadding = Mathf.Max(leftPadding, entries[0].margin.left);
                rightPadding = Mathf.Max(rightPadding, entries[entries.Count - 1].margin.right);
            }
            x += leftPadding;
            width -= leftPadding + rightPadding;
        }
        float available = width - spacing * (entries.Count - 1);
        float t = 0;
        if (childMinWidth != childMaxWidth)
            t = Mathf.Clamp((available - childMinWidth) / (childMaxWidth - childMinWidth), 0, 1);
        float extra = 0;
        if (available > childMaxWidth && stretchableCountX > 0)
            extra = (available - childMaxWidth) / stretchableCountX;

        int lastMargin = 0;
        bool first = true;
        foreach (GUILayoutEntry entry in entries)
        {
            float w = Mathf.Lerp(entry.minWidth, entry.maxWidth, t) + extra * entry.stretchWidth;
            if (!entry.isSpace)
            {
                RectOffset m = entry.margin;
                int thisMargin = m.left;
                if (first)
                {
                    thisMargin = 0;
                    first = false;
                }
                x += Mathf.Max(lastMargin, thisMargin);
                lastMargin = m.right;
            }
            entry.SetHorizontal(Mathf.Round(x), Mathf.Round(w));
            x += w + spacing;
        }
    }

    private void PlaceAlongVertically(float y, float height, RectOffset padding)
    {
        if (styled)
        {
            float topPadding = padding.top;
            float bottomPadding = padding.bottom;
            if (entries.Count != 0)
            {
                topPadding = Mathf.Max(topPadding, entries[0].margin.top);
                bottomPadding = Mathf.Max(bottomPadding, entries[entries.Count - 1].margin.bottom);
            }
            y += topPadding;
            height -= topPadding + bottomPadding;
        }
        float available = height - spacing * (entries.Count - 1);
        float t = 0;
        if (childMinHeight != childMaxHeight)
            t = Mathf.Clamp((available - childMinHeight) / (childMaxHeight - childMinHeight), 0, 1);
        float extra = 0;
        if (available > childMaxHeight && stretchableCountY > 0)
            extra = (available - childMaxHeight) / stretchableCountY;

        int lastMargin = 0;
        bool first = true;
        foreach (GUILayoutEntry entry in entries)
        {
            float h = Mathf.Lerp(entry.minHeight, entry.maxHeight, t) + extra * entry.stretchHeight;
            if (!entry.isSpace)
            {
                RectOffset m = entry.margin;
                int thisMargin = m.top;
                if (first)
                {
                    thisMargin = 0;
                    first = false;
                }
                y += Mathf.Max(lastMargin, thisMargin);
                lastMargin = m.bottom;
            }
            entry.SetVertical(Mathf.Round(y), Mathf.Round(h));
            y += h + spacing;
        }
    }
}
}
