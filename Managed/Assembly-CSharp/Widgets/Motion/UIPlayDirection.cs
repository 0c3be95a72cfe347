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
