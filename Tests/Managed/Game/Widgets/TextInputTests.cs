using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Keeps what an input field sends to its object.
public class InputListener : MonoBehaviour
{
    public List<string> submitted = new List<string>();
    public int changes;

    void OnWidgetSubmit(string text)
    {
        submitted.Add(text);
    }

    void OnInputChanged(UITextInput input)
    {
        ++changes;
    }

    void OnNameChosen(string text)
    {
        submitted.Add("chosen " + text);
    }
}

// A text field over a label, typed into through the device's on-screen keyboard.
public class TextInputTests
{
    WidgetStage stage;

    [SetUp]
    public void SetUp()
    {
        stage = WidgetStage.Open();
        // The field's selection is the event camera's.
        stage.camera.gameObject.AddComponent<UICamera>();
    }

    [TearDown]
    public void TearDown()
    {
        UICamera.selectedObject = null;
        stage.Close();
    }

    UITextInput MakeField(out UITextWidget label, out InputListener listener)
    {
        var field = new GameObject("Field");
        field.transform.parent = stage.root.transform;
        field.transform.localPosition = Vector3.zero;
        label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), field.transform, new Vector2(-30, 20), "Name");
        label.maxLineWidth = 60;
        label.maxLineCount = 1;
        label.color = Color.gray;
        listener = field.AddComponent<InputListener>();
        return field.AddComponent<UITextInput>();
    }

    // Typed text goes through the validator (no digits) and the length limit; the keyboard is corrected; Return
    // submits to the callback and to the object, and the field lets go of the keyboard.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator TypedTextIsFilteredShownAndSubmitted()
    {
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        input.maxChars = 6;
        input.validator = (text, ch) => char.IsDigit(ch) ? (char)0 : ch;
        string fromCallback = null;
        input.onSubmit = text => fromCallback = text;
        yield return null;

        input.selected = true;
        Assert.IsNotNull(input.openKeyboard, "the handheld platform opens the keyboard");
        Assert.AreEqual("|", label.text, "the default text gives way to the caret");
        Device.Type("Mo4ri");
        yield return null;
        Assert.AreEqual("Mori", input.text);
        Assert.AreEqual("Mori", input.openKeyboard.text, "the keyboard is corrected");
        Assert.AreEqual("Mori|", label.text);
        Assert.AreEqual(Color.white, label.color);
        Device.Type("k Velto");
        yield return null;
        Assert.AreEqual("Morik ", input.text, "six characters at most");
        Assert.AreEqual(2, listener.changes);

        Device.PressKey(Device.Return);
        yield return null;
        Assert.IsNull(input.openKeyboard);
        Assert.IsFalse(input.selected);
        Assert.AreEqual("Morik ", fromCallback);
        CollectionAssert.AreEqual(new[] { "Morik " }, listener.submitted);
        Assert.AreEqual("Morik ", label.text);
        yield return new WaitForEndOfFrame();
        stage.Save("input-submitted");
    }

    // An empty field shows its default text in its default colour when let go; switching it off while selected
    // closes the keyboard.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnEmptyFieldShowsItsDefaultTextAndDisablingClosesTheKeyboard()
    {
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        yield return null;
        input.selected = true;
        TouchScreenKeyboard keyboard = input.openKeyboard;
        input.selected = false;
        Assert.AreEqual("Name", label.text);
        Assert.AreEqual(Color.gray, label.color);

        input.selected = true;
        Assert.AreEqual("|", label.text);
        input.enabled = false;
        Assert.IsNull(input.openKeyboard);
        Device.Type("lost");
        yield return null;
        Assert.AreEqual("", keyboard.text, "the keyboard took nothing once closed");
        Assert.AreEqual("Name", label.text);
    }

    // Typed characters elsewhere than on a handheld: backspace, Return on one line, the limit, and a single-line
    // text wider than the label showing its end at the right edge until it fits again.
    [Test]
    public void AppendedTextShowsItsEndWhenTooLong()
    {
        var top = new GameObject("Top");
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, new Vector2(-30, 20), "");
        label.maxLineWidth = 20;
        label.maxLineCount = 1;
        label.pivot = UIWidget.PivotPoint.PinLeft;
        label.transform.localPosition = new Vector3(-30, 20, 0);
        UITextInput input = top.AddComponent<UITextInput>();
        input.caretText = "";
        input.AppendTyped("ABCDEFG");
        Assert.AreEqual("ABCDEFG", input.text);
        Assert.AreEqual("DEFG", label.text, "the end that fits 20 pixels");
        Assert.AreEqual(UIWidget.PivotPoint.PinRight, label.pivot);
        Assert.AreEqual(-10f, label.transform.localPosition.x, "the initial x plus the line width");
        input.AppendTyped("\b\b\b\b");
        Assert.AreEqual("ABC", label.text);
        Assert.AreEqual(UIWidget.PivotPoint.PinLeft, label.pivot);
        Assert.AreEqual(-30f, label.transform.localPosition.x);
        var listener = top.AddComponent<InputListener>();
        input.AppendTyped("D\rE");
        CollectionAssert.AreEqual(new[] { "ABCD" }, listener.submitted, "Return submits what was typed before it");
        Assert.AreEqual("ABCD", input.text);
        input.maxChars = 5;
        input.AppendTyped("FG");
        Assert.AreEqual("ABCDF", input.text, "five characters at most");
    }

    // Submitting hands the text to the named receiver, with the field as the current one while it is delivered;
    // control codes other than backspace and Return are dropped; Return submits only when a confirm key of the
    // event camera is Return.
    [Test]
    public void ReturnSubmitsToTheReceiverWhenItConfirms()
    {
        var top = new GameObject("Top");
        top.transform.parent = stage.root.transform;
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, new Vector2(-30, 20), "");
        label.maxLineCount = 1;
        UITextInput input = top.AddComponent<UITextInput>();
        InputListener own = top.AddComponent<InputListener>();
        var other = new GameObject("Receiver");
        other.transform.parent = stage.root.transform;
        InputListener receiver = other.AddComponent<InputListener>();
        input.eventReceiver = other;
        UITextInput during = null;
        input.onSubmit = text => during = UITextInput.current;

        UICamera events = stage.camera.GetComponent<UICamera>();
        events.confirmKeyA = KeyCode.Space;
        events.confirmKeyB = KeyCode.None;
        input.AppendTyped("A\tB\r");
        Assert.AreEqual("AB", input.text, "the tab is dropped, and a single line takes no break");
        Assert.AreEqual("AB", label.text, "no caret while not selected");
        Assert.IsEmpty(receiver.submitted, "Return is no confirm key");
        events.confirmKeyB = KeyCode.Return;
        input.AppendTyped("\r");
        CollectionAssert.AreEqual(new[] { "AB" }, receiver.submitted);
        Assert.IsEmpty(own.submitted, "the receiver named, not the field's own object");
        Assert.AreSame(input, during);
        Assert.IsNull(UITextInput.current);
        input.submitMessage = "OnNameChosen";
        input.AppendTyped("C\r");
        CollectionAssert.AreEqual(new[] { "AB", "chosen ABC" }, receiver.submitted, "under the message named");
    }

    // What the label shows and in which colour: the text from the label at start when asked, the default text in
    // the default colour when empty, a password masked while editing, a multi-line text wrapped at the line width;
    // a field without a label switches itself off.
    [Test]
    public void TheLabelShowsTheTextAsTheFieldIsSetUp()
    {
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        input.useLabelTextAtStart = true;
        Assert.AreEqual("Name", input.text, "the label's text at start");
        input.text = "";
        Assert.AreEqual("Name", label.text);
        Assert.AreEqual(Color.gray, label.color, "the default colour with the default text");
        input.text = "Bob";
        Assert.AreEqual(Color.white, label.color);

        input.isPassword = true;
        input.selected = true;
        input.AppendTyped("cd");
        Assert.AreEqual("Bobcd", input.text);
        Assert.AreEqual("*****|", label.text, "masked while editing");
        input.selected = false;

        var top = new GameObject("Lines");
        UITextWidget lines = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, Vector2.zero, "");
        lines.maxLineCount = 0;
        lines.maxLineWidth = 20;
        UITextInput wrapped = top.AddComponent<UITextInput>();
        wrapped.caretText = "";
        wrapped.AppendTyped("AB CD EF");
        Assert.AreEqual("AB CD EF", wrapped.text);
        Assert.AreEqual("AB\nCD\nEF", lines.text, "wrapped at 20 pixels");

        UITextInput bare = new GameObject("Bare").AddComponent<UITextInput>();
        Assert.AreEqual("", bare.text);
        Assert.IsFalse(bare.enabled, "no label");
    }

    // A text the label's font lacks a letter of is printed in the fallback, here with wider letters: the end that
    // fits is measured in the fallback.
    [Test]
    public void ATextInTheFallbackShowsTheEndThatFitsInTheFallback()
    {
        var top = new GameObject("Top");
        UIBitmapFont wide = TestFonts.MakeBlockFont();
        for (char c = 'A'; c <= 'Z'; ++c)
            wide.fontData.GetGlyph(c).advance = 8;
        BMGlyph zhe = wide.fontData.GetGlyph('\u0416', true);
        zhe.width = 4;
        zhe.height = 6;
        zhe.advance = 8;
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, Vector2.zero, "");
        label.font.fallback = wide;
        label.maxLineWidth = 20;
        label.maxLineCount = 1;
        UITextInput input = top.AddComponent<UITextInput>();
        input.caretText = "";
        input.AppendTyped("\u0416ABC");
        Assert.AreEqual("BC", label.text, "two letters of 8 fit 20 pixels");
        Assert.AreEqual(UIWidget.PivotPoint.PinTopRight, label.pivot, "at the right edge");
    }

    // On a multi-line label Return submits, unless either Control key is held: then it goes through the validator
    // and breaks the line. On a single line it submits, Control or not. Each typed change is announced.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ReturnWithControlBreaksAMultiLineText()
    {
        foreach (KeyCode control in new[] { KeyCode.LeftControl, KeyCode.RightControl })
        {
            var top = new GameObject("Top");
            UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, Vector2.zero, "");
            label.maxLineCount = 0;
            UITextInput input = top.AddComponent<UITextInput>();
            var listener = top.AddComponent<InputListener>();
            input.AppendTyped("AB");
            Device.SetKey((int)control, true);
            yield return null;
            input.AppendTyped("\rC");
            Assert.AreEqual("AB\nC", input.text, control.ToString());
            Assert.IsEmpty(listener.submitted, control.ToString());
            Assert.AreEqual(4, listener.changes, "the letters and the break");
            input.validator = (text, ch) => ch == '\r' ? (char)0 : ch;
            input.AppendTyped("\r\b");
            Assert.AreEqual("AB\n", input.text, "a refused Return breaks nothing; backspace takes the C");
            Assert.AreEqual(5, listener.changes, "the backspace");
            input.validator = null;
            label.maxLineCount = 1;
            input.AppendTyped("\r");
            CollectionAssert.AreEqual(new[] { "AB\n" }, listener.submitted, "a single line submits with Control held");
            Device.SetKey((int)control, false);
            yield return null;
            label.maxLineCount = 0;
            input.AppendTyped("D\r");
            CollectionAssert.AreEqual(new[] { "AB\n", "AB\nD" }, listener.submitted, control.ToString());
            Assert.AreEqual(6, listener.changes, "a submit is no change");
            Object.Destroy(top);
        }
    }

    // A text set while the field is selected reaches its keyboard and shows with the caret, in the active colour
    // even while the default text stands in for an empty one; the label takes it without encoding. Letting go of
    // the field while another object is selected leaves that selection alone.
    [Test]
    public void ATextSetWhileSelectedReachesTheKeyboardAndShowsTheCaret()
    {
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        input.selected = true;
        label.supportEncoding = true;
        input.text = "Ada";
        Assert.AreEqual("Ada", input.openKeyboard.text, "the keyboard has the text");
        Assert.AreEqual("Ada|", label.text);
        Assert.IsTrue(label.showLastPasswordChar, "selected");
        Assert.IsFalse(label.supportEncoding);
        input.text = "";
        Assert.AreEqual("Name|", label.text, "the default text stands in");
        Assert.AreEqual(Color.white, label.color, "in the active colour while selected");

        var other = new GameObject("Other");
        other.transform.parent = stage.root.transform;
        UICamera.selectedObject = other;
        Assert.IsFalse(label.showLastPasswordChar, "let go");
        input.selected = false;
        Assert.AreSame(other, UICamera.selectedObject, "another object's selection stays");
        input.text = "Bo";
        Assert.AreEqual("Bo", label.text, "no caret once let go");
        Assert.IsFalse(label.showLastPasswordChar);
    }

    // A password field that takes its text from the label is masked from set-up on. Selected, it shows the mask and
    // the caret and opens a secure keyboard with the text; let go empty, it shows the default text unmasked and its
    // keyboard goes. A plain field opens the keyboard of its type and correction.
    [Test]
    public void APasswordFieldMasksItsTextAndOpensASecureKeyboard()
    {
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        input.isPassword = true;
        input.useLabelTextAtStart = true;
        Assert.AreEqual("Name", input.text);
        Assert.IsTrue(label.password, "masked from set-up");
        input.selected = true;
        Assert.AreEqual("Name", input.openKeyboard.text, "the label's text, though it is the default text too");
        Assert.AreEqual("type 0 autocorrection 0 multiline 0 secure 1", Device.ShownKeyboard());
        Assert.AreEqual("****|", label.text);
        Assert.IsTrue(label.showLastPasswordChar);
        input.text = "";
        input.selected = false;
        Assert.AreEqual("Name", label.text);
        Assert.IsFalse(label.password, "the default text unmasked");
        Assert.AreEqual("", Device.ShownKeyboard(), "the keyboard is gone");
        input.selected = true;
        Assert.IsTrue(label.password, "masked again while editing");
        input.selected = false;

        input.isPassword = false;
        input.keyboardType = TouchScreenKeyboardType.EmailAddress;
        input.autoCorrect = true;
        input.selected = true;
        Assert.AreEqual("type 7 autocorrection 1 multiline 0 secure 0", Device.ShownKeyboard());
    }

    // A switched-off field ignores its selection; switched on again while it is highlighted, it is selected.
    [Test]
    public void AFieldSwitchedOffIgnoresItsSelectionAndComesBackSelected()
    {
        // Selecting highlights too.
        stage.camera.GetComponent<UICamera>().acceptKeyboard = true;
        UITextWidget label;
        InputListener listener;
        UITextInput input = MakeField(out label, out listener);
        input.enabled = false;
        input.selected = true;
        Assert.IsNull(input.openKeyboard, "switched off");
        Assert.AreEqual("Name", label.text);
        input.enabled = true;
        Assert.IsNotNull(input.openKeyboard, "highlighted when switched on");
        Assert.AreEqual("|", label.text);
        Assert.AreEqual(Color.white, label.color, "the active colour");
    }

    // A single-line text wider than the label shows its end at the right edge: each left pivot turns into the right
    // one of its row, at the initial x plus the line width. Once the text fits again, or the field is let go, the
    // label goes back to its pivot and x. A label that shrinks to fit shows all of it.
    [Test]
    public void AnOverlongLineTurnsEachLeftPivotRight()
    {
        var cases = new[] {
            new { pivot = UIWidget.PivotPoint.PinLeft, turned = UIWidget.PivotPoint.PinRight },
            new { pivot = UIWidget.PivotPoint.PinTopLeft, turned = UIWidget.PivotPoint.PinTopRight },
            new { pivot = UIWidget.PivotPoint.PinBottomLeft, turned = UIWidget.PivotPoint.PinBottomRight },
        };
        foreach (var one in cases)
        {
            string why = one.pivot.ToString();
            var top = new GameObject("Top");
            top.transform.parent = stage.root.transform;
            UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, Vector2.zero, "");
            // Four letters take 20 of the 22 units: the text's end is not at the line's.
            label.maxLineWidth = 22;
            label.maxLineCount = 1;
            label.pivot = one.pivot;
            label.transform.localPosition = new Vector3(-30, 0, 0);
            UITextInput input = top.AddComponent<UITextInput>();
            input.caretText = "";
            input.AppendTyped("ABCDEFG");
            Assert.AreEqual("DEFG", label.text, why);
            Assert.AreEqual(one.turned, label.pivot, why);
            Assert.AreEqual(-8f, label.transform.localPosition.x, why);
            input.AppendTyped("\b\b\b\b");
            Assert.AreEqual("ABC", label.text, why);
            Assert.AreEqual(one.pivot, label.pivot, why);
            Assert.AreEqual(-30f, label.transform.localPosition.x, why);

            input.selected = true;
            input.AppendTyped("DEFG");
            Assert.AreEqual(one.turned, label.pivot, why);
            input.selected = false;
            Assert.AreEqual(one.pivot, label.pivot, why + " let go");
            Assert.AreEqual(-30f, label.transform.localPosition.x, why + " let go");
            Object.DestroyImmediate(top);
        }

        var shrinking = new GameObject("Shrinking");
        UITextWidget shrunk = TestFonts.AddLabel(TestFonts.MakeBlockFont(), shrinking.transform, Vector2.zero, "");
        shrunk.maxLineWidth = 20;
        shrunk.maxLineCount = 1;
        shrunk.shrinkToFit = true;
        UITextInput shrinkingInput = shrinking.AddComponent<UITextInput>();
        shrinkingInput.AppendTyped("ABCDEFG");
        Assert.AreEqual("ABCDEFG", shrunk.text, "all of it, to be shrunk");
        Assert.AreEqual(UIWidget.PivotPoint.PinTopLeft, shrunk.pivot);
    }

    // A saved field starts from the preferences and saves what is submitted.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ASavedFieldKeepsItsTextInThePreferences()
    {
        string folder = System.IO.Path.Combine(System.IO.Path.GetTempPath(), "input-prefs-" + System.Guid.NewGuid().ToString("N"));
        System.IO.Directory.CreateDirectory(folder);
        Device.OpenPreferences(System.IO.Path.Combine(folder, "preferences.txt"));
        PlayerPrefs.SetString("Player name", "Ada");
        var top = new GameObject("Top");
        top.transform.parent = stage.root.transform;
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, new Vector2(-30, 0), "Name");
        top.SetActive(false);
        UISavedTextInput input = top.AddComponent<UISavedTextInput>();
        input.playerPrefsField = "Player name";
        top.SetActive(true);
        yield return null;
        Assert.AreEqual("Ada", input.text);
        Assert.AreEqual("Ada", label.text);
        input.selected = true;
        Device.Type("m");
        yield return null;
        Device.PressKey(Device.Return);
        yield return null;
        Assert.AreEqual("Adam", PlayerPrefs.GetString("Player name"));
        input.text = "Eve";
        Assert.AreEqual("Eve", PlayerPrefs.GetString("Player name"), "a text set is saved too");
        new GameObject("Unkeyed").AddComponent<UISavedTextInput>().text = "Zed";
        Assert.IsFalse(PlayerPrefs.HasKey(""), "a field without a key saves nothing");
        Device.ClosePreferences();
        System.IO.Directory.Delete(folder, true);
    }
}
}
