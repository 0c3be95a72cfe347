using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class ScreenTests
{
    [Test]
    public void TheSystemTellsTheSameEveryTime()
    {
        string system = SystemInfo.operatingSystem;
        StringAssert.Contains(" ", system);
        Assert.AreEqual(system, SystemInfo.operatingSystem);
        Assert.IsNotEmpty(SystemInfo.deviceModel);
    }
}
}
