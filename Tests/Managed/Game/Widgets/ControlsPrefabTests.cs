using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The controls written as content (Resources/Widgets/Controls), cloned and driven only by touches: a radio pair, a
// scroll list with its bar, and a drop-down.
public class ControlsPrefabTests
{
    static readonly Color32 kGreen = new Color32(0, 255, 0, 255);
    static readonly Color32 kGrey = new Color32(127, 127, 127, 255);

    EventStage scene;
    GameObject controls;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        scene.events.touchDragStartDistance = 2f;
        controls = (GameObject)Object.Instantiate(Resources.Load("Widgets/Controls"));
    }

    [TearDown]
    public void Close()
    {
        Object.DestroyImmediate(controls);
        scene.Close();
    }

    T Find<T>(string path) where T : Component
    {
        return controls.transform.Find(path).GetComponent<T>();
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ClonedControlsAnswerTouches()
    {
        UIToggleControl on = Find<UIToggleControl>("Toggles/On");
        UIToggleControl off = Find<UIToggleControl>("Toggles/Off");
        Assert.AreSame(controls.transform.Find("Toggles"), on.radioGroupRoot, "references inside the clone");
        UIMomentumScroller scroller = Find<UIMomentumScroller>("List");
        Assert.AreEqual(new Vector3(0f, 1f, 0f), scroller.dragScale);
        UIScrollBar bar = Find<UIScrollBar>("Bar");
        Assert.AreSame(bar, scroller.verticalBar);
        UIChoiceMenu menu = Find<UIChoiceMenu>("Difficulty");
        CollectionAssert.AreEqual(new[] { "Easy", "Hard" }, menu.choices);
        Assert.IsNotNull(menu.itemFont);
        yield return null;
        yield return new WaitForEndOfFrame();
        scene.stage.Save("controls");
        WidgetStage.AssertColor(kGreen, scene.stage.At(-24f, 26f), "on");
        WidgetStage.AssertColor(kGrey, scene.stage.At(-8f, 26f), "off");
        Assert.AreEqual(32f / 52f, bar.handleFraction, 1e-4f, "the window over the contents widened by the feathers");

        foreach (object frame in ToggleTests.Tap(-8f, 26f))
            yield return frame;
        yield return new WaitForEndOfFrame();
        Assert.IsTrue(off.isOn);
        Assert.IsFalse(on.isOn);
        WidgetStage.AssertColor(kGrey, scene.stage.At(-24f, 26f), "the radio pair swapped");
        WidgetStage.AssertColor(kGreen, scene.stage.At(-8f, 26f), "the radio pair swapped");

        // Pull the list up by 20, past its end (the feather of 2 keeps the last item 2 inside the window's edge); the
        // spring brings it back to the end.
        EventStage.Touch(1, TouchPhase.Began, 0f, -10f);
        yield return null;
        for (float y = -10f; y < 10f; y += 2f)
        {
            EventStage.Move(1, 0f, y, 0f, y + 2f);
            yield return null;
        }
        EventStage.Touch(1, TouchPhase.Ended, 0f, 10f);
        for (int i = 0; i < 40; ++i)
            yield return null;
        Transform list = scroller.transform;
        Assert.AreEqual(-6f + 18f, list.localPosition.y, 0.05f, "the last item at the feather's inner edge");
        Assert.AreEqual(1f, bar.scrollPosition, 0.01f, "the bar at its end");
        yield return new WaitForEndOfFrame();
        scene.stage.Save("controls-scrolled");
        WidgetStage.AssertColor(new Color32(255, 0, 255, 255), scene.stage.At(0f, -18f), "the last item at the bottom");

        foreach (object frame in ToggleTests.Tap(16f, 26f))
            yield return frame;
        Assert.IsTrue(menu.isOpen);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("controls-menu");
        // The menu hangs from the owner's bottom at 22; the second row's top is 17.5 further down, 9.5 high.
        foreach (object frame in ToggleTests.Tap(16f, 22f - 17.5f - 4f))
            yield return frame;
        Assert.AreEqual("Hard", menu.choice);
        Assert.IsFalse(menu.isOpen);
    }
    // The language switch as content: its menu lists the table's languages, and choosing German by touch changes the
    // localized greeting.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AClonedLanguageSwitchChangesTheTexts()
    {
        TestPreferences preferences = TestPreferences.Open();
        Object.DestroyImmediate(controls);
        controls = (GameObject)Object.Instantiate(Resources.Load("Widgets/LanguageSwitch"));
        UIChoiceMenu menu = Find<UIChoiceMenu>("Chooser");
        UITextWidget greeting = Find<UITextWidget>("Greeting");
        yield return null;
        CollectionAssert.AreEqual(new[] { "English", "German" }, menu.choices);
        Assert.AreEqual("English", menu.choice);
        Assert.AreEqual("Hi", greeting.text, "the suffixed key first");

        foreach (object frame in ToggleTests.Tap(0f, 26f))
            yield return frame;
        Assert.IsTrue(menu.isOpen);
        // The second row: from the owner's bottom at 22, 17.5 down to its top, 9.5 high.
        foreach (object frame in ToggleTests.Tap(0f, 22f - 17.5f - 4f))
            yield return frame;
        Assert.AreEqual("German", LanguageTable.instance.currentLanguage);
        Assert.AreEqual("Hallo", greeting.text);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("language-switch");
        Object.DestroyImmediate(controls);
        preferences.Close();
    }
}
}
