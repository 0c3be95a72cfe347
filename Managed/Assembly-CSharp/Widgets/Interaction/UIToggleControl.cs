using System;
using VeltoEngine;

public delegate void UIToggleChanged(bool state);

// The on/off control: a click flips it, a check mark fades in or out, an optional animation plays, and each change is
// announced through `stateChanged` and then the notify message. Toggles that share a radio group root turn each
// other off. Before its start a toggle only records its state; the start applies it as a change, so listeners hear
// the first state once. Main thread only.
public class UIToggleControl : MonoBehaviour
{
    const float kCheckFadeSeconds = 0.15f;

    // The toggle whose change is being announced; null at all other times.
    public static UIToggleControl changingToggle;

    public UIWidget checkMark;
    public Animation checkAnimation;
    public Transform radioGroupRoot;
    public GameObject notifyTarget;
    public string notifyMessage = UIKitLiterals.kActivateMessage;
    [NonSerialized] public UIToggleChanged stateChanged;
    public bool instantTween;
    public bool startsOn = true;
    public bool optionCanBeNone;
    public bool legacyParentGroup;
    public bool currentState = true;

    [NonSerialized] public Transform ownTransform;
    bool startDone;

    public bool isOn
    {
        get { return currentState; }
    }

    // Refuses only to turn off the member that is on in a radio group that may not be left empty.
    public void RequestState(bool value)
    {
        if (radioGroupRoot == null || value || optionCanBeNone || !startDone)
            ApplyState(value);
    }

    protected virtual void OnWidgetClick()
    {
        if (enabled)
            RequestState(!currentState);
    }

    protected virtual void Awake()
    {
        ownTransform = transform;
        if (checkMark != null)
            checkMark.alpha = startsOn ? 1f : 0f;
        if (legacyParentGroup)
        {
            legacyParentGroup = false;
            if (radioGroupRoot == null)
                radioGroupRoot = ownTransform.parent;
        }
    }

    protected virtual void Start()
    {
        if (notifyTarget == null)
            notifyTarget = gameObject;
        currentState = !startsOn;
        startDone = true;
        ApplyState(startsOn);
    }

    void ApplyState(bool state)
    {
        if (!startDone)
        {
            currentState = state;
            startsOn = state;
            if (checkMark != null)
                checkMark.alpha = state ? 1f : 0f;
            return;
        }
        if (state == currentState)
            return;
        if (radioGroupRoot != null && state)
        {
            UIToggleControl[] members = radioGroupRoot.GetComponentsInChildren<UIToggleControl>(true);
            foreach (UIToggleControl member in members)
            {
                // A member's announcement may destroy another.
                if (member != null && member != this && member.radioGroupRoot == radioGroupRoot)
                    member.ApplyState(false);
            }
        }
        currentState = state;
        if (checkMark != null)
        {
            if (instantTween)
                checkMark.alpha = state ? 1f : 0f;
            else
                UIAlphaTween.Begin(checkMark.gameObject, kCheckFadeSeconds, state ? 1f : 0f);
        }
        // Restored afterwards, so that a toggle changed from inside another's announcement leaves it set.
        UIToggleControl previous = changingToggle;
        changingToggle = this;
        try
        {
            if (stateChanged != null)
                stateChanged(currentState);
            if (notifyTarget != null && !string.IsNullOrEmpty(notifyMessage))
                notifyTarget.SendMessage(notifyMessage, currentState, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            changingToggle = previous;
        }
        if (checkAnimation != null)
            ActiveAnimation.Begin(checkAnimation, state ? UIPlayDirection.Forward : UIPlayDirection.Backward);
    }
}
