using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;
using VeltoEngine;

namespace Game.Tests.Screens
{
// The small behaviours that the menu scenes put on their panels.
public class PanelBehaviourTests : ScreenTest
{
    [TearDown]
    public void TearDown()
    {
        foreach (GameObject each in Object.FindObjectsOfType(typeof(GameObject)))
        {
            if (each != null && each.transform.parent == null && each.name.StartsWith("Panel"))
                Object.DestroyImmediate(each);
        }
    }

    static GameObject Make(string name)
    {
        return new GameObject("Panel" + name);
    }

    static UITextWidget Label(GameObject parent, string name)
    {
        var label = new GameObject(name).AddComponent<UITextWidget>();
        label.transform.parent = parent.transform;
        return label;
    }

    [Test]
    public void TheLampRowLightsUpToItsLevelAndIgnoresLevelsPastIt()
    {
        GameObject row = Make("Lamps");
        var lamps = row.AddComponent<IndicatorLampRow>();
        lamps.lamps = new IndicatorLamp[5];
        for (int i = 0; i < 5; ++i)
        {
            var lamp = new GameObject("Lamp" + i);
            lamp.transform.parent = row.transform;
            lamps.lamps[i] = new IndicatorLamp { lampObject = lamp };
        }
        System.Func<string> lit = () => {
            string shown = "";
            foreach (IndicatorLamp lamp in lamps.lamps)
                shown += lamp.IsOn ? "o" : "-";
            return shown;
        };
        Assert.AreEqual("ooooo", lit(), "lamp objects start shown");
        row.SendMessage("Start", null, SendMessageOptions.RequireReceiver);
        Assert.AreEqual("-----", lit(), "all off when it starts");
        lamps.SetLevel(0);
        Assert.AreEqual("o----", lit());
        lamps.SetLevel(3);
        Assert.AreEqual("oooo-", lit());
        Assert.AreEqual(3, lamps.Level);
        lamps.SetLevel(5);
        Assert.AreEqual("oooo-", lit(), "a level past the row changes nothing");
        lamps.AllOff();
        Assert.AreEqual("-----", lit());
        Assert.AreEqual(-1, lamps.Level);
        lamps.Level = 2;
        Assert.AreEqual(2, lamps.level, "the level is writable");
    }

    [Test]
    public void TheStretcherGrowsDownwardsOnceAndComesBackExactly()
    {
        GameObject area = Make("Area");
        area.transform.localScale = new Vector3(1f, 960f, 1f);
        area.transform.localPosition = new Vector3(5f, 20f, 1f);
        GameObject companion = Make("Companion");
        companion.transform.localPosition = new Vector3(0f, 100f, 0f);
        var stretcher = area.AddComponent<VerticalStretcher>();
        stretcher.extra = new Vector3(0f, 176f, 0f);
        stretcher.companion = companion.transform;

        stretcher.Apply(true);
        stretcher.Apply(true);
        Assert.AreEqual(1136f, area.transform.localScale.y);
        Assert.AreEqual(20f - 88f, area.transform.localPosition.y);
        Assert.AreEqual(100f - 88f, companion.transform.localPosition.y);
        stretcher.Apply(false);
        stretcher.Apply(false);
        Assert.AreEqual(new Vector3(1f, 960f, 1f), area.transform.localScale);
        Assert.AreEqual(new Vector3(5f, 20f, 1f), area.transform.localPosition);
        Assert.AreEqual(100f, companion.transform.localPosition.y);
    }

