namespace VeltoEngine
{
// Goes on at the end of the next fixed step, after physics.
public sealed class WaitForFixedUpdate : YieldInstruction
{
}
}
