using System;
using VeltoEngine;

// Plays the clips of an animation component forwards or backwards on the real-time clock and reports when they ran
// out. While it drives them the animation component is off: this one steps each playing state by the real frame delta
// and samples once a frame. Main thread only.
public class ActiveAnimation : RealTimeBehaviour
{
    [NonSerialized] public ActiveAnimationFinished finishedHandler;
    public GameObject finishTarget;
    public string finishMessage;

    Animation targetAnimation;
    UIPlayDirection lastDirection;
    UIDisableCondition disableCondition;
    bool notifyPending;

    public bool isRunning
    {
        get
        {
            if (targetAnimation == null)
                return false;
            foreach (AnimationState state in targetAnimation)
            {
                if (!targetAnimation.IsPlaying(state.name))
                    continue;
                if (lastDirection == UIPlayDirection.Forward)
                {
                    if (state.time < state.length)
                        return true;
                }
                else if (lastDirection == UIPlayDirection.Backward)
                {
                    if (state.time > 0f)
                        return true;
                }
                else
                {
                    return true;
                }
            }
            return false;
        }
    }

    protected virtual void Update()
    {
        Tick();
    }

    void Tick()
    {
        float delta = UpdateRealTimeDelta();
        if (delta == 0f)
            return;
        if (targetAnimation == null)
        {
            enabled = false;
            return;
        }
        bool running = false;
        foreach (AnimationState state in targetAnimation)
        {
            if (!targetAnimation.IsPlaying(state.name))
                continue;
            float step = state.speed * delta;
            state.time += step;
            if (step < 0f)
            {
                if (state.time > 0f)
                    running = true;
                else
                    state.time = 0f;
            }
            else if (state.time < state.length)
            {
                running = true;
            }
            else
            {
                state.time = state.length;
            }
        }
        targetAnimation.Sample();
        if (running)
            return;

        enabled = false;
        if (!notifyPending)
            return;
        notifyPending = false;
        if (finishedHandler != null)
            finishedHandler(this);
        if (finishTarget != null && !string.IsNullOrEmpty(finishMessage))
            finishTarget.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
        if (disableCondition != UIDisableCondition.KeepActive && (int)disableCondition == (int)lastDirection)
            UIKitTools.SetActive(gameObject, false);
    }

    public void Play(string clipName, UIPlayDirection playDirection)
    {
        if (targetAnimation == null)
            return;
        enabled = true;
        targetAnimation.enabled = false;
        if (playDirection == UIPlayDirection.Flip)
            playDirection = lastDirection == UIPlayDirection.Forward ? UIPlayDirection.Backward
                                                                     : UIPlayDirection.Forward;
        bool allClips = string.IsNullOrEmpty(clipName);
        if (allClips)
        {
            if (!targetAnimation.isPlaying)
                targetAnimation.Play();
        }
        else if (!targetAnimation.IsPlaying(clipName))
        {
            targetAnimation.Play(clipName);
        }

        foreach (AnimationState state in targetAnimation)
        {
            if (!allClips && state.name != clipName)
                continue;
            state.speed = Mathf.Abs(state.speed) * (float)playDirection;
            if (playDirection == UIPlayDirection.Backward && state.time == 0f)
                state.time = state.length;
            else if (playDirection == UIPlayDirection.Forward && state.time == state.length)
                state.time = 0f;
        }
        lastDirection = playDirection;
        notifyPending = true;
        targetAnimation.Sample();
    }

    public void Reset()
    {
        if (targetAnimation == null)
            return;
        foreach (AnimationState state in targetAnimation)
        {
            if (lastDirection == UIPlayDirection.Backward)
                state.time = state.length;
            else if (lastDirection == UIPlayDirection.Forward)
                state.time = 0f;
        }
    }

    public static ActiveAnimation Begin(Animation animation, UIPlayDirection playDirection)
    {
        return Begin(animation, null, playDirection, UIEnableCondition.LeaveInactive, UIDisableCondition.KeepActive);
    }

    public static ActiveAnimation Begin(Animation animation, string clipName, UIPlayDirection playDirection)
    {
        return Begin(animation, clipName, playDirection, UIEnableCondition.LeaveInactive,
                     UIDisableCondition.KeepActive);
    }

    // Returns null when the object is inactive and may not be switched on.
    public static ActiveAnimation Begin(Animation animation, string clipName, UIPlayDirection playDirection,
                                        UIEnableCondition enableCondition, UIDisableCondition disableCondition)
    {
        GameObject target = animation.gameObject;
        if (!UIKitTools.GetActive(target))
        {
            if (enableCondition != UIEnableCondition.ActivateFirst)
                return null;
            UIKitTools.SetActive(target, true);
            foreach (UIPanelClip panel in target.GetComponentsInChildren<UIPanelClip>())
                panel.RefreshNow();
        }
        ActiveAnimation player = target.GetComponent<ActiveAnimation>();
        if (player == null)
            player = target.AddComponent<ActiveAnimation>();
        player.targetAnimation = animation;
        player.disableCondition = disableCondition;
        player.finishTarget = null;
        player.finishMessage = null;
        player.finishedHandler = null;
        player.Play(clipName, playDirection);
        return player;
    }
}
