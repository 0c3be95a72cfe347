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
        var context = new GameObject("Context");
        try
        {
            DebugLog.Log("told");
            DebugLog.LogWithObject("told with", context);
            DebugLog.LogWarning("warned alone");
            DebugLog.LogWarningWithObject("warned", context);
            DebugLog.LogErrorWithObject("failed with", context);
            DebugLog.LogError(null);
            DebugLog.LogException(new System.InvalidOperationException("thrown"));
            DebugLog.LogExceptionWithObject(new System.InvalidOperationException("thrown with"), context);
            string[] lines = VeltoEngine.Testing.Play.LoggedMessages();
            CollectionAssert.AreEqual(new[] { "told", "told with", "warned alone", "warned", "failed with", "Null" },
                                      System.Linq.Enumerable.Take(lines, 6));
            Assert.AreEqual(8, lines.Length);
            StringAssert.Contains("thrown", lines[6]);
            StringAssert.Contains("thrown with", lines[7]);
        }
        finally
        {
            Object.DestroyImmediate(context);
        }
    }
}
}