    [Test]
    public void TheSwitcherShowsOneItemAndIgnoresAnIndexPastThem()
    {
        GameObject root = Make("Switcher");
        var switcher = root.AddComponent<OneOfSwitcher>();
        switcher.items = new Component[3];
        for (int i = 0; i < 3; ++i)
        {
            var item = new GameObject("Item" + i);
            item.transform.parent = root.transform;
            switcher.items[i] = item.transform;
        }
        switcher.defaultIndex = 2;
        root.SendMessage("Start", null, SendMessageOptions.RequireReceiver);
        Assert.AreEqual(new[] { false, false, true }, ShownItems(switcher), "the default item when it starts");
        switcher.Show(1);
        Assert.IsFalse(switcher.items[0].gameObject.activeSelf);
        Assert.IsTrue(switcher.items[1].gameObject.activeSelf);
        switcher.Show(3);
        Assert.IsTrue(switcher.items[1].gameObject.activeSelf, "unchanged");
        Assert.IsFalse(switcher.items[2].gameObject.activeSelf);
        switcher.Show(-1);
        Assert.AreEqual(new[] { false, true, false }, ShownItems(switcher), "nor does a negative index");

        // A default past the items leaves every item hidden when it starts.
        switcher.defaultIndex = 3;
        root.SendMessage("Start", null, SendMessageOptions.RequireReceiver);
        Assert.AreEqual(new[] { false, false, false }, ShownItems(switcher));
    }

    static bool[] ShownItems(OneOfSwitcher switcher)
    {
        var shown = new bool[switcher.items.Length];
        for (int i = 0; i < shown.Length; ++i)
            shown[i] = switcher.items[i].gameObject.activeSelf;
        return shown;
    }

    // Five steps name texts 0 to 4 and tell the target the step; a slider of a single step has one position and
    // divides by nothing.
    [TestCase(5, 0.5f, "c")]
    [TestCase(5, 1.0f, "e")]
    [TestCase(5, 0.0f, "a")]
    [TestCase(5, 0.6f, "c")]
    [TestCase(1, 0.0f, "a")]
    [TestCase(0, 1.0f, "b")]
    public void TheSteppedSliderNamesItsStep(int steps, float value, string text)
    {
        GameObject root = Make("Stepped");
        var slider = root.AddComponent<UIValueSlider>();
        slider.stepCount = steps;
        var named = root.AddComponent<SteppedSliderLabel>();
        named.label = Label(root, "Label");
        named.texts = new[] { "a", "b", "c", "d", "e" };
        var heard = Make("Listener").AddComponent<StepRecorder>();
        named.target = heard.gameObject;
        named.OnValueChange(value);
        Assert.AreEqual(text, named.label.text);
        Assert.AreEqual(new[] { text[0] - 'a' }, heard.sliderIndices.ToArray(), "the step told to the target");
        named.SetIndex(1);
        Assert.IsFalse(float.IsNaN(slider.value) || float.IsInfinity(slider.value), "a finite slider value");
    }

    // The slider's own change notice names the step that SetIndex put it on; a label without a target only names it.
    [Test]
    public void SettingTheStepMovesTheSliderWhichNamesIt()
    {
        GameObject root = Make("Stepped");
        var slider = root.AddComponent<UIValueSlider>();
        slider.stepCount = 5;
        slider.messageTarget = root;
        var named = root.AddComponent<SteppedSliderLabel>();
        named.label = Label(root, "Label");
        named.texts = new[] { "a", "b", "c", "d", "e" };
        var heard = Make("Listener").AddComponent<StepRecorder>();
        named.target = heard.gameObject;
        named.SetIndex(3);
        Assert.AreEqual(0.75f, slider.value);
        Assert.AreEqual("d", named.label.text);
        Assert.AreEqual(new[] { 3 }, heard.sliderIndices.ToArray());
        named.target = null;
        named.SetIndex(1);
        Assert.AreEqual(0.25f, slider.value);
        Assert.AreEqual("b", named.label.text);
        named.OnValueChange(0f);
        Assert.AreEqual("a", named.label.text);
    }

