using NUnit.Framework;

namespace VeltoEngine.Tests
{
// What the runtime promises scripts, on the JIT and ahead of time alike.
public class RuntimeTests
{
    [Test]
    public void ExpressionsKeepDoublePrecision()
    {
        float large = 16777216.0f;
        float one = 1.0f;

        Assert.AreEqual(1.0f, large + one - large);
    }
}
}
