namespace VeltoEngine
{
// How a play or fade treats the other states: those of the target's layer, or all of them.
public enum PlayMode
{
    StopSameLayer = 0,
    StopAll = 4,
}

// The older names of the play modes; passed on unchanged.
public enum LegacyPlayMode
{
    StopSameLayer = 0,
    PlayQueued = 1,
    StopAll = 4,
}

// When a queued state starts.
public enum QueueMode
{
    CompleteOthers = 0,
    PlayNow = 2,
}

// Clip, animation and curve ends.
public enum WrapMode
{
    Default = 0,
    Once = 1,
    Clamp = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
}

// When an Animation animates.
public enum AnimationCullingType
{
    AlwaysAnimate = 0,
    BasedOnRenderers = 1,
    BasedOnClipBounds = 2,
    BasedOnUserBounds = 3,
}
}
