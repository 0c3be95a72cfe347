using System.Collections;
using VeltoEngine;

// On a card item: holding it still for a moment starts dragging its picture; moving or letting go earlier does not.
public class HoldToDragTrigger : MonoBehaviour
{
    const string kWaitRoutine = "WaitAndBeginDrag";

    public UITextureWidget iconWidget;
    [System.NonSerialized] public DragIconController dragController;
    public float holdTime = 0.3f;
    [System.NonSerialized] public bool holdRunning;

    void OnWidgetPress(bool isPressed)
    {
        if (!isPressed)
        {
            CancelHold();
            return;
        }
        if (dragController == null || !dragController.enabled)
            return;
        holdRunning = true;
        StartCoroutine(kWaitRoutine);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        CancelHold();
    }

    public void CancelHold()
    {
        if (!holdRunning)
            return;
        StopCoroutine(kWaitRoutine);
        holdRunning = false;
    }

    IEnumerator WaitAndBeginDrag()
    {
        yield return new WaitForSeconds(holdTime);
        dragController.BeginDrag(this);
        holdRunning = false;
    }
}
