using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class KeyStateTests
{
    // Keys enter before the next frame, as the device's events do.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AKeyPressedAndReleasedWithinAFrameIsSeenForThatFrame()
    {
        Device.SetKey((int)KeyCode.Escape, true);
        Device.SetKey((int)KeyCode.Escape, false);
        yield return null;

        Assert.IsTrue(Input.GetKey(KeyCode.Escape));
        Assert.IsTrue(Input.GetKeyDown(KeyCode.Escape));
        Assert.IsTrue(Input.GetKeyUp(KeyCode.Escape));
        Assert.IsFalse(Input.GetKey(KeyCode.Return));
        yield return null;

        Assert.IsFalse(Input.GetKey(KeyCode.Escape));
        Assert.IsFalse(Input.GetKeyUp(KeyCode.Escape));
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator AHeldMouseButtonIsAKeyAndButtonsOutsideTheKeySpaceAreNeverDown()
    {
        Device.SetKey((int)KeyCode.Mouse2, true);
        // The key just below the first button and the highest button a touch device never sets.
        Device.SetKey((int)KeyCode.Mouse0 - 1, true);
        Device.SetKey((int)KeyCode.Mouse6, true);
        yield return null;
        Assert.IsTrue(Input.GetMouseButtonDown(2));
        Assert.IsTrue(Input.GetMouseButton(6), "every button is a key");
        Assert.IsFalse(Input.GetMouseButton(-1), "a button below 0 is no key below the buttons");
        Assert.AreEqual(0f, Input.mousePosition.z);
        yield return null;

        Assert.IsTrue(Input.GetMouseButton(2));
        Assert.IsFalse(Input.GetMouseButtonDown(2), "it went down in the frame before");
        Assert.IsTrue(Input.GetKey(KeyCode.Mouse2));
        Assert.IsFalse(Input.GetKeyUp(KeyCode.Mouse2), "held, not let go");
        Assert.IsFalse(Input.GetKeyDown(KeyCode.Mouse2), "held since the frame before");
        foreach (int button in new[] { -1, -323, 247, int.MaxValue, int.MinValue })
        {
            Assert.IsFalse(Input.GetMouseButton(button), button.ToString());
            Assert.IsFalse(Input.GetMouseButtonUp(button), button.ToString());
        }
        Device.SetKey((int)KeyCode.Mouse2, false);
        Device.SetKey((int)KeyCode.Mouse0 - 1, false);
        Device.SetKey((int)KeyCode.Mouse6, false);
        Assert.IsTrue(Input.GetMouseButtonUp(2));
        Assert.IsTrue(Input.GetKeyUp(KeyCode.Mouse2), "let go of");
        Assert.IsFalse(Input.GetKeyDown(KeyCode.Mouse2));
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ATextFieldTakingTheKeyboardLetsGoOfHeldKeysAtTheEndOfTheFrame()
    {
        Device.SetKey((int)KeyCode.RightArrow, true);
        yield return null;
        yield return null;
        Assert.IsTrue(Input.GetKey(KeyCode.RightArrow));
        Assert.Greater(Input.GetAxis("Horizontal"), 0.0f);

        Device.SetTextFieldInput(true);
        Assert.IsTrue(Input.GetKey(KeyCode.RightArrow), "until the end of the frame");
        yield return null;

        Assert.IsFalse(Input.GetKey(KeyCode.RightArrow));
        Assert.AreEqual(0.0f, Input.GetAxis("Horizontal"));

        // While the field keeps the keyboard, nothing is let go of again.
        Device.SetKey((int)KeyCode.LeftArrow, true);
        yield return null;
        yield return null;
        Assert.IsTrue(Input.GetKey(KeyCode.LeftArrow));
        Device.SetTextFieldInput(false);
        Device.SetKey((int)KeyCode.RightArrow, false);
        Device.SetKey((int)KeyCode.LeftArrow, false);
    }

    // The GUI's repaint clears the flag and a field that has the keyboard sets it again as it draws, so a field that
    // takes the keyboard a second time lets go of held keys again.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator EachTimeAFieldTakesTheKeyboardAgainHeldKeysAreLetGo()
    {
        bool focused = false;
        GuiScript field = GuiScript.Add(() =>
        {
            if (focused && GuiScript.repainting)
                Device.SetTextFieldInput(true);
        });
        try
        {
            foreach (KeyCode key in new[] { KeyCode.RightArrow, KeyCode.LeftArrow })
            {
                Device.SetKey((int)key, true);
                yield return null;
                yield return null;
                Assert.IsTrue(Input.GetKey(key), key + " held, no field focused");
                focused = true;
                yield return null;
                yield return null;
                Assert.IsFalse(Input.GetKey(key), key + " let go when the field took the keyboard");
                focused = false;
                yield return null;
                Device.SetKey((int)key, false);
            }
        }
        finally
        {
            Play.DestroyGameObject(field);
            Device.SetTextFieldInput(false);
        }
    }

    [Test]
    public void KeyCodesOutsideTheKeySpaceAreRefusedAndNoneIsNeverDown()
    {
        Device.SetKey(0, true);
        Assert.IsFalse(Input.GetKey(KeyCode.None));
        Assert.IsFalse(Input.GetKey(KeyCode.Joystick11Button19));
        Assert.AreEqual(569, (int)KeyCode.Joystick11Button19);
        foreach (int code in new[] { 570, -1, int.MinValue })
        {
            VeltoException refusal = Assert.Throws<VeltoException>(() => Input.GetKey((KeyCode)code));
            Assert.AreEqual("Invalid KeyCode enum.", refusal.Message);
            Assert.Throws<VeltoException>(() => Input.GetKeyDown((KeyCode)code));
            Assert.Throws<VeltoException>(() => Input.GetKeyUp((KeyCode)code));
        }
        Device.SetKey(570, true);
        Device.SetKey(-5, true);
        Device.SetKey(0, false);
    }
}
}
