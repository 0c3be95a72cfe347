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
        UITextInput input = field.AddComponent<UITextInput>();
        input.activeColor = Color.white;
        return input;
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
        TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, new Vector2(-30, 20), "").maxLineCount = 1;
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
        Assert.IsEmpty(receiver.submitted, "Return is no confirm key");
        events.confirmKeyB = KeyCode.Return;
        input.AppendTyped("\r");
        CollectionAssert.AreEqual(new[] { "AB" }, receiver.submitted);
        Assert.IsEmpty(own.submitted, "the receiver named, not the field's own object");
        Assert.AreSame(input, during);
        Assert.IsNull(UITextInput.current);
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

    // On a multi-line label Return submits, unless a Control key is held: then it breaks the line.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ReturnWithControlBreaksAMultiLineText()
    {
        var top = new GameObject("Top");
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), top.transform, Vector2.zero, "");
        label.maxLineCount = 0;
        UITextInput input = top.AddComponent<UITextInput>();
        var listener = top.AddComponent<InputListener>();
        input.AppendTyped("AB");
        Device.SetKey((int)KeyCode.LeftControl, true);
        yield return null;
        input.AppendTyped("\rC");
        Assert.AreEqual("AB\nC", input.text);
        Assert.IsEmpty(listener.submitted);
        Device.SetKey((int)KeyCode.LeftControl, false);
        yield return null;
        input.AppendTyped("\r");
        CollectionAssert.AreEqual(new[] { "AB\nC" }, listener.submitted);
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
        Device.ClosePreferences();
        System.IO.Directory.Delete(folder, true);
    }
}
}