    [TestCase(5, 3, 1)]
    [TestCase(6, 3, 2)]
    [TestCase(0, 3, 0)]
    [TestCase(2, 0, 2)]
    public void TheGridCountsWholeRowsOnly(int children, int perLine, int rows)
    {
        GameObject root = Make("Grid");
        var grid = root.AddComponent<GridWithHeight>();
        grid.perLine = perLine;
        grid.cellStepY = 50f;
        for (int i = 0; i < children; ++i)
            new GameObject("Cell" + i).transform.parent = root.transform;
        Assert.AreEqual(rows * 50f, grid.ContentHeight);
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator ThePopupClosesOnlyWhenAllowedAndDestroysWhatItShowed()
    {
        GameObject root = Make("Popup");
        GameObject covered = Make("Covered");
        var popup = root.AddComponent<PopupPanel>();
        popup.hideWhileOpen = new[] { covered };
        GameObject shown = Make("Shown");
        popup.destroyOnClose = shown;
        popup.closeOnTap = true;
        root.SetActive(false);

        popup.Open(false);
        Assert.IsFalse(covered.activeSelf, "hidden while the popup is open");
        popup.Close(false);
        Assert.IsTrue(root.activeSelf, "not closable");
        popup.SendMessage("OnWidgetClick", null);
        Assert.IsTrue(root.activeSelf, "a tap does not close it either");
        popup.Close(true);
        Assert.IsFalse(root.activeSelf);
        Assert.IsTrue(covered.activeSelf);
        yield return null;
        Assert.IsTrue(shown == null, "destroyed with the popup's close");
        popup.Open(true);
        popup.SendMessage("OnWidgetClick", null);
        Assert.IsFalse(root.activeSelf, "a closable popup closes on a tap");

        popup.closeOnTap = false;
        popup.Open(true);
        popup.SendMessage("OnWidgetClick", null);
        Assert.IsTrue(root.activeSelf, "one that does not close on a tap stays");
        popup.Closable = false;
        popup.Close(false);
        Assert.IsTrue(root.activeSelf, "no longer closable");
        popup.Closable = true;
        popup.Close(false);
        Assert.IsFalse(root.activeSelf, "closable again");
    }

    // A popup that starts hidden, even without a parent, is inactive after its first frame; one that does not stays.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator APopupThatStartsHiddenHidesItself()
    {
        var hidden = Make("Hidden").AddComponent<PopupPanel>();
        hidden.startHidden = true;
        var shown = Make("Shown").AddComponent<PopupPanel>();
        yield return null;
        Assert.IsFalse(hidden.gameObject.activeSelf);
        Assert.IsTrue(shown.gameObject.activeSelf);
    }

    // A popup takes its parent's layer when it starts, so that the camera of the screen it opens over draws it; a
    // mover goes to its target and back to where it started.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator APopupTakesItsParentsLayerAndAMoverComesBackToItsStart()
    {
        GameObject parent = Make("Screen");
        parent.layer = 9;
        GameObject root = Make("Popup");
        root.transform.parent = parent.transform;
        root.AddComponent<PopupPanel>();
        GameObject moved = Make("Moved");
        moved.transform.localPosition = new Vector3(1f, 2f, 3f);
        var mover = moved.AddComponent<TwoPositionMover>();
        mover.targetPosition = new Vector3(5f, 6f, 7f);
        yield return null;
        Assert.AreEqual(9, root.layer, "the parent's layer");
        mover.MoveToTarget();
        Assert.AreEqual(new Vector3(5f, 6f, 7f), moved.transform.localPosition);
        mover.Restore();
        Assert.AreEqual(new Vector3(1f, 2f, 3f), moved.transform.localPosition, "back where it started");
    }

    [Test]
    public void TheTwoStateSwitchShowsOneLookAndFollowsWithItsBehaviour()
    {
        GameObject root = Make("Switch");
        var switcher = root.AddComponent<TwoStateSwitch>();
        var tint = root.AddComponent<UIPointerTint>();
        switcher.onObject = Label(root, "On");
        switcher.offObject = Label(root, "Off");
        switcher.linkedBehaviour = tint;
        foreach (bool initial in new[] { false, true })
        {
            switcher.initialState = initial;
            root.SendMessage("Start", null, SendMessageOptions.RequireReceiver);
            Assert.AreEqual(initial, switcher.onObject.gameObject.activeSelf, "its initial state when it starts");
            Assert.AreEqual(initial, tint.enabled);
        }
        switcher.Set(false);
        Assert.IsFalse(switcher.onObject.gameObject.activeSelf);
        Assert.IsTrue(switcher.offObject.gameObject.activeSelf);
        Assert.IsFalse(tint.enabled);
        Assert.AreSame(switcher.offObject.gameObject, tint.tintTarget);
        switcher.Set(true);
        Assert.IsTrue(tint.enabled);
        Assert.AreSame(switcher.onObject.gameObject, tint.tintTarget);
    }
}
}
