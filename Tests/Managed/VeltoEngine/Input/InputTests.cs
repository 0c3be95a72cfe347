using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class InputTests
{
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ATapWithinOneFrameIsSeenBegunThenEnded()
    {
        Device.Touch(3, TouchPhase.Began, 100, 200);
        Device.Touch(3, TouchPhase.Ended, 100, 200);
        yield return null;

        Assert.AreEqual(1, Input.touchCount);
        Touch touch = Input.GetTouch(0);
        Assert.AreEqual(TouchPhase.Began, touch.phase);
        Assert.AreEqual(100.0f, touch.position.x);
        Assert.AreEqual(960.0f - 200.0f, touch.position.y);
        yield return null;

        Assert.AreEqual(TouchPhase.Ended, Input.GetTouch(0).phase);
        Assert.AreEqual(TouchPhase.Began, touch.phase, "a copied touch is a value");
        yield return null;

        Assert.AreEqual(0, Input.touchCount);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ATouchTheDeviceCancelsIsSeenCancelledOnceAndThenGone()
    {
        Device.Touch(6, TouchPhase.Began, 30, 40);
        yield return null;
        Device.Touch(6, TouchPhase.Canceled, 30, 40);
        yield return null;

        Assert.AreEqual(1, Input.touchCount);
        Assert.AreEqual(TouchPhase.Canceled, Input.GetTouch(0).phase);
        yield return null;

        Assert.AreEqual(0, Input.touchCount);
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator TwoFingersMoveApart()
    {
        Device.Touch(1, TouchPhase.Began, 10, 10);
        Device.Touch(2, TouchPhase.Began, 50, 10);
        yield return null;
        Device.Touch(2, TouchPhase.Moved, 70, 10, 50, 10);
        yield return null;

        Assert.AreEqual(2, Input.touchCount);
        Assert.AreEqual(TouchPhase.Stationary, Input.GetTouch(0).phase);
        Assert.AreEqual(TouchPhase.Moved, Input.GetTouch(1).phase);
        Assert.AreEqual(20.0f, Input.GetTouch(1).deltaPosition.x);
        Assert.AreNotEqual(Input.GetTouch(0).fingerId, Input.GetTouch(1).fingerId, "each finger its own identifier");
        Device.Touch(1, TouchPhase.Ended, 10, 10);
        Device.Touch(2, TouchPhase.Ended, 70, 10);
        yield return null;
    }

    // The tap count is the device's; the time is the seconds since the touch's last event, counted anew each frame.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATouchCarriesTheDevicesTapCountAndTheTimeSinceItsLastEvent()
    {
        Device.TouchAt(4, TouchPhase.Began, 10, 10, 1.0, 2);
        yield return null;
        Device.TouchAt(4, TouchPhase.Moved, 20, 10, 1.25, 2);
        yield return null;

        Touch touch = Input.GetTouch(0);
        Assert.AreEqual(2, touch.tapCount);
        Assert.AreEqual(0.25f, touch.deltaTime);
        Device.TouchAt(4, TouchPhase.Ended, 20, 10, 1.5, 2);
        yield return null;
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AnIndexOutsideTheFrameIsRefused()
    {
        Device.Touch(5, TouchPhase.Began, 1, 1);
        yield return null;

        Assert.AreEqual(1, Input.touchCount);
        foreach (int index in new[] { -1, 1, 16 })
        {
            VeltoException refusal = Assert.Throws<VeltoException>(() => Input.GetTouch(index));
            Assert.AreEqual("Index out of bounds.", refusal.Message);
        }
        Device.Touch(5, TouchPhase.Ended, 1, 1);
        yield return null;
    }

    [Test]
    public void TypedTextGoesToTheOpenKeyboardUntilReturn()
    {
        TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("Mo", TouchScreenKeyboardType.Default, true);
        Device.Type("rikx");
        Device.PressKey(Device.Backspace);
        Assert.AreEqual("Morik", keyboard.text);
        Assert.IsFalse(keyboard.done);

        Device.PressKey(Device.Return);
        Device.Type("ignored");
        Assert.IsTrue(keyboard.done);
        Assert.AreEqual("Morik", keyboard.text);

        keyboard.active = true;
        Assert.AreEqual("", keyboard.text, "a keyboard shown again starts empty");
        Assert.IsFalse(keyboard.done);

        keyboard.Destroy();
        Assert.AreEqual("", keyboard.text);
        Assert.IsFalse(keyboard.done);
        keyboard.text = "gone";
        keyboard.active = true;
        Assert.AreEqual("", keyboard.text);
    }

    [Test]
    public void CancellingGivesBackTheOpeningText()
    {
        TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("Ada", TouchScreenKeyboardType.Default, false);
        Device.Type(" Lovelace");
        Device.PressKey(Device.Escape);
        Assert.IsTrue(keyboard.done);
        Assert.AreEqual("Ada", keyboard.text);
        keyboard.Destroy();
    }

    [Test]
    public void ReturnInAMultiLineKeyboardStartsANewLine()
    {
        TouchScreenKeyboard keyboard =
            TouchScreenKeyboard.Open("one", TouchScreenKeyboardType.Default, false, true, false);
        Device.PressKey(Device.Return);
        Device.Type("two");
        Assert.AreEqual("one\ntwo", keyboard.text);
        Assert.IsFalse(keyboard.done);
        keyboard.Destroy();
    }

    [Test]
    public void NoKeyboardTakesTextWhenNoneIsActive()
    {
        TouchScreenKeyboard keyboard = TouchScreenKeyboard.Open("", TouchScreenKeyboardType.Default, false);
        keyboard.active = false;
        Device.Type("lost");
        Assert.AreEqual("", keyboard.text);
        keyboard.active = true;
        Device.Type("kept");
        Assert.AreEqual("kept", keyboard.text);
        keyboard.text = "set";
        Device.Type("!");
        Assert.AreEqual("set!", keyboard.text, "a script's text replaces the typed one");
        keyboard.Destroy();
    }
}
}
