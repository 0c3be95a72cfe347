using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class TimeTests
{
    [TearDown]
    public void RunAtNormalSpeed()
    {
        Time.timeScale = 1.0f;
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator GameTimeFollowsTheScaleAndRealTimeDoesNot()
    {
        // The first frames after a level load advance by a nominal step.
        yield return null;
        yield return null;
        float time = Time.time;
        float realtime = Time.realtimeSinceStartup;
        Time.timeScale = 0.5f;
        yield return null;

        float realStep = Time.realtimeSinceStartup - realtime;
        Assert.Greater(realStep, 0.0f);
        Assert.AreEqual(realStep * 0.5f, Time.deltaTime, 1e-5f);
        Assert.AreEqual(time + Time.deltaTime, Time.time, 1e-5f);
        Assert.AreEqual(Play.time, Time.time);
    }

    [Test]
    public void TheScaleTakesZeroToAHundredAndRefusesTheRest()
    {
        Play.CaptureLog();
        Time.timeScale = 0.0f;
        Assert.AreEqual(0.0f, Time.timeScale);
        Time.timeScale = 100.0f;
        Assert.AreEqual(100.0f, Time.timeScale);
        Time.timeScale = 100.5f;
        Time.timeScale = -1.0f;
        Assert.AreEqual(100.0f, Time.timeScale);
        CollectionAssert.AreEqual(new[] { "Time.timeScale is out of range. Needs to be between 0 and 100.",
                                          "Time.timeScale is out of range. Needs to be between 0 and 100." },
                                  Play.LoggedMessages());
    }
}
}
