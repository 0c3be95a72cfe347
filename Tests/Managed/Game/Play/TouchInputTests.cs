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
        Device.TouchAt(9, TouchPhase.Began, 400, 900, 1.0, 1);
        yield return null;
        Device.Touch(7, TouchPhase.Moved, 230, 880, 200, 900);
        Device.TouchAt(9, TouchPhase.Moved, 400, 900, 1.5, 1);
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
        Assert.AreEqual(0.5f, touches[2].deltaTime, "the seconds between the finger's events");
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

    // Without fingers the held left button is one touch where the mouse is: finger 0, begun on every frame it is held.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator InMouseModeTheHeldLeftButtonIsOneTouchWhereTheMouseIs()
    {
        Device.UseScreen();
        Device.Touch(3, TouchPhase.Began, 120, 700);
        for (int frame = 0; frame < 3; frame++)
        {
            yield return null;
            ReadOnlyCollection<TouchRecord> touches = TouchInput.GetTouches(false);
            Assert.AreEqual(1, touches.Count, "frame " + frame);
            Vector3 mouse = Input.mousePosition;
            Assert.AreEqual(new Vector2(mouse.x, mouse.y), touches[0].position);
            Assert.AreEqual(new Vector2(120f, Screen.height - 700f), touches[0].position);
            Assert.AreEqual(0, touches[0].fingerId);
            Assert.AreEqual((int)TouchPhase.Began, touches[0].phase);
            Assert.AreEqual(Vector2.zero, touches[0].deltaPosition);
            Assert.AreEqual(0, touches[0].tapCount + touches[0].deltaTime);
            Device.Touch(3, TouchPhase.Moved, 120, 700);
        }
        Device.Touch(3, TouchPhase.Ended, 120, 700);
        yield return null;
        yield return null;
        Assert.AreEqual(0, TouchInput.GetTouches(false).Count, "released");

        Device.SetKey((int)KeyCode.Mouse1, true);
        yield return null;
        Assert.IsTrue(Input.GetMouseButton(1));
        Assert.AreEqual(0, TouchInput.GetTouches(false).Count, "the right button alone");
        Device.SetKey((int)KeyCode.Mouse1, false);
    }
}
}
