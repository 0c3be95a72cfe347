using System;

namespace VeltoEngine
{
// Runs one slider or scrollbar for one event: a press on the thumb starts a drag, a press in the trough jumps the
// thumb there (a slider) or pages towards the mouse with a timed repeat (a scrollbar with page scrolling), and the
// repaint draws trough and thumb. Lives for one call; what outlasts it is in SliderState and GUI's repeat statics.
internal struct SliderHandler
{
    private readonly Rect position;
    private readonly float currentValue;
    private readonly float size;
    private readonly float start;
    private readonly float end;
    private readonly GUIStyle slider;
    private readonly GUIStyle thumb;
    private readonly bool horizontal;
    private readonly int id;

    // The smallest side of the area where a press takes the thumb.
    private const float kMinThumbSelectionSize = 12;
    private const int kFirstRepeatDelay = 250;
    private const int kRepeatInterval = 30;
    private const float kPageFraction = 0.9f;

    public SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle slider,
                         GUIStyle thumb, bool horizontal, int id)
    {
        this.position = position;
        this.currentValue = currentValue;
        this.size = size;
        this.start = start;
        this.end = end;
        this.slider = slider;
        this.thumb = thumb;
        this.horizontal = horizontal;
        this.id = id;
    }

    public float Handle()
    {
        if (slider == null || thumb == null)
            return currentValue;
        switch (CurrentEventType())
        {
        case EventType.MouseDown:
            return OnMouseDown();
        case EventType.MouseDrag:
            return OnMouseDrag();
        case EventType.MouseUp:
            return OnMouseUp();
        case EventType.Repaint:
            return OnRepaint();
        default:
            return currentValue;
        }
    }

