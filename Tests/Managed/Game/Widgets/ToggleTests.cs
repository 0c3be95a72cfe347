using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Toggles tapped through the event camera, their radio groups and companions, and the choices kept in the
// preferences.
public class ToggleTests
{
    EventStage scene;
    List<string> heard;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        heard = new List<string>();
    }

    [TearDown]
    public void Close()
    {
        scene.Close();
    }

    // The press is seen in the next frame, the release in the one after.
    public static IEnumerable Tap(float x, float y)
    {
        EventStage.Touch(1, TouchPhase.Began, x, y);
        EventStage.Touch(1, TouchPhase.Ended, x, y);
        yield return null;
        yield return null;
    }

    UIToggleControl AddToggle(string name, float x, Transform group, bool startsOn)
    {
        TestQuad button = scene.AddButton(name, new Vector2(x, 0f), new Vector2(12f, 12f), Color.gray, 1);
        TestQuad mark = WidgetStage.AddQuad(name + " mark", scene.material, Vector2.zero, new Vector2(0.5f, 0.5f),
                                            Color.green, 2, button.cachedTransform);
        UIToggleControl toggle = button.gameObject.AddComponent<UIToggleControl>();
        toggle.checkMark = mark;
        toggle.instantTween = true;
        toggle.startsOn = startsOn;
        toggle.radioGroupRoot = group;
        toggle.stateChanged += state => heard.Add(name + " " + state + " by " + UIToggleControl.changingToggle.name);
        return toggle;
    }

    // Turning one member on turns the others off first, also one on an inactive object; a second click on the member
    // that is on is refused, unless it has optionCanBeNone, which empties the group.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator TapsSwitchARadioGroup()
    {
        Transform group = scene.stage.root.transform;
        UIToggleControl a = AddToggle("a", -20f, group, true);
        UIToggleControl b = AddToggle("b", 0f, group, false);
        UIToggleControl c = AddToggle("c", 20f, group, false);
        UIToggleControl hidden = AddToggle("hidden", 20f, group, false);
        yield return null;
        CollectionAssert.AreEqual(new[] { "a True by a", "b False by b", "c False by c", "hidden False by hidden" },
                                  heard, "the start announces the first state once");
        hidden.gameObject.SetActive(false);
        heard.Clear();
        hidden.RequestState(true);
        CollectionAssert.AreEqual(new[] { "a False by a", "hidden True by hidden" }, heard, "others first");
        heard.Clear();

        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        CollectionAssert.AreEqual(new[] { "hidden False by hidden", "b True by b" }, heard, "also when inactive");
        Assert.IsNull(UIToggleControl.changingToggle);
        yield return new WaitForEndOfFrame();
        scene.stage.Save("radio");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), scene.stage.At(0f, 0f), "b's mark shows");
        WidgetStage.AssertColor(new Color32(127, 127, 127, 255), scene.stage.At(-20f, 0f), "a's mark is gone");
        heard.Clear();

        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        CollectionAssert.IsEmpty(heard, "the member that is on may not turn the group off");
        Assert.IsTrue(b.isOn);
        b.optionCanBeNone = true;
        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        CollectionAssert.AreEqual(new[] { "b False by b" }, heard);
        Assert.IsFalse(a.isOn || b.isOn || c.isOn || hidden.isOn);
    }

    // Before its start a toggle stores the state, shows it on its mark and tells nobody.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AStateRequestedBeforeTheStartIsOnlyRecorded()
    {
        UIToggleControl toggle = AddToggle("early", 0f, scene.stage.root.transform, false);
        toggle.RequestState(true);
        Assert.IsTrue(toggle.startsOn);
        Assert.AreEqual(1f, toggle.checkMark.alpha);
        UIToggleControl off = AddToggle("off", 20f, null, true);
        off.RequestState(false);
        Assert.IsFalse(off.startsOn);
        Assert.AreEqual(0f, off.checkMark.alpha, "the mark shows the state off");
        CollectionAssert.IsEmpty(heard);
        yield return null;
        CollectionAssert.AreEqual(new[] { "early True by early", "off False by off" }, heard, "the start announces it");

        // Without the instant switch the mark fades in 0.15 s.
        off.instantTween = false;
        off.RequestState(true);
        int frames = Mathf.RoundToInt(0.15f / VeltoEngine.Testing.Play.frameSeconds);
        for (int i = 0; i < frames + 1; ++i)
            yield return null;
        Assert.AreEqual(1f, off.checkMark.alpha, 1e-4f, "faded in");
    }

    // The enabler beside its toggle follows the callback once a change (not the message as well); the shower hides
    // its object when the toggle turns on with invertState. A panel that a shower shows has its widgets in its batches
    // at once, not only at the panels' pass at the end of the frame.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator CompanionsFollowTheToggle()
    {
        UIToggleControl toggle = AddToggle("switch", 0f, null, false);
        var counted = new GameObject("counted").AddComponent<EnableCounter>();
        UIToggleEnables enables = toggle.gameObject.AddComponent<UIToggleEnables>();
        enables.controlledComponent = counted;
        var shown = new GameObject("shown");
        UIToggleShows shows = toggle.gameObject.AddComponent<UIToggleShows>();
        shows.controlledObject = shown;
        shows.invertState = true;
        var panelObject = new GameObject("panel");
        panelObject.transform.parent = scene.stage.root.transform;
        UIPanelClip panel = panelObject.AddComponent<UIPanelClip>();
        WidgetStage.AddQuad("in panel", scene.material, Vector2.zero, new Vector2(4f, 4f), Color.red, 3,
                            panelObject.transform);
        toggle.gameObject.AddComponent<UIToggleShows>().controlledObject = panelObject;
        // An inverting enabler, and one switched off after its start, which then leaves its component alone.
        var inverted = new GameObject("inverted").AddComponent<EnableCounter>();
        UIToggleEnables inverting = toggle.gameObject.AddComponent<UIToggleEnables>();
        inverting.controlledComponent = inverted;
        inverting.invertState = true;
        var untouched = new GameObject("untouched").AddComponent<EnableCounter>();
        UIToggleEnables idle = toggle.gameObject.AddComponent<UIToggleEnables>();
        idle.controlledComponent = untouched;
        yield return null;
        Assert.IsFalse(counted.enabled);
        Assert.IsTrue(inverted.enabled);
        Assert.IsFalse(untouched.enabled);
        idle.enabled = false;
        Assert.IsTrue(shown.activeSelf);
        Assert.IsFalse(panelObject.activeSelf);
        counted.enables = 0;

        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        Assert.IsTrue(toggle.isOn);
        Assert.IsTrue(counted.enabled);
        Assert.AreEqual(1, counted.enables, "one switch per change");
        Assert.IsFalse(shown.activeSelf, "inverted: on hides it");
        Assert.IsTrue(panelObject.activeSelf);
        Assert.IsFalse(inverted.enabled);
        Assert.IsFalse(untouched.enabled, "a disabled enabler does nothing");
        CollectionAssert.Contains(heard, "switch True by switch", "the enablers add to the callback");

        toggle.RequestState(false);
        Assert.AreEqual(0, panel.drawBatches.count, "a hidden panel draws nothing");
        toggle.RequestState(true);
        Assert.AreEqual(1, panel.drawBatches.count, "shown and drawn in the same frame");

        // The enabler beside its toggle hears only its own toggle, not the message of another one.
        UIToggleControl remote = AddToggle("remote", 40f, null, true);
        remote.notifyTarget = toggle.gameObject;
        yield return null;
        remote.RequestState(false);
        Assert.IsTrue(counted.enabled, "another toggle's message");
    }

    // Awakening shows the starting state on the mark at once and turns the older parent-group setting into the
    // parent as group root; a toggle under the same root with a root of its own is no member; a disabled toggle
    // ignores clicks; the mark fades out as it fades in; a toggle left as it comes starts on.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator AwakeningTakesTheParentAsGroupAndOnlyMembersOfTheSameRootTurnOff()
    {
        UIToggleControl other = AddToggle("other", 20f, null, true);
        other.radioGroupRoot = other.transform;
        TestQuad button = scene.AddButton("late", Vector2.zero, new Vector2(12f, 12f), Color.gray, 1);
        TestQuad mark = WidgetStage.AddQuad("late mark", scene.material, Vector2.zero, new Vector2(0.5f, 0.5f),
                                            Color.green, 2, button.cachedTransform);
        mark.alpha = 1f;
        button.gameObject.SetActive(false);
        UIToggleControl toggle = button.gameObject.AddComponent<UIToggleControl>();
        toggle.checkMark = mark;
        toggle.startsOn = false;
        toggle.instantTween = true;
        toggle.legacyParentGroup = true;
        button.gameObject.SetActive(true);
        Assert.AreEqual(0f, mark.alpha, "the mark shows the starting state");
        Assert.IsFalse(toggle.legacyParentGroup, "the older setting is cleared");
        Assert.AreSame(button.transform.parent, toggle.radioGroupRoot);
        UIToggleControl plain = scene.AddButton("plain", new Vector2(-20f, 0f), new Vector2(12f, 12f), Color.gray, 1)
                                    .gameObject.AddComponent<UIToggleControl>();
        yield return null;
        Assert.IsTrue(plain.isOn, "starts on");
        Assert.IsFalse(toggle.isOn);

        toggle.enabled = false;
        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        Assert.IsFalse(toggle.isOn, "disabled");
        toggle.enabled = true;
        foreach (object frame in Tap(0f, 0f))
            yield return frame;
        Assert.IsTrue(toggle.isOn);
        Assert.IsTrue(other.isOn, "another group's toggle under the same root");

        toggle.instantTween = false;
        toggle.optionCanBeNone = true;
        toggle.RequestState(false);
        for (int i = 0; i < 15; ++i)
            yield return null;
        Assert.AreEqual(0f, mark.alpha, 1e-4f, "faded out");
    }

    // The check animation plays forwards when the toggle turns on and backwards when it turns off.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator TheCheckAnimationPlaysForwardOnAndBackwardOff()
    {
        UIToggleControl toggle = AddToggle("animated", 0f, null, false);
        var slider = new GameObject("slider");
        var animation = (Animation)slider.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.name = "slide";
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.25f, 2f));
        animation.AddClip(clip, "slide");
        animation.clip = clip;
        toggle.checkAnimation = animation;
        yield return null;
        foreach (bool on in new[] { true, false })
        {
            toggle.RequestState(on);
            ActiveAnimation player = slider.GetComponent<ActiveAnimation>();
            for (int frames = 0; player.enabled && frames < 40; ++frames)
                yield return null;
            Assert.IsFalse(player.enabled, "played to its end");
            Assert.AreEqual(on ? 2f : 0f, slider.transform.localPosition.x, on ? "on: forwards" : "off: backwards");
        }
    }

    // A single toggle restores as on when nothing was stored and writes each change; a group stores the name of the
    // member that is on when disabled, and restores it; a menu's choice is kept as its text. An empty key is the
    // prefix and the object's name.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator StoredChoicesComeBackOnEnable()
    {
        TestPreferences preferences = TestPreferences.Open();
        string soundKey = UIKitLiterals.kStoredChoicePrefix + "Sound";
        PlayerPrefs.DeleteKey(soundKey);
        PlayerPrefs.SetString("group choice", "g2");
        PlayerPrefs.SetString("menu choice", "Hard");

        UIToggleControl single = AddToggle("Sound", -20f, null, false);
        single.gameObject.SetActive(false);
        UIStoredChoice stored = single.gameObject.AddComponent<UIStoredChoice>();
        Assert.AreEqual(soundKey, stored.storageKey);
        single.gameObject.SetActive(true);
        Assert.IsTrue(single.isOn, "never stored: on");

        var groupObject = new GameObject("Group");
        groupObject.SetActive(false);
        groupObject.transform.parent = scene.stage.root.transform;
        UIToggleControl g1 = AddToggle("g1", 0f, groupObject.transform, true);
        UIToggleControl g2 = AddToggle("g2", 10f, groupObject.transform, false);
        g1.transform.parent = groupObject.transform;
        g2.transform.parent = groupObject.transform;
        UIStoredChoice groupChoice = groupObject.AddComponent<UIStoredChoice>();
        groupChoice.prefsKey = "group choice";
        groupObject.SetActive(true);
        Assert.IsTrue(g2.isOn);
        Assert.IsFalse(g1.isOn, "the stored name wins");

        var menuObject = new GameObject("Menu");
        menuObject.SetActive(false);
        UIChoiceMenu menu = menuObject.AddComponent<UIChoiceMenu>();
        menu.choices.AddRange(new[] { "Easy", "Hard" });
        menuObject.AddComponent<UIStoredChoice>().prefsKey = "menu choice";
        menuObject.SetActive(true);
        Assert.AreEqual("Hard", menu.choice);
        yield return null;

        single.RequestState(false);
        Assert.AreEqual(0, PlayerPrefs.GetInt(soundKey, 5));
        Assert.Contains("Sound False by Sound", heard, "the toggle's own listeners stay");
        single.RequestState(true);
        Assert.AreEqual(1, PlayerPrefs.GetInt(soundKey, 5));
        single.RequestState(false);
        menu.choice = "Easy";
        Assert.AreEqual("Easy", PlayerPrefs.GetString("menu choice"));
        g1.RequestState(true);
        Assert.AreEqual("g2", PlayerPrefs.GetString("group choice"), "a group stores on disable only");
        groupObject.SetActive(false);
        Assert.AreEqual("g1", PlayerPrefs.GetString("group choice"));

        PlayerPrefs.SetString("menu choice", "");
        menuObject.SetActive(false);
        menuObject.SetActive(true);
        Assert.AreEqual("Easy", menu.choice, "an empty stored text leaves the choice");
        Object.DestroyImmediate(stored);
        single.RequestState(true);
        Assert.AreEqual(0, PlayerPrefs.GetInt(soundKey, 5), "a removed store hears no more changes");
        preferences.Close();
    }

    // A group's stored name is matched exactly, a member on an inactive object too, and a name that matches none
    // turns every member off; on disable the first member that is on is stored, active or not. A menu keeps its own
    // listeners, a toggle below it is left alone, and a removed store hears no more choices.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator AStoredGroupMatchesTheExactNameAndAMenuKeepsItsListeners()
    {
        TestPreferences preferences = TestPreferences.Open();
        var groupObject = new GameObject("Loose");
        groupObject.transform.parent = scene.stage.root.transform;
        UIToggleControl[] members = { AddToggle("Low", 0f, null, true), AddToggle("mid", 10f, null, false),
                                      AddToggle("Mid", 20f, null, false) };
        foreach (UIToggleControl member in members)
            member.transform.parent = groupObject.transform;
        var menuObject = new GameObject("Level");
        UIChoiceMenu menu = menuObject.AddComponent<UIChoiceMenu>();
        menu.choices.AddRange(new[] { "Easy", "Hard" });
        UIToggleControl below = AddToggle("Below", 30f, null, true);
        below.transform.parent = menuObject.transform;
        var chosen = new List<string>();
        menu.onChoiceChanged += text => chosen.Add(text);
        yield return null;

        System.Func<bool[]> states = () => System.Array.ConvertAll(members, member => member.currentState);
        PlayerPrefs.SetString("loose", "Mid");
        members[2].gameObject.SetActive(false);
        groupObject.SetActive(false);
        groupObject.AddComponent<UIStoredChoice>().prefsKey = "loose";
        groupObject.SetActive(true);
        Assert.AreEqual(new[] { false, false, true }, states(), "by its exact name, though inactive");
        PlayerPrefs.SetString("loose", "gone");
        groupObject.SetActive(false);
        Assert.AreEqual("Mid", PlayerPrefs.GetString("loose"), "the one that is on, though inactive");
        groupObject.SetActive(true);
        members[1].RequestState(true);
        groupObject.SetActive(false);
        Assert.AreEqual("mid", PlayerPrefs.GetString("loose"), "the first that is on");
        PlayerPrefs.SetString("loose", "none");
        groupObject.SetActive(true);
        Assert.AreEqual(new[] { false, false, false }, states(), "no name matches");

        string levelKey = UIKitLiterals.kStoredChoicePrefix + "Level";
        PlayerPrefs.DeleteKey(levelKey);
        menuObject.SetActive(false);
        UIStoredChoice stored = menuObject.AddComponent<UIStoredChoice>();
        menuObject.SetActive(true);
        Assert.IsTrue(below.currentState, "a menu's store leaves the toggles below it");
        menu.choice = "Hard";
        Assert.AreEqual("Hard", PlayerPrefs.GetString(levelKey));
        Object.DestroyImmediate(stored);
        menu.choice = "Easy";
        Assert.AreEqual("Hard", PlayerPrefs.GetString(levelKey), "a removed store hears no more choices");
        CollectionAssert.AreEqual(new[] { "Hard", "Easy" }, chosen.GetRange(chosen.Count - 2, 2), "the menu's own listener");
        Object.DestroyImmediate(groupObject);
        Object.DestroyImmediate(menuObject);
        preferences.Close();
    }
}

// Counts how often it was switched on.
public class EnableCounter : MonoBehaviour
{
    public int enables;

    void OnEnable()
    {
        ++enables;
    }
}
}
