using VeltoEngine;

// Sits on an item of a list that the game's drag camera looks at, whose collider receives the touches, and hands its
// press, drag and wheel messages to that camera.
public class UIGameScrollRelay : RealTimeBehaviour
{
    public DragCamera targetScroller;
    // An older configuration named the camera's panel; converted when the relay starts.
    public UIPanelClip legacyPanelLink;

    void Start()
    {
        if (legacyPanelLink != null)
        {
            if (targetScroller == null)
            {
                targetScroller = legacyPanelLink.GetComponent<DragCamera>();
                if (targetScroller == null)
                    targetScroller = legacyPanelLink.gameObject.AddComponent<DragCamera>();
            }
            legacyPanelLink = null;
        }
        else if (targetScroller == null)
        {
            targetScroller = UIKitTools.FindInParents<DragCamera>(gameObject);
        }
    }

    bool forwarding
    {
        get { return enabled && UIKitTools.GetActive(gameObject) && targetScroller != null; }
    }

    void OnWidgetPress(bool pressed)
    {
        if (forwarding)
            targetScroller.OnWidgetPress(pressed);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        if (forwarding)
            targetScroller.OnWidgetDrag(delta);
    }

    void OnWidgetScroll(float delta)
    {
        if (forwarding)
            targetScroller.OnWidgetScroll(delta);
    }
}