    private float OnMouseDown()
    {
        if (!position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
            return currentValue;
        GUI.troughPagingSide = 0;
        GUIUtility.hotControl = id;
        CurrentEvent().Use();
        if (ThumbSelectionRect().Contains(CurrentEvent().mousePosition))
        {
            StartDraggingWithValue(ClampedCurrentValue());
            return currentValue;
        }
        GUI.changed = true;
        if (SupportsPageMovements())
        {
            SliderState().isDragging = false;
            GUI.nextRepeatTime = GUI.Now().AddMilliseconds(kFirstRepeatDelay);
            GUI.troughPagingSide = CurrentScrollTroughSide();
            return PageMovementValue();
        }
        float clicked = ClickedValue();
        StartDraggingWithValue(clicked);
        return Clamp(clicked);
    }

    private float OnMouseDrag()
    {
        if (GUIUtility.hotControl != id)
            return currentValue;
        SliderState state = SliderState();
        if (!state.isDragging)
            return currentValue;
        GUI.changed = true;
        CurrentEvent().Use();
        float deltaPos = MousePosition() - state.dragStartPos;
        return Clamp(state.dragStartValue + deltaPos / PixelsPerValue());
    }

    private float OnMouseUp()
    {
        if (GUIUtility.hotControl == id)
        {
            CurrentEvent().Use();
            GUIUtility.hotControl = 0;
        }
        return currentValue;
    }

    private float OnRepaint()
    {
        slider.Draw(position, GUIContent.none, id);
        thumb.Draw(ThumbRect(), GUIContent.none, id);
        if (GUIUtility.hotControl != id || !position.Contains(CurrentEvent().mousePosition) || IsEmptySlider())
            return currentValue;
        if (ThumbRect().Contains(CurrentEvent().mousePosition))
        {
            // Paging stops once the thumb has reached the mouse.
            if (GUI.troughPagingSide != 0)
                GUIUtility.hotControl = 0;
            return currentValue;
        }
        GUI.InternalRepaintEditorWindow();
        DateTime now = GUI.Now();
        if (now < GUI.nextRepeatTime || CurrentScrollTroughSide() != GUI.troughPagingSide)
            return currentValue;
        GUI.nextRepeatTime = now.AddMilliseconds(kRepeatInterval);
        if (SupportsPageMovements())
        {
            SliderState().isDragging = false;
            GUI.changed = true;
            return PageMovementValue();
        }
        return ClampedCurrentValue();
    }

    private EventType CurrentEventType()
    {
        return CurrentEvent().GetTypeForControl(id);
    }

    private int CurrentScrollTroughSide()
    {
        float mouse = horizontal ? CurrentEvent().mousePosition.x : CurrentEvent().mousePosition.y;
        float thumbStart = horizontal ? ThumbRect().x : ThumbRect().y;
        return mouse > thumbStart ? 1 : -1;
    }

    private bool IsEmptySlider()
    {
        return start == end;
    }

    private bool SupportsPageMovements()
    {
        return size != 0 && GUI.usePageScrollbars;
    }

    private float PageMovementValue()
    {
        float value = currentValue;
        int sign = start > end ? -1 : 1;
        if (MousePosition() > PageUpMovementBound())
            value += size * sign * kPageFraction;
        else
            value -= size * sign * kPageFraction;
        return Clamp(value);
    }

    private float PageUpMovementBound()
    {
        Rect thumbRect = ThumbRect();
        if (horizontal)
            return thumbRect.xMax - position.x;
        return thumbRect.yMax - position.y;
    }

    private Event CurrentEvent()
    {
        return Event.current;
    }

    // The value that puts the thumb's middle under the mouse.
    private float ClickedValue()
    {
        return (MousePosition() - ThumbExtent() * 0.5f) / PixelsPerValue() + start - size * 0.5f;
    }

    private float ThumbExtent()
    {
        Rect thumbRect = ThumbRect();
        return horizontal ? thumbRect.width : thumbRect.height;
    }

    private void StartDraggingWithValue(float dragStartValue)
    {
        SliderState state = SliderState();
        state.dragStartPos = MousePosition();
        state.dragStartValue = dragStartValue;
        state.isDragging = true;
    }

    private SliderState SliderState()
    {
        return (SliderState)GUIUtility.GetStateObject(typeof(SliderState), id);
    }

    private Rect ThumbSelectionRect()
    {
        Rect r = ThumbRect();
        if (r.width < kMinThumbSelectionSize)
        {
            r.x -= (kMinThumbSelectionSize - r.width) / 2;
            r.width = kMinThumbSelectionSize;
        }
        if (r.height < kMinThumbSelectionSize)
        {
            r.y -= (kMinThumbSelectionSize - r.height) / 2;
            r.height = kMinThumbSelectionSize;
        }
        return r;
    }

    private Rect ThumbRect()
    {
        return horizontal ? HorizontalThumbRect() : VerticalThumbRect();
    }

    private Rect VerticalThumbRect()
    {
        float pixelsPerValue = PixelsPerValue();
        RectOffset padding = slider.padding;
        float x = position.x + padding.left;
        float width = position.width - padding.horizontal;
        if (start < end)
            return new Rect(x, (ClampedCurrentValue() - start) * pixelsPerValue + position.y + padding.top, width,
                            size * pixelsPerValue + ThumbSize());
        return new Rect(x, (ClampedCurrentValue() + size - start) * pixelsPerValue + position.y + padding.top, width,
                        size * -pixelsPerValue + ThumbSize());
    }

    // A reversed horizontal thumb takes the whole trough height, without its top padding.
    private Rect HorizontalThumbRect()
    {
        float pixelsPerValue = PixelsPerValue();
        RectOffset padding = slider.padding;
        if (start < end)
            return new Rect((ClampedCurrentValue() - start) * pixelsPerValue + position.x + padding.left,
                            position.y + padding.top, size * pixelsPerValue + ThumbSize(),
                            position.height - padding.vertical);
        return new Rect((ClampedCurrentValue() + size - start) * pixelsPerValue + position.x + padding.left, position.y,
                        size * -pixelsPerValue + ThumbSize(), position.height);
    }

    private float ClampedCurrentValue()
    {
        return Clamp(currentValue);
    }

    private float MousePosition()
    {
        if (horizontal)
            return CurrentEvent().mousePosition.x - position.x;
        return CurrentEvent().mousePosition.y - position.y;
    }

    // Negative for a reversed range.
    private float PixelsPerValue()
    {
        if (horizontal)
            return (position.width - slider.padding.horizontal - ThumbSize()) / (end - start);
        return (position.height - slider.padding.vertical - ThumbSize()) / (end - start);
    }

    private float ThumbSize()
    {
        if (horizontal)
            return thumb.fixedWidth != 0 ? thumb.fixedWidth : thumb.padding.horizontal;
        return thumb.fixedHeight != 0 ? thumb.fixedHeight : thumb.padding.vertical;
    }

    private float MaxValue()
    {
        return Mathf.Max(start, end) - size;
    }

    private float MinValue()
    {
        return Mathf.Min(start, end);
    }

    private float Clamp(float value)
    {
        return Mathf.Clamp(value, MinValue(), MaxValue());
    }
}
}
