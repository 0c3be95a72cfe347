namespace VeltoEngine
{
// Goes on once game time has advanced by the seconds, at the earliest in the next frame. Zero and negative values are
// kept as they are.
public sealed class WaitForSeconds : YieldInstruction
{
#pragma warning disable 414
    // The engine reads it by name.
    float seconds;
#pragma warning restore 414

    public WaitForSeconds(float seconds)
    {
        this.seconds = seconds;
    }
}
}
