using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A behaviour that owns callbacks of the update manager.
public class CallbackOwner : MonoBehaviour
{
}

public class LanguageListener : MonoBehaviour
{
    public static List<string> heard = new List<string>();

    void OnLanguageChanged(string language)
    {
        heard.Add(name + " " + language);
    }

    void OnLanguageReset()
    {
        heard.Add(name + " reset");
    }
}

// The update manager, the screen root and the event relay at work over frames.
public class BehaviourTests
{
    // Owned callbacks, so that they go with their owners when the test's level goes.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator CallbacksRunByOrderAndSkipTheirDisabledOwners()
    {
        var ran = new List<string>();
        var owner = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Owner", typeof(CallbackOwner));
        var sleeper = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Sleeper", typeof(CallbackOwner));
        UpdateManager.RegisterUpdate(owner, 5, delta => ran.Add("5"));
        UpdateManager.RegisterUpdate(owner, -3, delta => ran.Add("-3"));
        UpdateManager.RegisterUpdate(sleeper, 9, delta => ran.Add("9"));
        // An owner that is enabled but under an inactive parent is skipped too.
        var hiddenParent = new GameObject("Hidden parent");
        var hidden = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Hidden", typeof(CallbackOwner));
        hidden.transform.parent = hiddenParent.transform;
        hiddenParent.SetActive(false);
        UpdateManager.RegisterUpdate(hidden, 7, delta => ran.Add("7"));
        // A negative order sorts as well: -1 runs after -3 although it came later.
        UpdateManager.RegisterUpdate(owner, -1, delta => ran.Add("-1"));
        UpdateManager.TickHandler zero = delta => ran.Add("0");
        UpdateManager.RegisterUpdate(owner, 0, zero);
        UpdateManager.RegisterUpdate(owner, 0, zero);
        sleeper.enabled = false;
        yield return null;
        CollectionAssert.AreEqual(new[] { "0", "-3", "-1", "5" }, ran, "the unsorted zero first, the disabled owner skipped");

        ran.Clear();
        UpdateManager.RegisterUpdate(owner, 2, delta => ran.Add("2"));
        sleeper.enabled = true;
        yield return null;
        CollectionAssert.AreEqual(new[] { "-3", "-1", "0", "2", "5", "9" }, ran);
        Object.Destroy(hiddenParent);
    }

    // On real time, so also while the game's time scale is 0; with nothing left to do the manager ends itself, and a
    // registration in that same frame makes a new one.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator DelayedDestructionRunsOnRealTimeAndTheManagerEndsWhenIdle()
    {
        // The game clock stands still for a while first, so that it lags real time.
        Time.timeScale = 0f;
        for (float paused = Time.realtimeSinceStartup; Time.realtimeSinceStartup - paused < 0.3f;)
            yield return null;
        var doomed = new GameObject("Doomed");
        float start = Time.realtimeSinceStartup;
        UpdateManager.DestroyLater(doomed, 0.5f);
        GameObject holder = GameObject.Find(UIKitLiterals.kUpdateManagerName);
        Assert.IsNotNull(holder);
        while (doomed != null)
            yield return null;
        Time.timeScale = 1f;
        Assert.GreaterOrEqual(Time.realtimeSinceStartup - start, 0.5f);
        yield return null;
        Assert.IsTrue(holder == null, "no work left");
        UpdateManager.DestroyLater(null, 5f);
        Assert.IsNull(GameObject.Find(UIKitLiterals.kUpdateManagerName), "nothing to wait for a missing object");

        var ran = new List<string>();
        var owner = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Owner", typeof(CallbackOwner));
        UpdateManager.RegisterLateUpdate(owner, 0, delta => ran.Add("late"));
        yield return null;
        CollectionAssert.AreEqual(new[] { "late" }, ran);
    }

