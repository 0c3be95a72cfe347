using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
public class DebugLogTests : ScreenTest
{
    // The tests' data is a debug build, so every form writes; a null message writes the engine's text for null.
    [Test]
    public void ADebugBuildWritesEveryKindOfLine()
    {
        Assert.IsTrue(DebugLog.IsEnabled);
        VeltoEngine.Testing.Play.CaptureLog();
        DebugLog.Log("told");
        DebugLog.LogWarningWithObject("warned", new GameObject("Context"));
        DebugLog.LogError(null);
        CollectionAssert.AreEqual(new[] { "told", "warned", "Null" }, VeltoEngine.Testing.Play.LoggedMessages());
    }
}
}
