using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Screens
{
// The character validator of text fields and the two looks of a switchable button.
public class InputAndSwitchTests : ScreenTest
{
    static string Type(ValidationMode mode, string typed, string start = "")
    {
        var holder = new GameObject("Check");
        try
        {
            var check = holder.AddComponent<InputCharValidator>();
            check.mode = mode;
            check.maxLength = 100;
            string text = start;
            foreach (char ch in typed)
            {
                char accepted = check.Validate(text, ch);
                if (accepted != 0)
                    text += accepted;
            }
            return text;
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
    }

    [Test]
    public void EachModeAcceptsConvertsOrRefusesWhatIsTyped()
    {
        var cases = new[]
        {
            new { mode = ValidationMode.None, start = "", typed = "a -!", expected = "a -!" },
            new { mode = ValidationMode.Integer, start = "", typed = "-5-3x", expected = "-53" },
            new { mode = ValidationMode.Decimal, start = "3.1", typed = ".4-", expected = "3.14" },
            new { mode = ValidationMode.Alphanumeric, start = "", typed = "aZ9_ -", expected = "aZ9" },
            new { mode = ValidationMode.LowerAlphanumeric, start = "", typed = "AbC9!", expected = "abc9" },
            new { mode = ValidationMode.PersonName, start = "", typed = "john o'neil", expected = "John O'neil" },
            new { mode = ValidationMode.PersonName, start = "", typed = "a''b  c' d", expected = "A'b C D" },
            new { mode = ValidationMode.Pattern, start = "", typed = "a@b.c#d", expected = "a@b.cd" },
            new { mode = (ValidationMode)99, start = "", typed = "abc", expected = "" },
        };
        foreach (var each in cases)
            Assert.AreEqual(each.expected, Type(each.mode, each.typed, each.start), each.mode + " " + each.typed);
    }

    [Test]
    public void TheLimitIsReachedOnlyByAnAcceptedCharacter()
    {
        var holder = new GameObject("Check");
        var check = holder.AddComponent<InputCharValidator>();
        check.mode = ValidationMode.Integer;
        check.maxLength = 8;
        check.Validate("1234567", 'x');
        Assert.IsFalse(check.reachedLimit, "refused");
        check.Validate("1234567", '8');
        Assert.IsTrue(check.reachedLimit, "accepted");
        check.enabled = false;
        Assert.AreEqual('x', check.Validate("", 'x'), "a switched-off check lets everything through");
        Object.DestroyImmediate(holder);
    }

    [Test]
    public void TheValidatorFiltersItsFieldFromTheFieldsChild()
    {
        var field = new GameObject("Field");
        var input = field.AddComponent<UITextInput>();
        var child = new GameObject(AccountScreen.CheckChildName);
        child.transform.parent = field.transform;
        var check = child.AddComponent<InputCharValidator>();
        check.mode = ValidationMode.Integer;
        check.maxLength = 3;
        check.SendMessage("Start", null, SendMessageOptions.RequireReceiver);
        Assert.IsNotNull(input.validator);
        input.AppendTyped("1a23");
        Assert.AreEqual("123", input.text);
        Assert.IsTrue(check.reachedLimit);
        Object.DestroyImmediate(field);
    }

    [Test]
    public void ASwitchShowsOneLookAndGatesItsBehaviour()
    {
        var button = new GameObject("Button");
        var on = new GameObject("On");
        var off = new GameObject("Off");
        on.transform.parent = button.transform;
        off.transform.parent = button.transform;
        var trigger = button.AddComponent<UIMessageTrigger>();
        var tint = button.AddComponent<UIPointerTint>();
        var toggle = button.AddComponent<TwoStateSwitch>();
        toggle.onObject = on.transform;
        toggle.offObject = off.transform;
        toggle.linkedBehaviour = trigger;

        toggle.Set(false);
        Assert.IsFalse(trigger.enabled);
        Assert.IsFalse(on.activeSelf);
        Assert.IsTrue(off.activeSelf);
        Assert.AreSame(off, tint.tintTarget);
        Assert.IsFalse(toggle.IsOn);
        toggle.Set(true);
        Assert.IsTrue(trigger.enabled && on.activeSelf && !off.activeSelf);
        Assert.AreSame(on, tint.tintTarget);
        Assert.IsTrue(toggle.IsOn);
        Object.DestroyImmediate(button);
    }
}
}
