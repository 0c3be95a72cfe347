namespace VeltoEngine
{
// The group of a laid-out scroll view. It asks its parent for little room (32 points at most, unless an option says
// otherwise), lays its content out at the content's own size when that does not fit, and records the size of the
// scrolled area for the scroll view.
internal sealed class GUIScrollGroup : GUILayoutGroup
{
    public GUIStyle horizontalScrollbar;
    public GUIStyle verticalScrollbar;

    public float calcMinWidth;
    public float calcMaxWidth;
    public float calcMinHeight;
    public float calcMaxHeight;
    public float clientWidth;
    public float clientHeight;
    public bool allowHorizontalScroll = true;
    public bool allowVerticalScroll = true;
    public bool needsHorizontalScrollbar;
    public bool needsVerticalScrollbar;

    private const float kMinimumViewSize = 32;

    public override void CalcWidth()
    {
        float optionMinWidth = minWidth;
        float optionMaxWidth = maxWidth;
        if (allowHorizontalScroll)
        {
            minWidth = 0;
            maxWidth = 0;
        }
        base.CalcWidth();
        calcMinWidth = minWidth;
        calcMaxWidth = maxWidth;
        if (allowHorizontalScroll)
        {
            if (minWidth > kMinimumViewSize)
                minWidth = kMinimumViewSize;
            if (optionMinWidth != 0)
                minWidth = optionMinWidth;
            if (optionMaxWidth != 0)
            {
                maxWidth = optionMaxWidth;
                stretchWidth = 0;
            }
        }
    }

    public override void CalcHeight()
    {
        float optionMinHeight = minHeight;
        float optionMaxHeight = maxHeight;
        if (allowVerticalScroll)
        {
            minHeight = 0;
            maxHeight = 0;
        }
        base.CalcHeight();
        calcMinHeight = minHeight;
        calcMaxHeight = maxHeight;
        if (needsHorizontalScrollbar)
        {
            float scrollbarHeight = horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
            minHeight += scrollbarHeight;
            maxHeight += scrollbarHeight;
        }
        if (allowVerticalScroll)
        {
            if (minHeight > kMinimumViewSize)
                minHeight = kMinimumViewSize;
            if (optionMinHeight != 0)
                minHeight = optionMinHeight;
            if (optionMaxHeight != 0)
            {
                maxHeight = optionMaxHeight;
                stretchHeight = 0;
            }
        }
    }

    public override void SetHorizontal(float x, float width)
    {
        float client = width;
        if (needsVerticalScrollbar)
            client -= verticalScrollbar.fixedWidth + verticalScrollbar.margin.left;
        if (allowHorizontalScroll && client < calcMinWidth)
        {
            needsHorizontalScrollbar = true;
            minWidth = calcMinWidth;
            maxWidth = calcMaxWidth;
            base.SetHorizontal(x, calcMinWidth);
            rect.width = width;
            clientWidth = calcMinWidth;
        }
        else
        {
            needsHorizontalScrollbar = false;
            if (allowHorizontalScroll)
            {
                minWidth = calcMinWidth;
                maxWidth = calcMaxWidth;
            }
            base.SetHorizontal(x, client);
            rect.width = width;
            clientWidth = client;
        }
    }

    public override void SetVertical(float y, float height)
    {
        float client = height;
        if (needsHorizontalScrollbar)
            client -= horizontalScrollbar.fixedHeight + horizontalScrollbar.margin.top;
        if (allowVerticalScroll && client < calcMinHeight)
        {
            if (!needsHorizontalScrollbar && !needsVerticalScrollbar)
                NarrowForVerticalScrollbar();
            float optionMinHeight = minHeight;
            float optionMaxHeight = maxHeight;
            minHeight = calcMinHeight;
            maxHeight = calcMaxHeight;
            base.SetVertical(y, calcMinHeight);
            minHeight = optionMinHeight;
            maxHeight = optionMaxHeight;
            rect.height = height;
            clientHeight = calcMinHeight;
        }
        else
        {
            if (allowVerticalScroll)
            {
                minHeight = calcMinHeight;
                maxHeight = calcMaxHeight;
            }
            base.SetVertical(y, client);
            rect.height = height;
            clientHeight = client;
        }
    }

    // The content has just turned out too tall, so a vertical scrollbar will take width: lay the content out again
    // at the narrower width and measure it there, for wrapped text grows taller.
    private void NarrowForVerticalScrollbar()
    {
        clientWidth = rect.width - verticalScrollbar.fixedWidth - verticalScrollbar.margin.left;
        if (clientWidth < calcMinWidth)
            clientWidth = calcMinWidth;
        float outerWidth = rect.width;
        SetHorizontal(rect.x, clientWidth);
        CalcHeight();
        rect.width = outerWidth;
    }
}
}
