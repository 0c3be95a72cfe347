using VeltoEngine;

// Sits on a widget inside a paged drag camera's view and hands it the widget's press, drag and wheel messages.
public class DragCameraForwarder : MonoBehaviour
{
    public PagedDragCamera target;
    // An older configuration named a component of the camera's object; converted when the forwarder starts.
    public Component legacyTarget;

    void Start()
    {
        if (legacyTarget != null)
        {
            if (target == null)
            {
                target = legacyTarget.GetComponent<PagedDragCamera>();
                if (target == null)
                    target = legacyTarget.gameObject.AddComponent<PagedDragCamera>();
            }
            legacyTarget = null;
        }
        else if (target == null)
        {
            target = UIKitTools.FindInParents<PagedDragCamera>(gameObject);
        }
    }

    bool Forwarding
    {
        get { return enabled && UIKitTools.GetActive(gameObject) && target != null; }
    }

    void OnWidgetPress(bool isPressed)
    {
        if (Forwarding)
            target.OnWidgetPress(isPressed);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        if (Forwarding)
            target.OnWidgetDrag(delta);
    }

    void OnWidgetScroll(float delta)
    {
        if (Forwarding)
            target.OnWidgetScroll(delta);
    }
}
