using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Hears the choice menu's change message.
public class ChoiceListener : MonoBehaviour
{
    public List<string> chosen = new List<string>();

    void OnChoiceChanged(string choice)
    {
        chosen.Add(choice + (UIChoiceMenu.current != null ? " by " + UIChoiceMenu.current.name : ""));
    }
}

// A drop-down opened, laid out, chosen from and closed by touches and keys. The block font's lines are 8 high; the
// page's frame sprite has a border of 4 on each side.
public class ChoiceMenuTests
{
    EventStage scene;
    UIImageAtlas atlas;
    UIBitmapFont font;
    UIChoiceMenu menu;
    UITextWidget caption;
    ChoiceListener listener;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        atlas = SpritePage.Make();
        font = TestFonts.MakeBlockFont();
        TestQuad owner = scene.AddButton("Owner", new Vector2(0f, 20f), new Vector2(30f, 10f), Color.gray, 1);
        caption = TestFonts.AddLabel(font, owner.transform.parent, new Vector2(-40f, 40f), "");
        // The screen that hears the change is another object than the owner.
        var screen = new GameObject("Screen");
        screen.transform.parent = scene.stage.root.transform;
        listener = screen.AddComponent<ChoiceListener>();
        menu = owner.gameObject.AddComponent<UIChoiceMenu>();
        menu.menuAtlas = atlas;
        menu.itemFont = font;
        menu.backgroundSpriteName = "Frame";
        menu.highlightSpriteName = "Frame";
        menu.captionLabel = caption;
        menu.notifyTarget = screen;
        menu.choices.AddRange(new[] { "Easy", "Hard", "Expert" });
        menu.animated = false;
        menu.placement = UIChoiceMenu.Placement.OpensDown;
    }

    [TearDown]
    public void Close()
    {
        SpritePage.Destroy(atlas);
        TestFonts.Destroy(font);
        scene.Close();
    }

    GameObject menuObject
    {
        get
        {
            Transform found = menu.transform.parent.Find(UIKitLiterals.kChoiceMenuObjectName);
            return found != null ? found.gameObject : null;
        }
    }

    List<UITextWidget> Labels()
    {
        var labels = new List<UITextWidget>(menuObject.GetComponentsInChildren<UITextWidget>());
        return labels;
    }

    // The start reports the first choice once. A tap opens the menu under the owner: rows 8 high with padding 4, the
    // background one border above the first row and 48 high; a tap on the second row chooses it, and the same
    // press, which takes the selection from the owner, closes the menu.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator ATapOpensTheMenuAndATapOnAnItemChoosesIt()
    {
        yield return null;
        CollectionAssert.AreEqual(new[] { "Easy by Owner" }, listener.chosen);
        Assert.AreEqual("Easy", caption.text);
        Assert.IsNull(UIChoiceMenu.current);
        int highest = int.MinValue;
        foreach (UIWidget widget in scene.stage.root.GetComponentsInChildren<UIWidget>())
            highest = Mathf.Max(highest, widget.depth);

        foreach (object frame in ToggleTests.Tap(0f, 20f))
            yield return frame;
        Assert.IsTrue(menu.isOpen);
        Assert.AreEqual(new Vector3(-15f, 15f, 0f), menuObject.transform.localPosition, "hanging from the owner");
        List<UITextWidget> labels = Labels();
        Assert.AreEqual(3, labels.Count);
        float[] rows = { -4f, -16f, -28f };
        for (int i = 0; i < 3; ++i)
            Assert.AreEqual(new Vector3(8f, rows[i], -1f), labels[i].transform.localPosition, labels[i].text);
        UISpriteWidget[] sprites = menuObject.GetComponentsInChildren<UISpriteWidget>();
        Transform background = sprites[0].transform;
        Assert.Greater(sprites[0].depth, highest, "the background above the panel's widgets");
        Assert.AreEqual(new Vector3(0f, 4f, 0f), background.localPosition);
        Assert.AreEqual(48f, background.localScale.y, "44 below the top and the border above it");
        Assert.AreEqual(30f + 2f * (4f + 4f), background.localScale.x, "the widest text, paddings and borders");
        Assert.AreEqual(new Vector3(4f, 0f, 0f), sprites[1].transform.localPosition,
                        "the highlight behind the current choice, one border up and left of it");
        Assert.AreEqual(new Vector3(30f + 2f * 4f, 8f + 2f * 4f, 1f), sprites[1].transform.localScale,
                        "the row, one border wider on each side");
        yield return new WaitForEndOfFrame();
        scene.stage.Save("menu-open");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(-14f, 0f), "the background's border");

        // Right of the text, where only a row as wide as the menu reaches.
        foreach (object frame in ToggleTests.Tap(20f, -7f))
            yield return frame;
        Assert.AreEqual("Hard", menu.choice);
        Assert.AreEqual("Hard", caption.text);
        CollectionAssert.AreEqual(new[] { "Easy by Owner", "Hard by Owner" }, listener.chosen);
        Assert.IsFalse(menu.isOpen, "the selection went to the item");
        yield return null;
        Assert.IsNull(menuObject, "destroyed at once without animation");
    }

    // The arrows move the choice one row, up on the first item and down on the last change nothing, and the
    // highlight of a menu without animation is on the new row at once; Escape closes. While the owner's navigator
    // has the keys back, the menu leaves them. The same choice twice reports once, an absent one nothing.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator KeysMoveTheChoiceWhileOpen()
    {
        menu.gameObject.AddComponent<UIKeyNavigator>();
        yield return null;
        menu.Open();
        UISpriteWidget highlight = menuObject.GetComponentsInChildren<UISpriteWidget>()[1];
        var presses = new[] {
            new { key = KeyCode.UpArrow, choice = "Easy", row = 0f },
            new { key = KeyCode.DownArrow, choice = "Hard", row = -12f },
            new { key = KeyCode.UpArrow, choice = "Easy", row = 0f },
            new { key = KeyCode.DownArrow, choice = "Hard", row = -12f },
            new { key = KeyCode.DownArrow, choice = "Expert", row = -24f },
            new { key = KeyCode.DownArrow, choice = "Expert", row = -24f },
        };
        for (int i = 0; i < presses.Length; ++i)
        {
            menu.SendMessage("OnWidgetKey", presses[i].key);
            Assert.AreEqual(presses[i].choice, menu.choice, "press " + i);
            Assert.AreEqual(new Vector3(4f, presses[i].row, 0f), highlight.transform.localPosition, "press " + i);
        }
        menu.handlesKeys = false;
        menu.SendMessage("OnWidgetKey", KeyCode.UpArrow);
        Assert.AreEqual("Expert", menu.choice, "the navigator's key");
        menu.handlesKeys = true;
        menu.choice = "Expert";
        menu.choice = null;
        CollectionAssert.AreEqual(new[] { "Easy by Owner", "Hard by Owner", "Easy by Owner", "Hard by Owner",
                                          "Expert by Owner" }, listener.chosen);
        Assert.AreEqual("Expert", caption.text, "an absent choice leaves the caption");
        menu.SendMessage("OnWidgetKey", KeyCode.Escape);
        Assert.IsFalse(menu.isOpen);
    }

    // The menu's tints go to its background, highlight and labels; a label scale of 2 makes rows of 16 and labels
    // twice as large; set to open upwards it does so in the upper half too, its corner above the owner by all its
    // rows (the final row y, -68) less the border.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TintsLabelScaleAndAnUpwardMenu()
    {
        menu.labelColor = Color.yellow;
        menu.backgroundTint = Color.blue;
        menu.highlightTint = Color.green;
        menu.labelScale = 2f;
        menu.placement = UIChoiceMenu.Placement.OpensUp;
        yield return null;
        menu.Open();
        List<UITextWidget> labels = Labels();
        UISpriteWidget[] sprites = menuObject.GetComponentsInChildren<UISpriteWidget>();
        Assert.AreEqual(Color.blue, sprites[0].color, "the background");
        Assert.AreEqual(Color.green, sprites[1].color, "the highlight");
        Assert.AreEqual(Color.yellow, labels[0].color, "a label");
        float[] rows = { -4f, -24f, -44f };
        for (int i = 0; i < 3; ++i)
            Assert.AreEqual(rows[i], labels[i].transform.localPosition.y, labels[i].text);
        Assert.AreEqual(16f, labels[0].transform.localScale.y, "twice the font's 8");
        Assert.AreEqual(new Vector3(-15f, 25f + 68f - 4f, 0f), menuObject.transform.localPosition, "above the owner");
    }

    // Choosing an item plays the owner's click sounds, and no other kind, beside the listener.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ChoosingPlaysTheOwnersClickSound()
    {
        var ear = new GameObject("Ear", typeof(Camera));
        ear.AddComponent<AudioListener>();
        UISoundTrigger hover = menu.gameObject.AddComponent<UISoundTrigger>();
        hover.soundClip = AudioClip.Create("Hover", 441, 1, 44100, false, false);
        hover.trigger = UISoundTrigger.Event.HoverOn;
        yield return null;
        menu.Open();
        menu.ItemPressed(Labels()[1].gameObject, true);
        Assert.IsNull(ear.GetComponent<AudioSource>(), "a hover sound is not the choice's");
        UISoundTrigger click = menu.gameObject.AddComponent<UISoundTrigger>();
        click.soundClip = AudioClip.Create("Click", 441, 1, 44100, false, false);
        click.trigger = UISoundTrigger.Event.Click;
        menu.ItemPressed(Labels()[2].gameObject, true);
        Assert.AreEqual("Expert", menu.choice);
        Assert.IsNotNull(ear.GetComponent<AudioSource>(), "the click sound, played beside the listener");
        Object.Destroy(ear);
    }

    // In the lower half of the view Automatic opens upwards: the menu's bottom sits on the owner's top. The entry
    // slides in; a hover on a sliding item leaves the highlight. Animated closing disables the rows at once and
    // removes the menu 0.15 s later.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AnimatedMenusOpenUpwardsInTheLowerHalf()
    {
        menu.transform.localPosition = new Vector3(0f, -20f, 0f);
        UIKitTools.FitTouchCollider(menu.gameObject);
        menu.placement = UIChoiceMenu.Placement.Automatic;
        menu.animated = true;
        yield return null;
        foreach (object frame in ToggleTests.Tap(0f, -20f))
            yield return frame;
        Assert.IsTrue(menu.isOpen);
        // The corner sits at the owner's top (-15) less the final row y (-44) less the border (4).
        Assert.AreEqual(new Vector3(-15f, -15f + 44f - 4f, 0f), menuObject.transform.localPosition);
        List<UITextWidget> labels = Labels();
        Assert.IsTrue(labels[2].GetComponent<UIPositionTween>().enabled, "sliding in");
        UISpriteWidget highlight = menuObject.GetComponentsInChildren<UISpriteWidget>()[1];
        Vector3 before = highlight.transform.localPosition;
        menu.ItemHovered(labels[2].gameObject, true);
        Assert.AreEqual(before, highlight.transform.localPosition);
        for (int i = 0; i < 15; ++i)
            yield return null;
        Assert.AreEqual(new Vector3(8f, -28f, -1f), labels[2].transform.localPosition, "slid in");
        // A hover on a settled item glides the highlight there in a tenth of a second.
        menu.ItemHovered(labels[1].gameObject, true);
        Assert.AreNotEqual(-12f, highlight.transform.localPosition.y, "not there at once");
        yield return null;
        yield return null;
        UIPositionTween glide = highlight.GetComponent<UIPositionTween>();
        Assert.That(glide.progress, Is.InRange(0.05f, 0.95f), "gliding");
        float easedOut = Mathf.Sin(glide.progress * 1.5707964f);
        Assert.AreEqual(Mathf.Lerp(glide.tweenFrom.y, -12f, easedOut), highlight.transform.localPosition.y, 1e-3f,
                        "easing out, ahead of an even glide");
        for (int i = 0; i < 8; ++i)
            yield return null;
        Assert.AreEqual(new Vector3(4f, -12f, 0f), highlight.transform.localPosition, "one border up and left of it");
        yield return new WaitForEndOfFrame();
        scene.stage.Save("menu-up");

        menu.Close(false);
        foreach (Collider box in menuObject.GetComponentsInChildren<Collider>())
            Assert.IsFalse(box.enabled);
        Assert.IsFalse(menu.isOpen);
        GameObject closing = menuObject;
        yield return null;
        yield return null;
        foreach (UIWidget widget in closing.GetComponentsInChildren<UIWidget>())
            Assert.Less(widget.color.a, 0.95f, widget.name + " fades out");
        int frames = Mathf.CeilToInt(0.15f / VeltoEngine.Testing.Play.frameSeconds) + 2;
        for (int i = 0; i < frames; ++i)
            yield return null;
        Assert.IsTrue(closing == null, "gone after the fade");
    }

    // An animated menu starts faded out, its rows gathered at the owner's edge (its top opening down, the menu's
    // bottom opening up) and its background one row high (8, and a border of 4 above and below) growing from that
    // edge; 0.15 s later everything is in place. Rows as in the first test: -4, -16, -28, the last row's bottom -36.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator AnimatedEntriesGrowFromTheOwnersEdge()
    {
        menu.animated = true;
        yield return null;
        var cases = new[] {
            new { placement = UIChoiceMenu.Placement.OpensDown, rowsFrom = 0f, backgroundFrom = 4f },
            new { placement = UIChoiceMenu.Placement.OpensUp, rowsFrom = -36f, backgroundFrom = 4f - 48f + 16f },
        };
        foreach (var c in cases)
        {
            menu.placement = c.placement;
            menu.Open();
            GameObject opened = menuObject;
            List<UITextWidget> labels = Labels();
            UISpriteWidget[] sprites = opened.GetComponentsInChildren<UISpriteWidget>();
            Transform background = sprites[0].transform;
            foreach (UIWidget widget in opened.GetComponentsInChildren<UIWidget>())
                Assert.AreEqual(0f, widget.color.a, c.placement + " " + widget.name + " fades in");
            foreach (UITextWidget label in labels)
                Assert.AreEqual(new Vector3(8f, c.rowsFrom, -1f), label.transform.localPosition, label.text);
            Assert.AreEqual(c.rowsFrom, sprites[1].transform.localPosition.y, c.placement + " the highlight");
            Assert.AreEqual(16f, background.localScale.y, c.placement + " one row high");
            Assert.AreEqual(c.backgroundFrom, background.localPosition.y, c.placement + " the background's top");

            int frames = Mathf.CeilToInt(0.15f / VeltoEngine.Testing.Play.frameSeconds) + 2;
            for (int i = 0; i < frames; ++i)
                yield return null;
            float[] rows = { -4f, -16f, -28f };
            for (int i = 0; i < 3; ++i)
                Assert.AreEqual(new Vector3(8f, rows[i], -1f), labels[i].transform.localPosition, labels[i].text);
            Assert.AreEqual(new Vector3(0f, 4f, 0f), background.localPosition, c.placement + " in place");
            Assert.AreEqual(48f, background.localScale.y, c.placement + " grown");
            Assert.AreEqual(Color.white, labels[0].color, c.placement + " faded in");
            menu.animated = false;
            menu.Close(false);
            menu.animated = true;
            yield return null;
        }
    }

    // A stored choice is reported again at the start. A menu of texts narrower than its owner is as wide as the
    // owner, its highlight one border wider on each side; while open it has the keys of the owner's navigator, and a
    // second click closes it and gives them back.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AShortMenuIsAsWideAsItsOwnerAndHasTheKeysWhileOpen()
    {
        UIKeyNavigator navigator = menu.gameObject.AddComponent<UIKeyNavigator>();
        menu.choices.Clear();
        menu.choices.AddRange(new[] { "A", "B" });
        menu.choice = "B";
        listener.chosen.Clear();
        caption.text = "";
        yield return null;
        CollectionAssert.AreEqual(new[] { "B by Owner" }, listener.chosen, "the stored choice, reported at the start");
        Assert.AreEqual("B", caption.text);

        menu.SendMessage("OnWidgetClick", SendMessageOptions.DontRequireReceiver);
        Assert.IsTrue(menu.isOpen);
        Assert.IsFalse(navigator.enabled, "the menu has the keys");
        UISpriteWidget[] sprites = menuObject.GetComponentsInChildren<UISpriteWidget>();
        // Two rows 8 high below a padding of 4 each, and a border above and below: 36.
        Assert.AreEqual(new Vector3(30f, 36f, 1f), sprites[0].transform.localScale, "the owner's width");
        Assert.AreEqual(new Vector3(30f - 2f * (4f + 4f) + 2f * 4f, 16f, 1f), sprites[1].transform.localScale);
        menu.SendMessage("OnWidgetClick", SendMessageOptions.DontRequireReceiver);
        Assert.IsFalse(menu.isOpen, "a click on the open menu closes it");
        Assert.IsTrue(navigator.enabled, "the keys go back to the navigator");
    }

    // A paused game (time scale 0) still removes a closed menu once its fade is over: the fade and the removal run on
    // real time.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator AClosedMenuGoesAtTimeScaleZero()
    {
        menu.animated = true;
        yield return null;
        Time.timeScale = 0f;
        try
        {
            menu.Open();
            Assert.IsTrue(menu.isOpen);
            GameObject closing = menuObject;
            menu.Close(false);
            int frames = Mathf.CeilToInt(0.15f / VeltoEngine.Testing.Play.frameSeconds) + 2;
            for (int i = 0; i < frames; ++i)
                yield return null;
            Assert.IsTrue(closing == null, "gone after the fade");
        }
        finally
        {
            Time.timeScale = 1f;
        }
    }

    // Without an atlas, a font or a choice a click does not open and builds nothing; a font of no size opens without
    // rows to touch instead of NaN boxes; a highlight sprite the atlas lacks leaves an open menu without items.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator MenusThatCannotBeBuilt()
    {
        yield return null;
        List<string> texts = menu.choices;
        foreach (string missing in new[] { "atlas", "font", "choices" })
        {
            menu.menuAtlas = missing == "atlas" ? null : atlas;
            menu.itemFont = missing == "font" ? null : font;
            menu.choices = missing == "choices" ? new List<string>() : texts;
            menu.SendMessage("OnWidgetClick", SendMessageOptions.DontRequireReceiver);
            Assert.IsFalse(menu.isOpen, "without " + missing);
            Assert.IsNull(menuObject, "nothing built without " + missing);
        }

        menu.menuAtlas = atlas;
        menu.itemFont = font;
        menu.choices = texts;
        menu.highlightSpriteName = "Missing";
        menu.Open();
        Assert.IsTrue(menu.isOpen);
        Assert.AreEqual(0, Labels().Count);
        menu.Close(false);

        menu.highlightSpriteName = "Solid";
        font.fontData.charSize = 0;
        menu.Open();
        Assert.AreEqual(3, Labels().Count);
        foreach (UITextWidget label in Labels())
            Assert.IsNull(label.GetComponent<Collider>());
        Vector3 scale = menuObject.GetComponentsInChildren<UISpriteWidget>()[0].transform.localScale;
        Assert.IsFalse(float.IsNaN(scale.x) || float.IsNaN(scale.y));
    }
}
}
