using VeltoEngine;

// On an item inside a scrolling list: horizontal drags stay with the item's own drag handling, while vertical drags,
// presses and the wheel go on to the list's collider.
public class TouchEventPassThrough : MonoBehaviour
{
    [System.NonSerialized] public UIDraggableItem ownBehaviour;
    public bool useParent;
    // The release handed to the item's own handling reaches this component too; it is not passed on twice.
    bool handingBack;

    void Awake()
    {
        ownBehaviour = GetComponent<UIDraggableItem>();
    }

    public BoxCollider[] GetTargets()
    {
        if (useParent)
        {
            Transform parent = transform.parent;
            return new[] { parent != null ? parent.GetComponent<BoxCollider>() : null };
        }
        return GetComponentsInChildren<BoxCollider>();
    }

    void Forward(string message, object argument)
    {
        foreach (BoxCollider each in GetTargets())
        {
            if (each != null && each.gameObject != gameObject)
            {
                UICamera.Notify(each.gameObject, message, argument);
                return;
            }
        }
    }

    void OnWidgetPress(bool isPressed)
    {
        if (handingBack)
            return;
        DebugLog.Log("pass-through press " + isPressed);
        Forward(UIKitLiterals.kPressMessage, isPressed);
        if (!isPressed && ownBehaviour != null && !ownBehaviour.enabled)
        {
            ownBehaviour.enabled = true;
            handingBack = true;
            ownBehaviour.SendMessage(UIKitLiterals.kPressMessage, false, SendMessageOptions.DontRequireReceiver);
            handingBack = false;
        }
    }

    void OnWidgetDrag(Vector2 delta)
    {
        DebugLog.Log("pass-through drag " + delta);
        if (Mathf.Abs(delta.x) < Mathf.Abs(delta.y))
        {
            Forward(UIKitLiterals.kDragMessage, delta);
            if (ownBehaviour != null && ownBehaviour.enabled)
                ownBehaviour.enabled = false;
        }
        else if (ownBehaviour != null && !ownBehaviour.enabled)
        {
            ownBehaviour.enabled = true;
        }
    }

    void OnWidgetScroll(float delta)
    {
        Forward(UIKitLiterals.kScrollMessage, delta);
    }
}
