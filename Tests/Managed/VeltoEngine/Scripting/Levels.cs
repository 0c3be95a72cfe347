using System.Runtime.CompilerServices;

namespace VeltoEngine.Tests
{
// Switches the tests to another level of the test data, within the call.
public static class Levels
{
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool Load(string name);
}
}
