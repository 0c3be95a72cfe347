// Which way a tween, spring or animation is set to play; Flip turns the present way around.
public enum UIPlayDirection
{
    Backward = -1,
    Flip = 0,
    Forward = 1,
}

public enum UITweenEasing
{
    Linear = 0,
    SineIn = 1,
    SineOut = 2,
    SineInOut = 3,
    BounceAtEnd = 4,
    BounceAtStart = 5,
}

public enum UITweenRepeat
{
    PlayOnce = 0,
    Repeat = 1,
    BackAndForth = 2,
}

public delegate void UITweenerFinished(UITweener tween);

// Whether Begin may switch an inactive animated object on before playing.
public enum UIEnableCondition
{
    LeaveInactive = 0,
    ActivateFirst = 1,
}

// Compared with the direction of a finished play: -1 switches the object off after a backward play, 1 after a
// forward one.
public enum UIDisableCondition
{
    DisableAfterBackward = -1,
    KeepActive = 0,
    DisableAfterForward = 1,
}

public delegate void ActiveAnimationFinished(ActiveAnimation animation);