    // A destroyed owner's callback is dropped; a second manager removes itself and leaves the first one working; a
    // destruction without delay does not wait for the manager.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator DestroyedOwnersAndSecondManagersGo()
    {
        var ran = new List<string>();
        var owner = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Owner", typeof(CallbackOwner));
        var keeper = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Keeper", typeof(CallbackOwner));
        UpdateManager.RegisterUpdate(owner, 1, delta => ran.Add("owned"));
        UpdateManager.RegisterUpdate(keeper, 2, delta => ran.Add("kept"));
        GameObject first = GameObject.Find(UIKitLiterals.kUpdateManagerName);
        var second = new GameObject("Second manager");
        second.AddComponent<UpdateManager>();
        Object.DestroyImmediate(owner.gameObject);
        yield return null;
        yield return null;
        Assert.IsTrue(second == null, "the second manager");
        Assert.IsTrue(first != null, "the first one");
        CollectionAssert.AreEqual(new[] { "kept", "kept" }, ran);

        var soon = new GameObject("Soon");
        UpdateManager.DestroyLater(soon, 0f);
        yield return null;
        Assert.IsTrue(soon == null, "gone at the end of its frame");
    }

    // Managers left by earlier tests end at their first idle timed pass.
    static IEnumerator NoManagerLeft()
    {
        for (int frame = 0; frame < 20 && Object.FindObjectsOfType(typeof(UpdateManager)).Length > 0; ++frame)
            yield return null;
        Assert.AreEqual(0, Object.FindObjectsOfType(typeof(UpdateManager)).Length, "an earlier manager ended");
    }

    // Each pass keeps its own list, and a manager with update work stays: late callbacks run after the update ones
    // of their frame whatever their order, frame after frame; a timed callback first hears one frame's real time.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator EachPassRunsItsOwnListAndTheManagerStaysWhileThereIsWork()
    {
        yield return NoManagerLeft();
        // Far enough from the start of the clock that a first pass over all of it would show.
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        var ran = new List<string>();
        var timed = new List<float>();
        var updated = new List<float>();
        var owner = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Owner", typeof(CallbackOwner));
        // Each entry is tagged with its frame's clock, which moves on every frame.
        UpdateManager.RegisterLateUpdate(owner, -5, delta => ran.Add("late " + Time.realtimeSinceStartup));
        UpdateManager.RegisterUpdate(owner, 5, delta =>
        {
            ran.Add("update " + Time.realtimeSinceStartup);
            updated.Add(delta);
        });
        UpdateManager.RegisterTimed(owner, 0, delta => timed.Add(delta));
        for (int frame = 0; frame < 4; ++frame)
            yield return null;
        int both = 0;
        for (int late = 0; late < ran.Count; ++late)
        {
            if (!ran[late].StartsWith("late "))
                continue;
            int update = ran.IndexOf("update " + ran[late].Substring(5));
            if (update < 0)
                continue;
            ++both;
            Assert.Less(update, late, ran[late]);
        }
        Assert.GreaterOrEqual(both, 3);
        Assert.AreEqual(Time.deltaTime, updated[0], "the update pass hands on the frame's time");
        Assert.IsNotEmpty(timed);
        Assert.AreEqual(VeltoEngine.Testing.Play.frameSeconds, timed[0], 1e-4f, "one frame, not the time since start-up");

        // With the late and timed work gone, the update work alone keeps the manager.
        var survivor = (CallbackOwner)VeltoEngine.Testing.Play.AddScript("Survivor", typeof(CallbackOwner));
        UpdateManager.RegisterUpdate(survivor, 0, delta => ran.Add("kept"));
        Object.DestroyImmediate(owner);
        ran.Clear();
        for (int frame = 0; frame < 4; ++frame)
            yield return null;
        Assert.GreaterOrEqual(ran.Count, 3);
        Assert.IsTrue(ran.TrueForAll(entry => entry == "kept"));
        Assert.IsNotNull(GameObject.Find(UIKitLiterals.kUpdateManagerName));
    }

