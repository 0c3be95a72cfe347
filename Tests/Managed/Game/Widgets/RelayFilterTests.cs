using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Counts the submits that reach its object, which come without their text.
public class SubmitCounter : MonoBehaviour
{
    public int submits;

    void OnWidgetSubmit()
    {
        ++submits;
    }
}

// Text entry filters typed into a real field, message relays (also in loops), and the sprite-state button.
public class RelayFilterTests
{
    // Typed one character at a time, as a keyboard would.
    static string TypeInto(UITextEntryFilter.Rule rule, string typed, bool filterEnabled)
    {
        var holder = new GameObject("Field");
        UIBitmapFont font = TestFonts.MakeBlockFont();
        TestFonts.AddLabel(font, holder.transform, Vector2.zero, "");
        UITextInput input = holder.AddComponent<UITextInput>();
        UITextEntryFilter filter = holder.AddComponent<UITextEntryFilter>();
        filter.rule = rule;
        filter.enabled = filterEnabled;
        input.validator = filter.FilterChar;
        foreach (char c in typed)
            input.AppendTyped(c.ToString());
        string text = input.text;
        Object.DestroyImmediate(holder);
        TestFonts.Destroy(font);
        return text;
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator FiltersKeepWhatTheirRuleAllows()
    {
        yield return null;
        var cases = new[] {
            new object[] { UITextEntryFilter.Rule.WholeNumber, "-1-", "-1" },
            new object[] { UITextEntryFilter.Rule.WholeNumber, "1.5", "15" },
            new object[] { UITextEntryFilter.Rule.WholeNumber, "1-2", "12" },
            new object[] { UITextEntryFilter.Rule.DecimalNumber, "3.1.4", "3.14" },
            new object[] { UITextEntryFilter.Rule.DecimalNumber, "-2.5-", "-2.5" },
            new object[] { UITextEntryFilter.Rule.DecimalNumber, ".5.", ".5" },
            new object[] { UITextEntryFilter.Rule.LettersAndDigits, "aB3_!", "aB3" },
            new object[] { UITextEntryFilter.Rule.LowerLettersAndDigits, "AbC9_", "abc9" },
            new object[] { UITextEntryFilter.Rule.LowerLettersAndDigits, "Zz", "zz" },
            new object[] { UITextEntryFilter.Rule.PersonName, "mary  o'neil", "Mary O'neil" },
            new object[] { UITextEntryFilter.Rule.PersonName, "o'N'EIL", "O'Neil" },
            new object[] { UITextEntryFilter.Rule.PersonName, "o' x", "O'x" },
            new object[] { UITextEntryFilter.Rule.PersonName, "a 'b", "A B" },
            new object[] { UITextEntryFilter.Rule.AnyText, "a_ !", "a_ !" },
            new object[] { (UITextEntryFilter.Rule)9, "a1", "" },
        };
        foreach (object[] c in cases)
            Assert.AreEqual(c[2], TypeInto((UITextEntryFilter.Rule)c[0], (string)c[1], true), c[0] + " " + c[1]);
        Assert.AreEqual("x_1", TypeInto(UITextEntryFilter.Rule.WholeNumber, "x_1", false), "disabled: all through");

        var started = new GameObject("Started");
        UIBitmapFont startedFont = TestFonts.MakeBlockFont();
        TestFonts.AddLabel(startedFont, started.transform, Vector2.zero, "");
        UITextInput field = started.AddComponent<UITextInput>();
        started.AddComponent<UITextEntryFilter>().rule = UITextEntryFilter.Rule.WholeNumber;
        yield return null;
        field.AppendTyped("a7");
        Assert.AreEqual("7", field.text, "the filter installs itself at start");
        TestFonts.Destroy(startedFont);
    }

    // Each switch passes on its own message, with its argument, and only that one.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator EachSwitchRelaysItsOwnMessage()
    {
        yield return null;
        var target = new GameObject("Target");
        target.AddComponent<MessageLog>();
        var source = new GameObject("Source");
        UIMessageRelay relay = source.AddComponent<UIMessageRelay>();
        relay.relayTarget = target;
        var dropped = new GameObject("Dropped");
        var cases = new[] {
            new { message = "OnWidgetHover", argument = (object)true, heard = "Target:Hover(True)" },
            new { message = "OnWidgetDoubleClick", argument = (object)null, heard = "Target:DoubleClick" },
            new { message = "OnWidgetSelect", argument = (object)false, heard = "Target:Select(False)" },
            new { message = "OnWidgetDrop", argument = (object)dropped, heard = "Target:Drop(Dropped)" },
            new { message = "OnWidgetInput", argument = (object)"ab", heard = "Target:Input(ab)" },
            new { message = "OnWidgetScroll", argument = (object)0.5f, heard = "Target:Scroll(0.5)" },
        };
        for (int i = 0; i < cases.Length; ++i)
        {
            relay.relayHover = i == 0;
            relay.relayDoubleClick = i == 1;
            relay.relaySelect = i == 2;
            relay.relayDrop = i == 3;
            relay.relayInput = i == 4;
            relay.relayScroll = i == 5;
            MessageLog.heard.Clear();
            foreach (var c in cases)
                source.SendMessage(c.message, c.argument, SendMessageOptions.DontRequireReceiver);
            CollectionAssert.AreEqual(new[] { cases[i].heard }, MessageLog.heard, cases[i].message);
        }
    }

    // A relay passes the chosen messages on under the same names (submit without its text); one aimed at its own
    // object, or two aimed at each other, pass a message on once instead of recursing.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator RelaysPassMessagesOnWithoutLooping()
    {
        yield return null;
        UIMessageRelay aimless = new GameObject("Aimless").AddComponent<UIMessageRelay>();
        aimless.relayHover = aimless.relayClick = aimless.relaySubmit = aimless.relayScroll = true;
        VeltoEngine.Testing.Play.CaptureLog();
        aimless.SendMessage("OnWidgetHover", true);
        aimless.gameObject.SendMessage("OnWidgetClick");
        aimless.SendMessage(UIKitLiterals.kSubmitMessage, "typed");
        aimless.SendMessage("OnWidgetScroll", 1f);
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages(), "without a target nothing is sent");
        MessageLog.heard.Clear();
        var target = new GameObject("Target");
        target.AddComponent<MessageLog>();
        SubmitCounter submits = target.AddComponent<SubmitCounter>();
        var source = new GameObject("Source");
        UIMessageRelay relay = source.AddComponent<UIMessageRelay>();
        relay.relayTarget = target;
        relay.relayPress = true;
        relay.relayDrag = true;
        relay.relaySubmit = true;
        source.SendMessage("OnWidgetPress", true);
        source.SendMessage("OnWidgetHover", true);
        source.SendMessage("OnWidgetDrag", new Vector2(1f, 2f));
        source.SendMessage(UIKitLiterals.kSubmitMessage, "typed");
        CollectionAssert.AreEqual(new[] { "Target:Press(True)", "Target:Drag(1,2)" }, MessageLog.heard,
                                  "the hover is off; the log has no submit handler");
        Assert.AreEqual(1, submits.submits, "the submit is passed on");
        relay.relaySubmit = false;
        source.SendMessage(UIKitLiterals.kSubmitMessage, "typed");
        Assert.AreEqual(1, submits.submits, "and only while chosen");

        relay.relayTarget = source;
        source.AddComponent<MessageLog>();
        MessageLog.heard.Clear();
        source.SendMessage("OnWidgetPress", false);
        CollectionAssert.AreEqual(new[] { "Source:Press(False)", "Source:Press(False)" }, MessageLog.heard,
                                  "sent, and passed on to itself once");

        UIMessageRelay back = target.AddComponent<UIMessageRelay>();
        back.relayTarget = source;
        back.relayClick = true;
        relay.relayTarget = target;
        relay.relayClick = true;
        MessageLog.heard.Clear();
        source.SendMessage("OnWidgetClick");
        CollectionAssert.AreEqual(new[] { "Target:Click", "Source:Click", "Source:Click" }, MessageLog.heard,
                                  "round the ring once: the relay comes before the source's own log");
    }

