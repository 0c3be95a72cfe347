using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Overlays
{
// The message and busy overlays as screens, the server client and the dialog use them: which one is on top, what
// they show and cover, and the busy overlay's lock.
public class OverlayTests
{
    static readonly Vector3 kRest = new Vector3(0, 2000, 0);

    GameObject button;
    GameObject link;

    [SetUp]
    public void SetUp()
    {
        button = new GameObject("Button");
        link = new GameObject("Link");
    }

    [TearDown]
    public void TearDown()
    {
        foreach (ScreenBase each in Object.FindObjectsOfType(typeof(ScreenBase)))
            Object.DestroyImmediate(each.gameObject);
        foreach (BusyOverlay each in Object.FindObjectsOfType(typeof(BusyOverlay)))
            Object.DestroyImmediate(each.gameObject);
        Object.DestroyImmediate(button);
        Object.DestroyImmediate(link);
    }

    public static T Make<T>(string name) where T : Component
    {
        var parked = new GameObject(name);
        parked.transform.localPosition = kRest;
        return parked.AddComponent<T>();
    }

    public static UITextWidget AddLabel(Component overlay)
    {
        var label = new GameObject("Label");
        label.transform.parent = overlay.transform;
        return label.AddComponent<UITextWidget>();
    }

    ScreenBase MakeMessage(string name)
    {
        ScreenBase overlay = Make<ScreenBase>(name);
        overlay.messageLabel = AddLabel(overlay);
        overlay.coverObject = button;
        overlay.coverObjects = new[] { link, null };
        return overlay;
    }

    BusyOverlay MakeBusy()
    {
        BusyOverlay overlay = Make<BusyOverlay>("Busy");
        overlay.textLabel = AddLabel(overlay);
        overlay.coverObject = button;
        return overlay;
    }

    [Test]
    public void TheLastRegisteredMessageOverlayIsOnTopUntilItGoes()
    {
        Assert.IsNull(ScreenBase.GetTop());
        Assert.IsFalse(ScreenBase.IsTopShown());
        ScreenBase.ShowMessage("nobody hears this");

        ScreenBase first = MakeMessage("First");
        ScreenBase second = MakeMessage("Second");
        Assert.AreSame(second, ScreenBase.GetTop());
        ScreenBase.Register(second);
        second.RemoveSelf();
        Assert.AreSame(first, ScreenBase.GetTop(), "registered once");
        second.AddSelf();
        ScreenBase.ShowMessage("Saved the song", "Done");
        Assert.IsTrue(second.IsShown());
        Assert.IsFalse(first.IsShown());

        Object.DestroyImmediate(second.gameObject);
        Assert.AreSame(first, ScreenBase.GetTop());
        second = MakeMessage("Disabled");
        second.gameObject.SetActive(false);
        Assert.AreSame(first, ScreenBase.GetTop(), "a disabled overlay leaves the registry");
        second.gameObject.SetActive(true);
        Assert.AreSame(second, ScreenBase.GetTop());
        Assert.AreEqual(kRest, second.restPosition, "the rest position is taken once");

        // One registered by hand while disabled leaves when it is destroyed.
        ScreenBase third = MakeMessage("Third");
        third.gameObject.SetActive(false);
        ScreenBase.Register(third);
        Object.DestroyImmediate(third.gameObject);
        Assert.AreSame(second, ScreenBase.GetTop());
    }

    [Test]
    public void AMessageShowsItsTitleWithoutOrdinarySpacesCoversAndDropsTheBusyOverlay()
    {
        ScreenBase message = MakeMessage("Message");
        BusyOverlay busy = MakeBusy();
        BusyOverlay.Show(true);
        Assert.IsTrue(BusyOverlay.IsShown());

        ScreenBase.ShowMessage("");
        ScreenBase.ShowMessage(null, "Title");
        Assert.IsFalse(message.IsShown(), "an empty message shows nothing");
        Assert.IsTrue(BusyOverlay.IsShown(), "and leaves the busy overlay up");

        ScreenBase.ShowMessage("Try again later\\nplease", "No server");
        Assert.IsTrue(ScreenBase.IsTopShown());
        Assert.AreEqual(new Vector3(0, 0, -10), message.transform.localPosition);
        Assert.IsFalse(BusyOverlay.IsShown(), "even a locked busy overlay is dropped");
        Assert.IsFalse(busy.locked);
        Assert.AreEqual(OverlayTexts.TitleOpening + "No\u00A0server\nTry\u00A0again\u00A0later\nplease",
                        message.messageLabel.text);
        StringAssert.DoesNotContain(" ", message.messageLabel.text);
        Assert.IsFalse(button.activeSelf);
        Assert.IsFalse(link.activeSelf);

        ScreenBase.ShowMessage("No title");
        StringAssert.Contains(message.defaultTitle, message.messageLabel.text);
        message.Show("Plain", "");
        StringAssert.Contains(message.fallbackTitle, message.messageLabel.text);

        ScreenBase.HideTop();
        Assert.AreEqual(kRest, message.transform.localPosition);
        Assert.IsFalse(ScreenBase.IsTopShown());
        Assert.IsTrue(button.activeSelf);
        Assert.IsTrue(link.activeSelf);

        message.transform.localPosition = new Vector3(0, 0, -9);
        Assert.IsFalse(message.IsShown(), "shown only exactly at its place");
        message.gameObject.SetActive(false);
        message.gameObject.SetActive(true);
        message.transform.parent = button.transform;
        button.SetActive(false);
        message.Show("Not while inactive", "Title");
        Assert.AreNotEqual(message.shownPosition, message.transform.localPosition);
        button.SetActive(true);
    }

    [Test]
    public void ALockedBusyOverlayStaysUpUntilAForcedHide()
    {
        Assert.IsFalse(BusyOverlay.IsShown());
        Assert.IsFalse(BusyOverlay.IsTextShown());
        BusyOverlay.Show(false);
        BusyOverlay.Hide(true);

        BusyOverlay busy = MakeBusy();
        busy.frameWidget = AddLabel(busy);
        busy.frameWidget.gameObject.SetActive(false);
        BusyOverlay.ShowText("Loading the song list", true);
        Assert.IsTrue(BusyOverlay.IsShown());
        Assert.IsTrue(BusyOverlay.IsTextShown());
        Assert.IsTrue(busy.frameWidget.gameObject.activeSelf, "the text comes in its frame");
        Assert.AreEqual("Loading\u00A0the\u00A0song\u00A0list", busy.textLabel.text);
        Assert.IsFalse(button.activeSelf);

        BusyOverlay.Hide(false);
        Assert.IsTrue(BusyOverlay.IsShown(), "an unforced hide leaves a locked overlay");
        BusyOverlay.Show(false);
        Assert.IsTrue(busy.locked, "an unlocked show neither unlocks it");
        BusyOverlay.Hide(true);
        Assert.IsFalse(BusyOverlay.IsShown());
        Assert.IsFalse(busy.locked);
        Assert.IsFalse(BusyOverlay.IsTextShown());
        Assert.IsTrue(button.activeSelf);
        Assert.IsFalse(busy.frameWidget.gameObject.activeSelf, "and goes with it");

        // With a message up the covered objects stay hidden when the busy overlay goes.
        ScreenBase message = MakeMessage("Message");
        BusyOverlay.Show(false);
        message.transform.localPosition = message.shownPosition;
        BusyOverlay.Hide(false);
        Assert.IsFalse(BusyOverlay.IsShown());
        Assert.IsFalse(button.activeSelf);
        ScreenBase.HideTop();
        Assert.IsTrue(button.activeSelf);
    }

    // A busy overlay that its scene starts in the shown place is put away as it comes to life, lock, text and all.
    [Test]
    public void ABusyOverlayThatStartsShownIsPutAway()
    {
        var parked = new GameObject("Busy");
        parked.SetActive(false);
        parked.transform.localPosition = kRest;
        BusyOverlay busy = parked.AddComponent<BusyOverlay>();
        busy.textLabel = AddLabel(busy);
        busy.coverObject = button;
        busy.shownPosition = kRest;
        busy.locked = true;
        button.SetActive(false);
        parked.SetActive(true);
        Assert.IsFalse(busy.locked, "a forced hide");
        Assert.IsFalse(BusyOverlay.IsTextShown());
        Assert.IsTrue(button.activeSelf, "what it covered is back");
    }

    // The busy overlay takes every object it covers away and gives it back, shows no text left over from a show
    // before, comes back to its place, and keeps its registry as the message overlay does.
    [Test]
    public void TheBusyOverlayCoversEachObjectAndKeepsItsRegistry()
    {
        BusyOverlay first = MakeBusy();
        first.coverObjects = new[] { link, null };
        first.textLabel.text = "Left over";
        BusyOverlay.ShowText("", false);
        Assert.AreEqual(new Vector3(0, 0, -10), first.transform.localPosition);
        Assert.AreEqual("", first.textLabel.text);
        Assert.IsFalse(button.activeSelf);
        Assert.IsFalse(link.activeSelf);
        BusyOverlay.Hide(false);
        Assert.AreEqual(kRest, first.transform.localPosition);
        Assert.IsTrue(button.activeSelf);
        Assert.IsTrue(link.activeSelf);

        BusyOverlay second = MakeBusy();
        second.gameObject.SetActive(false);
        Assert.AreSame(first, BusyOverlay.GetTop(), "a disabled overlay leaves the registry");
        BusyOverlay.Register(second);
        Assert.AreSame(second, BusyOverlay.GetTop());
        Object.DestroyImmediate(second.gameObject);
        Assert.AreSame(first, BusyOverlay.GetTop(), "and a destroyed one");
    }

    // The text's frame comes and goes with the text; an overlay that is not up leaves the covered objects as they
    // are when asked to hide; the later busy overlay is the top; an inactive one shows nothing.
    [Test]
    public void TheBusyOverlaysFrameTopAndHidesThatFindNothingToHide()
    {
        BusyOverlay busy = MakeBusy();
        busy.frameWidget = AddLabel(busy);
        busy.frameWidget.gameObject.SetActive(false);
        BusyOverlay.ShowText("Saving", false);
        Assert.IsTrue(busy.frameWidget.gameObject.activeSelf, "the frame with the text");
        BusyOverlay.Hide(false);
        Assert.IsFalse(busy.frameWidget.gameObject.activeSelf, "and gone with it");

        // The screen itself has put the button away: a hide of an overlay that is not up does not bring it back.
        button.SetActive(false);
        BusyOverlay.Hide(true);
        Assert.IsFalse(button.activeSelf);
        button.SetActive(true);

        BusyOverlay later = MakeBusy();
        Assert.AreSame(later, BusyOverlay.GetTop());
        BusyOverlay.Show(false);
        Assert.IsTrue(later.transform.localPosition == later.shownPosition);
        Assert.IsFalse(busy.transform.localPosition == busy.shownPosition);
        BusyOverlay.Hide(true);

        var parent = new GameObject("Parent");
        later.transform.parent = parent.transform;
        parent.SetActive(false);
        BusyOverlay.Register(later);
        later.ShowNow(false);
        Assert.IsFalse(later.transform.localPosition == later.shownPosition, "not while inactive");
        Assert.IsTrue(button.activeSelf);
        Object.DestroyImmediate(parent);
    }

    // A text wider than its label breaks between its words, and one taller than the label's lines makes the label
    // smaller: every word is shown, whole, and a short text comes back at the label's own size. The message dialog's
    // text; the busy overlay's tip, the server's text; and a message with a name the label's font lacks letters for,
    // which puts it in the fallback, whose letters are wider here, so that it is broken and fitted by its measure.
    [TestCase("message")]
    [TestCase("tip")]
    [TestCase("fallback")]
    public void ALongTextIsBrokenBetweenItsWordsAndFittedWhole(string kind)
    {
        UIBitmapFont font = Game.Tests.Widgets.TestFonts.MakeBlockFont();
        UIBitmapFont wide = Game.Tests.Widgets.TestFonts.MakeBlockFont();
        try
        {
            UITextWidget label;
            System.Action<string> show;
            string text = "Your player could not be saved on this device Make room and try again";
            string title = "Oops ";
            if (kind == "tip")
            {
                label = MakeBusy().textLabel;
                show = tip => BusyOverlay.ShowText(tip, false);
                text = "Tap notes as they cross the line and hold the long ones until their tails have passed";
                title = "";
                label.maxLineCount = 3;
            }
            else
            {
                label = MakeMessage("Message").messageLabel;
                show = message => ScreenBase.ShowMessage(message, title.Trim());
                label.maxLineCount = 6;
            }
            if (kind == "fallback")
            {
                for (char c = 'A'; c <= 'z'; ++c)
                {
                    BMGlyph letter = wide.fontData.GetGlyph(c);
                    if (letter != null)
                        letter.advance = 8;
                }
                BMGlyph zhe = wide.fontData.GetGlyph('\u0416', true);
                zhe.x = 1;
                zhe.y = 1;
                zhe.width = 4;
                zhe.height = 6;
                zhe.advance = 8;
                // The dialog's spaces are no-break ones, which both fonts hold, as the menu font and its fallback do.
                font.fontData.GetGlyph('\u00A0', true).advance = Game.Tests.Widgets.TestFonts.kSpaceAdvance;
                wide.fontData.GetGlyph('\u00A0', true).advance = Game.Tests.Widgets.TestFonts.kSpaceAdvance;
                font.fallback = wide;
                text = "The player \u0416ana was taken over to another device and is no longer here";
                title = "Notice ";
            }
            label.font = font;
            label.transform.localScale = new Vector3(8, 8, 1);
            label.maxLineWidth = 60;
            int lines = label.maxLineCount;

            show(text);
            Assert.AreSame(kind == "fallback" ? wide : font, label.printFont);
            string shown = label.processedText;
            StringAssert.Contains("\n", shown.Substring(shown.IndexOf('\n') + 1), "wrapped");
            string[] words = shown.Split(new[] { ' ', '\n', '\u00A0' }, System.StringSplitOptions.RemoveEmptyEntries);
            CollectionAssert.AreEqual((title + text).Split(' '), words);
            Assert.LessOrEqual(shown.Split('\n').Length, label.maxLineCount);
            Assert.Less(label.transform.localScale.x, 8f, "smaller, to hold it all");
            if (kind != "tip")
                StringAssert.DoesNotContain(" ", label.text, "the lines are broken before the spaces become no-break ones");

            show("Make room");
            Assert.AreEqual(8f, label.transform.localScale.x, "a short text at the label's own size");
            Assert.AreEqual(lines, label.maxLineCount);
            BusyOverlay.Hide(true);
        }
        finally
        {
            Game.Tests.Widgets.TestFonts.Destroy(wide);
            Game.Tests.Widgets.TestFonts.Destroy(font);
        }
    }

    // A show without a text that lasts shows the waiting sign, its dots counting on, and no text of its own; a text
    // asked for goes without a sign, and a hide takes the sign away with the overlay.
    [PlayTest(MaxFrames = 200000)]
    public IEnumerator AShowWithoutATextThatLastsShowsTheWaitingSign()
    {
        BusyOverlay busy = MakeBusy();
        busy.waitSign = new GameObject("Sign");
        busy.waitSign.transform.parent = busy.transform;
        UITextWidget sign = AddLabel(busy.waitSign.transform);
        busy.waitSign.SetActive(false);
        busy.signDelay = 0.2f;
        BusyOverlay.Show(false);
        Assert.IsFalse(BusyOverlay.IsSignShown(), "no sign at once");
        float start = Time.realtimeSinceStartup;
        while (!BusyOverlay.IsSignShown() && Time.realtimeSinceStartup - start < 30f)
            yield return null;
        Assert.IsTrue(BusyOverlay.IsSignShown(), "the sign once the wait lasts");
        Assert.GreaterOrEqual(Time.realtimeSinceStartup - start, 0.15f, "not before its delay");
        StringAssert.DoesNotContain(BusyOverlay.WaitingKey, busy.textLabel.text ?? string.Empty,
                                    "the sign is no text of the show");
        string first = sign.text;
        StringAssert.StartsWith(BusyOverlay.WaitingKey, first);
        while (sign.text == first && Time.realtimeSinceStartup - start < 30f)
            yield return null;
        Assert.AreEqual(first + ".", sign.text, "a dot more");

        BusyOverlay.Hide(false);
        Assert.IsFalse(BusyOverlay.IsSignShown(), "gone with the overlay");
        BusyOverlay.ShowText("Loading the song list", true);
        start = Time.realtimeSinceStartup;
        while (Time.realtimeSinceStartup - start < 0.5f)
            yield return null;
        Assert.IsFalse(BusyOverlay.IsSignShown(), "a text asked for goes without a sign");
        Assert.AreEqual("Loading\u00A0the\u00A0song\u00A0list", busy.textLabel.text);
        BusyOverlay.Hide(true);
    }

    [PlayTest(MaxFrames = 200000)]
    public IEnumerator ARequestAskingForTheIndicatorShowsTheBusyOverlayUntilItsCallback()
    {
        Server.GameData.Open();
        try
        {
            MakeBusy();
            bool? shownInCallback = null;
            Server.GameData.Serve("api/songs", "[{\"name\":\"Fresh\",\"songId\":1}]");
            APIClient.Instance.Request19(reply => shownInCallback = BusyOverlay.IsShown(), false, true);
            Assert.IsTrue(BusyOverlay.IsShown(), "shown as the request starts");
            while (shownInCallback == null)
                yield return null;
            Assert.IsFalse(shownInCallback.Value, "hidden before the callback");

            // A cached reply shows and hides the overlay within the call.
            shownInCallback = null;
            APIClient.Instance.Request19(reply => shownInCallback = BusyOverlay.IsShown(), true, true);
            Assert.IsFalse(shownInCallback.Value);
            Assert.IsFalse(BusyOverlay.IsShown());

            // A screen's locked overlay outlives the requests under it.
            BusyOverlay.Show(true);
            shownInCallback = null;
            APIClient.Instance.Request19(reply => shownInCallback = BusyOverlay.IsShown(), false, true);
            while (shownInCallback == null)
                yield return null;
            Assert.IsTrue(shownInCallback.Value);
            BusyOverlay.Hide(true);
        }
        finally
        {
            Server.GameData.Close();
        }
    }
}
}
