using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class QualitySettingsTests
{
    // The tests' data keeps the default levels, of which the fourth is chosen.
    [Test]
    public void TheLevelIsTheIndexOfTheChosenOne()
    {
        Assert.AreEqual(3, QualitySettings.GetQualityLevel());
    }
}
}