    // A manager already in the scene takes the registrations and no other is made; it outlives a level load, and
    // once its last owner is destroyed it ends itself.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AManagerAlreadyThereTakesTheWorkOutlivesALoadAndEndsWhenItsOwnersGo()
    {
        yield return NoManagerLeft();
        var placed = new GameObject("Placed manager").AddComponent<UpdateManager>();
        var keeper = new GameObject("Keeper").AddComponent<CallbackOwner>();
        Object.DontDestroyOnLoad(keeper.gameObject);
        int calls = 0;
        UpdateManager.RegisterUpdate(keeper, 0, delta => ++calls);
        Assert.IsNull(GameObject.Find(UIKitLiterals.kUpdateManagerName), "no second manager");
        yield return null;
        Assert.IsTrue(placed != null, "the placed manager stays");
        Assert.AreEqual(1, calls);

        UpdateManager made = null;
        try
        {
            Object.DestroyImmediate(placed.gameObject);
            UpdateManager.RegisterUpdate(keeper, 0, delta => ++calls);
            made = (UpdateManager)Object.FindObjectOfType(typeof(UpdateManager));
            foreach (object frame in Wait.LevelLoaded("LoosePanel"))
                yield return frame;
            calls = 0;
            yield return null;
            Assert.IsTrue(made != null, "the manager outlives the load");
            Assert.AreEqual(1, calls);
        }
        finally
        {
            Object.DestroyImmediate(keeper.gameObject);
        }
        for (int frame = 0; frame < 5 && made != null; ++frame)
            yield return null;
        Assert.IsTrue(made == null, "a destroyed owner leaves no work");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheRootScalesTheScreenHeightToLayoutUnits()
    {
        var top = new GameObject("Interface");
        top.SetActive(false);
        UIScreenRoot root = top.AddComponent<UIScreenRoot>();
        root.legacyFollow = true;
        top.SetActive(true);
        Assert.AreEqual(UIScreenRoot.ScaleMode.ScaleByScreen, root.scaleMode);
        Assert.IsFalse(root.legacyFollow);
        CollectionAssert.Contains(UIScreenRoot.roots, root);
        yield return null;

        int height = Mathf.Clamp(Mathf.Max(2, Screen.height), root.minHeight, root.maxHeight);
        Assert.AreEqual(height, root.activeHeight);
        Assert.AreEqual(new Vector3(2f / height, 2f / height, 2f / height), top.transform.localScale);
        Assert.AreEqual(1f, root.GetPixelSizeAdjustment(640));
        Assert.AreEqual(0.75f, root.GetPixelSizeAdjustment(2048));
        Assert.AreEqual(160f, root.GetPixelSizeAdjustment(1), "a one-pixel screen counts as two");
        root.minHeight = 1;
        root.maxHeight = 1;
        Assert.AreEqual(1, root.activeHeight, "a taller screen counts as the largest height");
        root.scaleMode = UIScreenRoot.ScaleMode.ScaleFixedAlt;
        Assert.AreEqual(720, root.activeHeight);
        Assert.AreEqual(720f / 480, root.GetPixelSizeAdjustment(480));
        Assert.AreEqual(1f, UIScreenRoot.PixelSizeAdjustmentFor(new GameObject("Elsewhere")));
        var inside = new GameObject("Inside");
        inside.transform.parent = top.transform;
        Assert.AreEqual(720f / Mathf.Max(2, Screen.height), UIScreenRoot.PixelSizeAdjustmentFor(inside), "of the root above");
        // A scale changed on one axis alone is put back.
        float size = 2f / root.activeHeight;
        yield return null;
        top.transform.localScale = new Vector3(size, 5f, size);
        yield return null;
        Assert.AreEqual(new Vector3(size, size, size), top.transform.localScale, "the height's scale put back");
        Object.DestroyImmediate(top);
        CollectionAssert.DoesNotContain(UIScreenRoot.roots, root);
    }

    [Test]
    public void ABroadcastReachesEveryInterfaceAndNeedsItsArgument()
    {
        LanguageListener.heard.Clear();
        foreach (string name in new[] { "First", "Second" })
        {
            var top = new GameObject(name);
            top.AddComponent<UIScreenRoot>();
            var child = new GameObject(name + " child");
            child.transform.parent = top.transform;
            child.AddComponent<LanguageListener>();
        }
        UIScreenRoot.Broadcast("OnLanguageChanged", "fr");
        CollectionAssert.AreEquivalent(new[] { "First child fr", "Second child fr" }, LanguageListener.heard);
        UIScreenRoot.Broadcast("OnLanguageReset");
        CollectionAssert.AreEquivalent(new[] { "First child fr", "Second child fr", "First child reset", "Second child reset" },
                                       LanguageListener.heard, "without an argument");
        LanguageListener.heard.RemoveRange(2, 2);
        VeltoEngine.Testing.Play.CaptureLog();
        UIScreenRoot.Broadcast("OnLanguageChanged", null);
        Assert.AreEqual(new[] { UIKitLiterals.kNullBroadcastArgumentError }, VeltoEngine.Testing.Play.LoggedMessages());
        Assert.AreEqual(2, LanguageListener.heard.Count);
    }

    [Test]
    public void TheRelayPassesMessagesToItsSubscribers()
    {
        var target = new GameObject("Target");
        UIEventRelay relay = UIEventRelay.GetOrAdd(target);
        Assert.AreSame(relay, UIEventRelay.GetOrAdd(target));
        Assert.AreEqual(1, target.GetComponents<UIEventRelay>().Length);
        target.SendMessage("OnWidgetPress", true, SendMessageOptions.DontRequireReceiver);

        var heard = new List<string>();
        relay.whenDragged += (receiver, delta) => heard.Add("first " + delta.x);
        relay.whenDragged += (receiver, delta) => heard.Add("second " + delta.x + " " + receiver.name);
        relay.whenSubmitted = receiver => heard.Add("submitted");
        relay.whenKey = (receiver, key) => heard.Add(key.ToString());
        relay.whenDropped = (receiver, dropped) => heard.Add(receiver.name + " got " + dropped.name);
        target.SendMessage("OnWidgetDrag", new Vector2(3, 0), SendMessageOptions.DontRequireReceiver);
        target.SendMessage("OnWidgetSubmit", SendMessageOptions.DontRequireReceiver);
        target.SendMessage("OnWidgetKey", KeyCode.Return, SendMessageOptions.DontRequireReceiver);
        target.SendMessage("OnWidgetDrop", new GameObject("Card"), SendMessageOptions.DontRequireReceiver);
        CollectionAssert.AreEqual(new[] { "first 3", "second 3 Target", "submitted", "Return", "Target got Card" }, heard);
    }

    // A relay without subscribers takes every message quietly.
    [Test]
    public void ARelayWithoutSubscribersTakesEveryMessageQuietly()
    {
        var target = new GameObject("Target");
        UIEventRelay.GetOrAdd(target);
        VeltoEngine.Testing.Play.CaptureLog();
        foreach (string message in new[] { "OnWidgetSubmit", "OnWidgetClick", "OnWidgetDoubleClick" })
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
        var withArgument = new object[] { "OnWidgetHover", true, "OnWidgetPress", true, "OnWidgetSelect", false,
                                          "OnWidgetScroll", 1f, "OnWidgetDrag", Vector2.one, "OnWidgetDrop", target,
                                          "OnWidgetInput", "a", "OnWidgetKey", KeyCode.A };
        for (int i = 0; i < withArgument.Length; i += 2)
            target.SendMessage((string)withArgument[i], withArgument[i + 1], SendMessageOptions.DontRequireReceiver);
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages());
    }

