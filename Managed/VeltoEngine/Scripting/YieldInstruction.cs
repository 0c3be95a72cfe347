namespace VeltoEngine
{
// The base of what a coroutine yields to say when it wants to go on.
public class YieldInstruction
{
}
}
