using System;
using VeltoEngine;

// The events on which a play trigger plays. Flag 1 is the toggles' activation message, which plays forwards for true
// and backwards for false; flag 2 is the selection message, which always plays forwards.
public enum UIPlayTrigger
{
    Click = 0,
    Hover = 1,
    Press = 2,
    HoverOn = 3,
    HoverOff = 4,
    PressOn = 5,
    PressOff = 6,
    Flag1Change = 7,
    Flag1On = 8,
    Flag1Off = 9,
    DoubleClick = 10,
    Flag2Change = 11,
    Flag2On = 12,
    Flag2Off = 13,
}

// What the two play triggers share: which widget message plays, and in which direction.
public abstract class UIPlayTriggerBase : MonoBehaviour
{
    public UIPlayTrigger trigger = UIPlayTrigger.Click;
    public UIPlayDirection playDirection = UIPlayDirection.Forward;
    public bool resetOnPlay;
    public UIEnableCondition ifDisabledOnPlay = UIEnableCondition.LeaveInactive;
    public UIDisableCondition disableWhenFinished = UIDisableCondition.KeepActive;

    protected bool initialised;
    protected bool highlighted;

    protected abstract void PlayNow(bool forward);

    protected virtual void Start()
    {
        initialised = true;
    }

    protected void OnEnable()
    {
        if (initialised && highlighted)
            OnWidgetHover(UICamera.IsListed(gameObject));
    }

    protected void OnWidgetHover(bool isOver)
    {
        if (!enabled)
            return;
        if (trigger == UIPlayTrigger.Hover || (trigger == UIPlayTrigger.HoverOn && isOver) ||
            (trigger == UIPlayTrigger.HoverOff && !isOver))
            PlayNow(isOver);
        highlighted = isOver;
    }

    protected void OnWidgetPress(bool pressed)
    {
        if (!enabled)
            return;
        if (trigger == UIPlayTrigger.Press || (trigger == UIPlayTrigger.PressOn && pressed) ||
            (trigger == UIPlayTrigger.PressOff && !pressed))
            PlayNow(pressed);
    }

    protected void OnWidgetClick()
    {
        if (enabled && trigger == UIPlayTrigger.Click)
            PlayNow(true);
    }

    protected void OnWidgetDoubleClick()
    {
        if (enabled && trigger == UIPlayTrigger.DoubleClick)
            PlayNow(true);
    }

    protected void OnWidgetActivate(bool state)
    {
        if (!enabled)
            return;
        if (trigger == UIPlayTrigger.Flag1Change || (trigger == UIPlayTrigger.Flag1On && state) ||
            (trigger == UIPlayTrigger.Flag1Off && !state))
            PlayNow(state);
    }

    protected void OnWidgetSelect(bool selected)
    {
        if (!enabled)
            return;
        if (trigger == UIPlayTrigger.Flag2Change || (trigger == UIPlayTrigger.Flag2On && selected) ||
            (trigger == UIPlayTrigger.Flag2Off && !selected))
            PlayNow(true);
    }
}

// Plays a clip of an animation component on a widget event.
public class UIAnimationTrigger : UIPlayTriggerBase
{
    public Animation targetAnimation;
    public string clipName;
    public GameObject finishTarget;
    public string finishMessage;
    [NonSerialized] public ActiveAnimationFinished finishedHandler;
    public bool clearSelection;

    protected override void PlayNow(bool forward)
    {
        if (targetAnimation == null)
            targetAnimation = GetComponent<Animation>();
        if (targetAnimation == null)
            return;
        if (clearSelection && UICamera.selectedObject == gameObject)
            UICamera.selectedObject = null;
        var direction = (UIPlayDirection)(forward ? (int)playDirection : -(int)playDirection);
        ActiveAnimation played =
            ActiveAnimation.Begin(targetAnimation, clipName, direction, ifDisabledOnPlay, disableWhenFinished);
        if (played == null)
            return;
        if (resetOnPlay)
            played.Reset();
        played.finishedHandler = finishedHandler;
        if (finishTarget != null && !string.IsNullOrEmpty(finishMessage))
        {
            played.finishTarget = finishTarget;
            played.finishMessage = finishMessage;
        }
        else
        {
            played.finishTarget = null;
        }
    }
}

// Plays the tweens of one group on an object (and perhaps its descendants) on a widget event, and can switch the
// object off once all of them have finished in the chosen direction.
public class UITweenTrigger : UIPlayTriggerBase
{
    public GameObject tweenTarget;
    public GameObject finishTarget;
    public string finishMessage;
    [NonSerialized] public UITweenerFinished finishedHandler;
    [NonSerialized] public UITweener[] activeTweens;
    public int tweenGroup;
    public bool includeChildren;

    protected override void Start()
    {
        base.Start();
        if (tweenTarget == null)
            tweenTarget = gameObject;
    }

    protected void Update()
    {
        if (disableWhenFinished == UIDisableCondition.KeepActive || activeTweens == null)
            return;
        bool directionMatches = true;
        foreach (UITweener tween in activeTweens)
        {
            // A tween destroyed since the play has finished too.
            if (tween == null || tween.group != tweenGroup)
                continue;
            if (tween.enabled)
                return;
            if ((int)tween.direction != (int)disableWhenFinished)
                directionMatches = false;
        }
        if (directionMatches && tweenTarget != null)
            UIKitTools.SetActive(tweenTarget, false);
        activeTweens = null;
    }

    protected override void PlayNow(bool forward)
    {
        GameObject target = tweenTarget != null ? tweenTarget : gameObject;
        if (!UIKitTools.GetActive(target))
        {
            if (ifDisabledOnPlay != UIEnableCondition.ActivateFirst)
                return;
            UIKitTools.SetActive(target, true);
        }
        activeTweens = includeChildren ? target.GetComponentsInChildren<UITweener>() : target.GetComponents<UITweener>();
        if (activeTweens.Length == 0)
        {
            if (disableWhenFinished != UIDisableCondition.KeepActive && tweenTarget != null)
                UIKitTools.SetActive(tweenTarget, false);
            return;
        }
        if (playDirection == UIPlayDirection.Backward)
            forward = !forward;
        bool activated = false;
        foreach (UITweener tween in activeTweens)
        {
            if (tween == null || tween.group != tweenGroup)
                continue;
            if (!activated && !UIKitTools.GetActive(target))
            {
                activated = true;
                UIKitTools.SetActive(target, true);
            }
            if (playDirection == UIPlayDirection.Flip)
                tween.Flip();
            else
                tween.Play(forward);
            if (resetOnPlay)
                tween.Reset();
            tween.finishedHandler = finishedHandler;
            if (finishTarget != null && !string.IsNullOrEmpty(finishMessage))
            {
                tween.finishTarget = finishTarget;
                tween.finishMessage = finishMessage;
            }
        }
    }
}