    // Each message reaches its own callback with its argument unchanged.
    [TestCase("OnWidgetClick", null, "clicked")]
    [TestCase("OnWidgetDoubleClick", null, "double-clicked")]
    [TestCase("OnWidgetHover", true, "hovered True")]
    [TestCase("OnWidgetPress", false, "pressed False")]
    [TestCase("OnWidgetSelect", true, "selected True")]
    [TestCase("OnWidgetScroll", 0.25f, "scrolled 0.25")]
    [TestCase("OnWidgetInput", " a b ", "typed  a b ")]
    public void EachMessageReachesItsOwnCallback(string message, object argument, string expected)
    {
        var target = new GameObject("Target");
        UIEventRelay relay = UIEventRelay.GetOrAdd(target);
        var heard = new List<string>();
        relay.whenClicked = receiver => heard.Add("clicked");
        relay.whenDoubleClicked = receiver => heard.Add("double-clicked");
        relay.whenHovered = (receiver, state) => heard.Add("hovered " + state);
        relay.whenPressed = (receiver, state) => heard.Add("pressed " + state);
        relay.whenSelected = (receiver, state) => heard.Add("selected " + state);
        relay.whenScrolled = (receiver, amount) => heard.Add("scrolled " + amount);
        relay.whenTyped = (receiver, text) => heard.Add("typed " + text);
        if (argument == null)
            target.SendMessage(message, SendMessageOptions.DontRequireReceiver);
        else
            target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
        CollectionAssert.AreEqual(new[] { expected }, heard);
    }
}
}
