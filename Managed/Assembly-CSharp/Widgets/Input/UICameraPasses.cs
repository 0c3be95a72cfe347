using VeltoEngine;

// The frame pass of the input owner: the mouse, the touches, typed text, keys and axes, scrolling and the tooltip,
// and the press, drag and release of one pointer. Time is the engine's real time, never the scaled game time.
public partial class UICamera
{
    static float now
    {
        get { return Time.realtimeSinceStartup; }
    }

    void Update()
    {
        if (!Application.isPlaying || !isInputOwner)
            return;
        activeEventCamera = this;
        if (acceptMouse || (acceptTouch && touchAlsoPollsMouse))
            PollMouse();
        if (acceptTouch)
            PollTouches();
        if (customInputHook != null)
            customInputHook();
        if (acceptMouse && selection != null &&
            ((backKeyA != KeyCode.None && Input.GetKeyDown(backKeyA)) ||
             (backKeyB != KeyCode.None && Input.GetKeyDown(backKeyB))))
            selectedObject = null;
        if (selection != null)
        {
            string typed = Input.inputString ?? "";
            if (acceptKeyboard && Input.GetKeyDown(KeyCode.Delete))
                typed += UIKitLiterals.kDeleteMarker;
            if (typed.Length > 0)
            {
                if (!tooltipStaysWhileHovered && tooltipTarget != null)
                    SetTooltipShown(false);
                Notify(selection, UIKitLiterals.kInputMessage, typed);
            }
        }
        else
        {
            textInputFocused = false;
        }
        if (selection != null)
            PollKeysAndAxes();
        if (acceptMouse && hoverTarget != null)
        {
            float scroll = !string.IsNullOrEmpty(wheelAxis) ? Input.GetAxis(wheelAxis) : 0f;
            if (scroll != 0f)
                Notify(hoverTarget, UIKitLiterals.kScrollMessage, scroll);
            if (tooltipsEnabled && tooltipDueTime != 0f &&
                (tooltipDueTime < now || Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift)))
            {
                tooltipTarget = hoverTarget;
                SetTooltipShown(true);
            }
        }
        activeEventCamera = null;
    }

    public void PollMouse()
    {
        bool anyHeld = Input.GetMouseButton(0) || Input.GetMouseButton(1) || Input.GetMouseButton(2);
        bool rayNeeded = (acceptMouse && Time.timeScale < 0.9f) || anyHeld || Input.GetMouseButtonUp(0) ||
                         Input.GetMouseButtonUp(1) || Input.GetMouseButtonUp(2);
        MouseOrTouch first = mouseButtons[0];
        Vector3 mouse = Input.mousePosition;
        first.screenPos = new Vector2(mouse.x, mouse.y);
        first.frameDelta = first.screenPos - lastPointerPosition;
        bool moved = first.screenPos != lastPointerPosition;
        lastPointerPosition = first.screenPos;
        if (rayNeeded)
        {
            TakePointerHit(CastPointerRay(mouse, out lastRayHit));
            first.overObject = pointerHitObject;
        }
        for (int i = 1; i < mouseButtons.Length; ++i)
        {
            mouseButtons[i].screenPos = first.screenPos;
            mouseButtons[i].frameDelta = first.frameDelta;
            mouseButtons[i].overObject = first.overObject;
        }

        if (anyHeld)
        {
            tooltipDueTime = 0f;
        }
        else if (acceptMouse && moved && (!tooltipStaysWhileHovered || hoverTarget != first.overObject))
        {
            if (tooltipDueTime != 0f)
                tooltipDueTime = now + tooltipDelaySeconds;
            else
                HideTooltip();
        }
        if (acceptMouse && !anyHeld && hoverTarget != null && hoverTarget != first.overObject)
        {
            HideTooltip();
            SetHoverHold(hoverTarget, false);
            hoverTarget = null;
        }
        if (acceptMouse)
        {
            for (int i = 0; i < mouseButtons.Length; ++i)
            {
                bool pressed = Input.GetMouseButtonDown(i);
                bool released = Input.GetMouseButtonUp(i);
                activePointer = mouseButtons[i];
                activePointerId = -1 - i;
                if (pressed)
                    activePointer.pressCamera = activeCamera;
                else if (activePointer.pressTarget != null)
                    activeCamera = activePointer.pressCamera;
                AdvancePointer(pressed, released);
            }
            activePointer = null;
        }
        if (acceptMouse && !anyHeld && hoverTarget != first.overObject)
        {
            tooltipDueTime = now + tooltipDelaySeconds;
            hoverTarget = first.overObject;
            SetHoverHold(hoverTarget, true);
        }
    }

    public void PollTouches()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            activePointerId = acceptMultiTouch ? touch.fingerId : 1;
            activePointer = TouchPointer(activePointerId);
            MouseOrTouch pointer = activePointer;
            bool pressed = touch.phase == TouchPhase.Began || pointer.freshTouch;
            bool released = touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled;
            pointer.freshTouch = false;
            pointer.frameDelta = pressed ? Vector2.zero : touch.position - pointer.screenPos;
            pointer.screenPos = touch.position;
            TakePointerHit(CastPointerRay(new Vector3(touch.position.x, touch.position.y, 0f), out lastRayHit));
            pointer.overObject = pointerHitObject;
            lastPointerPosition = pointer.screenPos;
            if (pressed)
                pointer.pressCamera = activeCamera;
            else if (pointer.pressTarget != null)
                activeCamera = pointer.pressCamera;
            if (touch.tapCount > 1)
                pointer.lastClickTime = now;
            AdvancePointer(pressed, released);
            if (released)
                DropTouchPointer(activePointerId);
            activePointer = null;
            if (!acceptMultiTouch)
                break;
        }
    }

    public void PollKeysAndAxes()
    {
        activePointerId = kKeyPointerId;
        activePointer = keyPointer;
        textInputFocused = selection.GetComponent<UITextInput>() != null;
        bool down = (confirmKeyA != KeyCode.None && Input.GetKeyDown(confirmKeyA)) ||
                    (confirmKeyB != KeyCode.None && Input.GetKeyDown(confirmKeyB));
        bool up = (confirmKeyA != KeyCode.None && Input.GetKeyUp(confirmKeyA)) ||
                  (confirmKeyB != KeyCode.None && Input.GetKeyUp(confirmKeyB));
        if (down || up)
        {
            keyPointer.overObject = selection;
            AdvancePointer(down, up);
            keyPointer.overObject = null;
        }

        int vertical = 0;
        int horizontal = 0;
        if (acceptKeyboard)
        {
            if (textInputFocused)
            {
                vertical = StepFromKeys(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal = StepFromKeys(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical = StepFromKeys(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal = StepFromKeys(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (acceptController)
        {
            if (!string.IsNullOrEmpty(navVerticalAxis))
                vertical += StepFromAxis(navVerticalAxis);
            if (!string.IsNullOrEmpty(navHorizontalAxis))
                horizontal += StepFromAxis(navHorizontalAxis);
        }
        if (vertical != 0)
            Notify(selection, UIKitLiterals.kKeyMessage, vertical > 0 ? KeyCode.UpArrow : KeyCode.DownArrow);
        if (horizontal != 0)
            Notify(selection, UIKitLiterals.kKeyMessage, horizontal > 0 ? KeyCode.RightArrow : KeyCode.LeftArrow);
        if (acceptKeyboard && Input.GetKeyDown(KeyCode.Tab))
            Notify(selection, UIKitLiterals.kKeyMessage, KeyCode.Tab);
        if (backKeyA != KeyCode.None && Input.GetKeyDown(backKeyA))
            Notify(selection, UIKitLiterals.kKeyMessage, KeyCode.Escape);
        if (backKeyB != KeyCode.None && Input.GetKeyDown(backKeyB))
            Notify(selection, UIKitLiterals.kKeyMessage, KeyCode.Escape);
        activePointer = null;
    }

    // 1 when an up key went down this frame, else -1 for a down key, else 0.
    public static int StepFromKeys(KeyCode up, KeyCode down)
    {
        if (Input.GetKeyDown(up))
            return 1;
        return Input.GetKeyDown(down) ? -1 : 0;
    }

    public static int StepFromKeys(KeyCode up1, KeyCode up2, KeyCode down1, KeyCode down2)
    {
        if (Input.GetKeyDown(up1) || Input.GetKeyDown(up2))
            return 1;
        return Input.GetKeyDown(down1) || Input.GetKeyDown(down2) ? -1 : 0;
    }

    // A held stick gives one step every quarter of a second.
    public static int StepFromAxis(string axis)
    {
        float time = now;
        if (nextAxisStepTime >= time)
            return 0;
        float value = Input.GetAxis(axis);
        if (value > kAxisThreshold)
        {
            nextAxisStepTime = time + kAxisRepeatSeconds;
            return 1;
        }
        if (value < -kAxisThreshold)
        {
            nextAxisStepTime = time + kAxisRepeatSeconds;
            return -1;
        }
        return 0;
    }

    // Press, drag and release of the active pointer; a press and its release may come in one call.
    public void AdvancePointer(bool pressed, bool released)
    {
        MouseOrTouch pointer = activePointer;
        bool isMouse = IsMousePointer(pointer);
        float dragStart = isMouse ? mouseDragStartDistance : touchDragStartDistance;
        float clickCancel = isMouse ? mouseClickCancelDistance : touchClickCancelDistance;
        if (pressed)
        {
            HideTooltip();
            pointer.pressActive = true;
            Notify(pointer.pressTarget, UIKitLiterals.kPressMessage, false);
            pointer.pressTarget = pointer.overObject;
            pointer.dragSource = pointer.overObject;
            pointer.clickMode = isMouse ? UIClickMode.UnlessMoved : UIClickMode.Always;
            pointer.accumulatedDelta = Vector2.zero;
            pointer.dragActive = false;
            Notify(pointer.pressTarget, UIKitLiterals.kPressMessage, true);
            if (pointer.pressTarget != selection)
            {
                HideTooltip();
                selectedObject = null;
            }
        }
        else
        {
            if (!pressStaysOnTarget && !released && pointer.pressActive && pointer.pressTarget != pointerHitObject)
            {
                notifyingDrag = true;
                Notify(pointer.pressTarget, UIKitLiterals.kPressMessage, false);
                pointer.pressTarget = pointerHitObject;
                Notify(pointer.pressTarget, UIKitLiterals.kPressMessage, true);
                notifyingDrag = false;
            }
            if (pointer.pressTarget != null && pointer.frameDelta.magnitude != 0f)
            {
                pointer.accumulatedDelta += pointer.frameDelta;
                float moved = pointer.accumulatedDelta.magnitude;
                if (!pointer.dragActive && moved > dragStart)
                {
                    pointer.dragActive = true;
                    pointer.frameDelta = pointer.accumulatedDelta;
                }
                if (pointer.dragActive)
                {
                    HideTooltip();
                    notifyingDrag = true;
                    bool wasSuppressed = pointer.clickMode == UIClickMode.Suppressed;
                    Notify(pointer.dragSource, UIKitLiterals.kDragMessage, pointer.frameDelta);
                    notifyingDrag = false;
                    if (wasSuppressed)
                        pointer.clickMode = UIClickMode.Suppressed;
                    else if (pointer.clickMode == UIClickMode.UnlessMoved && moved > clickCancel)
                        pointer.clickMode = UIClickMode.Suppressed;
                }
            }
        }
        if (released)
            Release(pointer, dragStart);
    }

    void Release(MouseOrTouch pointer, float dragStart)
    {
        pointer.pressActive = false;
        HideTooltip();
        if (pointer.pressTarget != null)
        {
            Notify(pointer.pressTarget, UIKitLiterals.kPressMessage, false);
            if (acceptMouse && pointer.pressTarget == hoverTarget)
                Notify(pointer.pressTarget, UIKitLiterals.kHoverMessage, true);
            // A release that pressed nothing neither clicks nor drops.
            bool clicks = pointer.dragSource == pointer.overObject ||
                          (pointer.clickMode != UIClickMode.Suppressed && pointer.accumulatedDelta.magnitude < dragStart);
            if (clicks)
            {
                if (pointer.pressTarget != selection)
                {
                    selection = pointer.pressTarget;
                    Notify(pointer.pressTarget, UIKitLiterals.kSelectMessage, true);
                }
                if (pointer.clickMode != UIClickMode.Suppressed)
                {
                    float time = now;
                    Notify(pointer.pressTarget, UIKitLiterals.kClickMessage, null);
                    // A pointer that never clicked (time 0) has no first click, also just after start-up.
                    if (pointer.lastClickTime > 0f && time < pointer.lastClickTime + kDoubleClickSeconds)
                        Notify(pointer.pressTarget, UIKitLiterals.kDoubleClickMessage, null);
                    pointer.lastClickTime = time;
                }
            }
            else
            {
                Notify(pointer.overObject, UIKitLiterals.kDropMessage, pointer.dragSource);
            }
        }
        pointer.dragActive = false;
        pointer.pressTarget = null;
        pointer.dragSource = null;
    }

    void HideTooltip()
    {
        if (tooltipTarget != null)
            SetTooltipShown(false);
    }

    public void SetTooltipShown(bool shown)
    {
        tooltipDueTime = 0f;
        Notify(tooltipTarget, UIKitLiterals.kTooltipMessage, shown);
        if (!shown)
            tooltipTarget = null;
    }
}
