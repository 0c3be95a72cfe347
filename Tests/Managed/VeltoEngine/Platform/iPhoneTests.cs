using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class iPhoneTests
{
    [Test]
    public void TheGenerationFollowsTheModel()
    {
        bool isKnownModel = SystemInfo.deviceModel.StartsWith("iP");
        if (!isKnownModel)
            Assert.AreEqual(iPhoneGeneration.Unknown, iPhone.generation);
        Assert.AreEqual("Unknown", iPhoneGeneration.Unknown.ToString());
        Assert.AreEqual("iPhone4S", ((iPhoneGeneration)11).ToString());
    }
}
}
