using VeltoEngine;

// Drags a copy of a card's picture out of a list: a hold-to-drag trigger hands itself over, the icon follows the
// pointer while it is held, and on release the object under the pointer hears the drop.
public class DragIconController : MonoBehaviour
{
    const int kTopDepth = 255;
    const float kDropDistance = 1000f;

    public Component coordinateSpace;
    [System.NonSerialized] public UITextureWidget icon;
    [System.NonSerialized] public HoldToDragTrigger dragged;

    public HoldToDragTrigger Dragged
    {
        get { return dragged; }
        set { dragged = value; }
    }

    void Awake()
    {
        icon = GetComponent<UITextureWidget>();
        if (icon != null)
            icon.enabled = false;
    }

    public void BeginDrag(HoldToDragTrigger trigger)
    {
        dragged = trigger;
        if (icon == null)
            return;
        icon.texture = trigger.iconWidget != null ? trigger.iconWidget.texture : null;
        icon.enabled = true;
        icon.depth = kTopDepth;
        SetItemHandlingEnabled(trigger, false);
    }

    // The item's own press and tap handling would answer the same touch; it rests while the icon is dragged.
    static void SetItemHandlingEnabled(HoldToDragTrigger trigger, bool on)
    {
        if (trigger == null)
            return;
        UIScrollRelay relay = trigger.GetComponent<UIScrollRelay>();
        if (relay != null)
            relay.enabled = on;
        UIMessageTrigger tap = trigger.GetComponent<UIMessageTrigger>();
        if (tap != null)
            tap.enabled = on;
    }

    void Update()
    {
        if (icon == null || icon.texture == null)
            return;
        if (Input.GetMouseButton(0))
        {
            Follow();
            return;
        }
        icon.texture = null;
        icon.enabled = false;
        if (dragged == null)
            return;
        Drop();
        SetItemHandlingEnabled(dragged, true);
        dragged = null;
    }

    void Follow()
    {
        Camera eye = Camera.main;
        if (eye == null || coordinateSpace == null)
            return;
        Vector3 world = eye.ScreenToWorldPoint(Input.mousePosition);
        Vector3 local = coordinateSpace.transform.InverseTransformPoint(world);
        transform.localPosition = new Vector3(local.x, local.y, transform.localPosition.z);
    }

    void Drop()
    {
        Camera eye = Camera.main;
        if (eye == null)
            return;
        RaycastHit hit;
        if (Physics.Raycast(eye.ScreenPointToRay(Input.mousePosition), out hit, kDropDistance))
            hit.transform.gameObject.SendMessage(CardTexts.DropMessage, gameObject,
                                                 SendMessageOptions.DontRequireReceiver);
    }
}
