using VeltoEngine;

// Sits on an item of a scroll view, whose collider receives the touches, and hands its press, drag and wheel
// messages to the scroll view above it.
public class UIScrollRelay : MonoBehaviour
{
    public UIMomentumScroller targetScroller;
    // An older configuration named the scroll view's panel; converted on awakening.
    public UIPanelClip legacyPanelLink;

    protected virtual void Awake()
    {
        if (legacyPanelLink == null)
            return;
        if (targetScroller == null)
        {
            targetScroller = legacyPanelLink.GetComponent<UIMomentumScroller>();
            if (targetScroller == null)
                targetScroller = legacyPanelLink.gameObject.AddComponent<UIMomentumScroller>();
        }
        legacyPanelLink = null;
    }

    protected virtual void Start()
    {
        if (targetScroller == null)
            targetScroller = UIKitTools.FindInParents<UIMomentumScroller>(gameObject);
    }

    bool forwarding
    {
        get { return enabled && UIKitTools.GetActive(gameObject) && targetScroller != null; }
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (forwarding)
            targetScroller.Press(pressed);
    }

    protected virtual void OnWidgetDrag(Vector2 delta)
    {
        if (forwarding)
            targetScroller.Drag(delta);
    }

    protected virtual void OnWidgetScroll(float delta)
    {
        if (forwarding)
            targetScroller.Scroll(delta);
    }
}