    // The sprite follows hover, press and the collider: disabled shows the disabled sprite and ignores hovers.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ASpriteStateButtonShowsItsState()
    {
        WidgetStage stage = WidgetStage.Open();
        UIImageAtlas atlas = SpritePage.Make();
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero,
                                                                     new Vector2(8f, 8f));
        sprite.gameObject.AddComponent<BoxCollider>();
        UISpriteStateButton button = sprite.gameObject.AddComponent<UISpriteStateButton>();
        button.idleSpriteName = "Solid";
        button.hoverSpriteName = "Tile";
        button.pressedSpriteName = "Frame";
        button.disabledSpriteName = "walk_01";
        // Without a collider a button is not interactive; one whose collider is off shows so once enabled.
        UISpriteWidget bare = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", new Vector2(20f, 0f),
                                                                   new Vector2(8f, 8f));
        UISpriteWidget off = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", new Vector2(-20f, 0f),
                                                                  new Vector2(8f, 8f));
        off.gameObject.AddComponent<BoxCollider>().enabled = false;
        var still = new List<UISpriteStateButton>();
        foreach (UISpriteWidget widget in new[] { bare, off })
        {
            UISpriteStateButton other = widget.gameObject.AddComponent<UISpriteStateButton>();
            other.enabled = false;
            other.idleSpriteName = "Solid";
            other.hoverSpriteName = "Tile";
            other.disabledSpriteName = "walk_01";
            other.enabled = true;
            still.Add(other);
        }
        yield return null;
        foreach (UISpriteStateButton other in still)
        {
            Assert.IsFalse(other.interactive, other.name);
            other.SendMessage("OnWidgetHover", true);
            Assert.AreEqual("walk_01", other.stateSprite.spriteName, other.name);
        }
        Assert.AreSame(sprite, button.stateSprite);
        button.SendMessage("OnWidgetHover", true);
        Assert.AreEqual("Tile", sprite.spriteName);
        button.SendMessage("OnWidgetPress", true);
        Assert.AreEqual("Frame", sprite.spriteName);
        Assert.AreEqual(new Vector3(12f, 12f, 1f), sprite.transform.localScale, "snapped to the frame's pixels");
        button.SendMessage("OnWidgetPress", false);
        Assert.AreEqual("Solid", sprite.spriteName, "not highlighted");
        button.interactive = false;
        Assert.AreEqual("walk_01", sprite.spriteName);
        button.SendMessage("OnWidgetHover", true);
        Assert.AreEqual("walk_01", sprite.spriteName);
        button.interactive = true;
        Assert.AreEqual("Solid", sprite.spriteName);

        UICamera.SetHoverHold(button.gameObject, true);
        Assert.AreEqual("Tile", sprite.spriteName, "highlighted");
        button.SendMessage("OnWidgetPress", true);
        button.SendMessage("OnWidgetPress", false);
        Assert.AreEqual("Tile", sprite.spriteName, "released while highlighted");
        button.interactive = false;
        button.interactive = true;
        Assert.AreEqual("Tile", sprite.spriteName, "enabled again while highlighted");
        UICamera.SetHoverHold(button.gameObject, false);
        Assert.AreEqual("Solid", sprite.spriteName);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 255, 255, 255), stage.At(0f, 0f), "the idle sprite drawn");
        SpritePage.Destroy(atlas);
        stage.Close();
    }
}
}
