using VeltoEngine;

// Where a dragged card may be let go: it hands the dragged item on to a screen, while it is enabled.
public class DropTarget : MonoBehaviour
{
    public GameObject target;
    public string forwardMessage = CardTexts.DropMessage;

    void OnCardDropped(GameObject droppedObject)
    {
        if (!enabled || target == null || droppedObject == null)
            return;
        DragIconController controller = droppedObject.GetComponent<DragIconController>();
        if (controller == null || controller.dragged == null)
            return;
        target.SendMessage(forwardMessage, controller.dragged.gameObject, SendMessageOptions.DontRequireReceiver);
    }
}
