using VeltoEngine;

// Drag and drop: an item a finger carries over a drag layer and puts into a container (or back where it was), and a
// surface that turns an item dropped on it into a placed object.
public class UICarryItem : MonoBehaviour
{
    // The left mouse button and fingers; other buttons do not carry.
    const int kFirstOtherButton = -2;

    public GameObject prefab;

    Transform cachedTransform;
    Transform parentBefore;
    bool dragging;
    bool holdsPress;

    protected virtual void Awake()
    {
        cachedTransform = transform;
    }

    // The first drag of a press lifts the item onto the drag layer; later ones move it.
    protected virtual void OnWidgetDrag(Vector2 delta)
    {
        if (!enabled || UICamera.activePointerId <= kFirstOtherButton)
            return;
        if (!dragging)
        {
            if (UICarryLayer.layer == null)
                return;
            dragging = true;
            parentBefore = cachedTransform.parent;
            cachedTransform.parent = UICarryLayer.layer;
            Vector3 p = cachedTransform.localPosition;
            p.z = 0f;
            cachedTransform.localPosition = p;
            UIKitTools.RefreshWidgetParents(gameObject);
            return;
        }
        cachedTransform.localPosition += new Vector3(delta.x, delta.y, 0f);
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (!enabled)
            return;
        UICamera events = UICamera.activeEventCamera;
        if (pressed)
        {
            if (events != null && !events.pressStaysOnTarget)
            {
                events.pressStaysOnTarget = true;
                holdsPress = true;
            }
        }
        else if (holdsPress)
        {
            if (events != null)
                events.pressStaysOnTarget = false;
            holdsPress = false;
        }
        bool carried = dragging;
        dragging = false;
        Collider box = GetComponent<Collider>();
        if (box != null)
            box.enabled = !pressed;
        // A tap that never lifted the item leaves it where it is.
        if (!pressed && carried)
            Drop();
    }

    void Drop()
    {
        Collider hit = UICamera.lastRayHit.collider;
        UICarryContainer container = hit != null ? hit.GetComponent<UICarryContainer>() : null;
        if (container == null)
        {
            cachedTransform.parent = parentBefore;
        }
        else
        {
            cachedTransform.parent = container.transform;
            Vector3 p = cachedTransform.localPosition;
            p.z = 0f;
            cachedTransform.localPosition = p;
        }
        RequestTableLayout();
        UIKitTools.RefreshWidgetParents(gameObject);
    }

    public void RequestTableLayout()
    {
        UITableLayout table = UIKitTools.FindInParents<UITableLayout>(gameObject);
        if (table != null)
            table.layoutRequested = true;
    }
}

// Places an instance of a dropped item's prefab where the drop hit it, and removes the item.
public class UICarrySurface : MonoBehaviour
{
    public bool rotatePlaced;

    protected virtual void OnWidgetDrop(GameObject dropped)
    {
        UICarryItem item = dropped != null ? dropped.GetComponent<UICarryItem>() : null;
        if (item == null)
            return;
        RaycastHit hit = UICamera.lastRayHit;
        GameObject placed = UIKitTools.AddChild(gameObject, item.prefab);
        placed.transform.position = hit.point;
        if (rotatePlaced)
            placed.transform.rotation = Quaternion.LookRotation(hit.normal) * Quaternion.Euler(90f, 0f, 0f);
        UIKitTools.Destroy(dropped);
    }
}

// Marks an object that carried items may be put into.
public class UICarryContainer : MonoBehaviour
{
}

// The layer carried items move over while they are dragged.
public class UICarryLayer : MonoBehaviour
{
    public static Transform layer;

    protected virtual void Awake()
    {
        layer = transform;
    }
}
