namespace VeltoEngine
{
// Goes on at the end of the frame, after rendering.
public sealed class WaitForEndOfFrame : YieldInstruction
{
}
}
