using System.Collections;
using System.Collections.ObjectModel;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The play screen's touch source on the handheld platform the engine reports: the engine's touches of the frame, in
// order, copied into records, in one list that every call refills.
public class TouchInputTests
{
    [Test]
    public void OnlyTheHandheldPlatformsReadFingers()
    {
        Assert.IsTrue(TouchInput.IsTouchDevice, "the engine reports the handheld platform");
        foreach (var each in new[] { new { platform = 8, handheld = true }, new { platform = 11, handheld = true },
                                     new { platform = 0, handheld = false }, new { platform = 13, handheld = false } })
            Assert.AreEqual(each.handheld, TouchInput.IsHandheld(each.platform), "platform " + each.platform);
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ThreeFingersGiveThreeRecordsInTheEnginesOrder()
    {
        Assert.AreEqual(0, TouchInput.GetTouches().Count, "no finger down");
        Device.Touch(4, TouchPhase.Began, 10, 900);
        Device.Touch(7, TouchPhase.Began, 200, 900);
        Device.Touch(9, TouchPhase.Began, 400, 900);
        yield return null;
        Device.Touch(7, TouchPhase.Moved, 230, 880, 200, 900);
        yield return null;

        VeltoEngine.Testing.Play.CaptureLog();
        ReadOnlyCollection<TouchRecord> touches = TouchInput.GetTouches();
        Assert.AreEqual(3, touches.Count);
        for (int i = 0; i < 3; i++)
        {
            Touch engine = Input.GetTouch(i);
            Assert.AreEqual(engine.position, touches[i].position, "a copy of the engine's touch " + i);
            Assert.AreEqual(engine.deltaTime, touches[i].deltaTime);
            Assert.AreEqual(engine.tapCount, touches[i].tapCount);
            Assert.AreEqual(engine.fingerId, touches[i].fingerId);
            Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.EqualTo(engine.position.ToString()),
                        "each position is logged");
        }
        Assert.Greater(touches[0].tapCount + touches[0].deltaTime, 0.0f, "the copied values are the engine's own");
        Assert.AreEqual(new[] { 10f, 230f, 400f },
                        new[] { touches[0].position.x, touches[1].position.x, touches[2].position.x });
        var fingers = new System.Collections.Generic.HashSet<int> { touches[0].fingerId, touches[1].fingerId,
                                                                    touches[2].fingerId };
        Assert.AreEqual(3, fingers.Count, "each finger its own id");
        Assert.AreEqual((int)TouchPhase.Stationary, touches[0].phase);
        Assert.AreEqual((int)TouchPhase.Moved, touches[1].phase);
        Assert.AreEqual(new Vector2(30f, 20f), touches[1].deltaPosition);
        TouchRecord kept = touches[1];

        Assert.AreSame(touches, TouchInput.GetTouches(), "one list for every call");
        Assert.AreNotSame(kept, touches[1], "each call makes new records");
        foreach (int finger in new[] { 4, 7, 9 })
            Device.Touch(finger, TouchPhase.Ended, 0, 0);
        yield return null;
        yield return null;
        Assert.AreEqual(0, TouchInput.GetTouches().Count, "all fingers lifted");
        Assert.AreEqual(0, touches.Count, "a kept list sees the next call");
    }
}
}
