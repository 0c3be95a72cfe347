using VeltoEngine;

// The selection (the object that receives typed text and navigation keys) and the highlight holds.
public partial class UICamera
{
    public static GameObject selectedObject
    {
        get { return selection; }
        set
        {
            if (selection == value)
                return;
            // The setter may run inside a pass (a press clears the selection): the pass's event camera comes back.
            UICamera passCamera = activeEventCamera;
            GameObject old = selection;
            if (old != null)
            {
                UICamera owner = FindForLayer(old.layer);
                if (owner != null)
                {
                    activeEventCamera = owner;
                    activeCamera = owner.attachedCamera;
                    Notify(old, UIKitLiterals.kSelectMessage, false);
                    if (owner.acceptController || owner.acceptKeyboard)
                        SetHoverHold(old, false);
                    activeEventCamera = passCamera;
                }
            }
            selection = value;
            if (value == null)
                return;
            UICamera next = FindForLayer(value.layer);
            if (next == null)
            {
                DebugLog.Log(UIKitLiterals.kNoEventCameraForSelection + eventCameras.count);
                return;
            }
            activeEventCamera = next;
            activeCamera = next.attachedCamera;
            if (next.acceptController || next.acceptKeyboard)
                SetHoverHold(value, true);
            Notify(value, UIKitLiterals.kSelectMessage, true);
            activeEventCamera = passCamera;
        }
    }

    // Whether the object is highlighted.
    public static bool IsListed(GameObject target)
    {
        for (int i = hoverHolds.Count - 1; i >= 0; --i)
        {
            HoverHold hold = hoverHolds[i];
            if (hold != null && hold.heldObject != null && hold.heldObject == target)
                return true;
        }
        return false;
    }

    // Takes or releases one hold on the object; the first hold and the release of the last one tell it.
    public static void SetHoverHold(GameObject target, bool on)
    {
        if (target == null)
            return;
        for (int i = hoverHolds.Count - 1; i >= 0; --i)
        {
            HoverHold hold = hoverHolds[i];
            if (hold == null || hold.heldObject == null)
            {
                hoverHolds.RemoveAt(i);
                continue;
            }
            if (hold.heldObject != target)
                continue;
            if (on)
            {
                ++hold.holdCount;
            }
            else if (--hold.holdCount < 1)
            {
                hoverHolds.RemoveAt(i);
                Notify(target, UIKitLiterals.kHoverMessage, false);
            }
            return;
        }
        if (!on)
            return;
        hoverHolds.Add(new HoverHold { heldObject = target, holdCount = 1 });
        Notify(target, UIKitLiterals.kHoverMessage, true);
    }
}
