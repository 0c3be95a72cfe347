namespace Glimmer
{
public enum TimedActionKind
{
    CameraShake = 0,
    Sound = 1,
    Light = 2,
    PointFocus = 3,
    Glow = 4,
    TexturedOverlay = 5,
    Amount = 6,
    SlowMotion = 7,
}
}
