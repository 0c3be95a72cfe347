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
    }

    // On real time, so also while the game's time scale is 0; with nothing left to do the manager ends itself, and a
    // registration in that same frame makes a new one.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator DelayedDestructionRunsOnRealTimeAndTheManagerEndsWhenIdle()
    {
        Time.timeScale = 0f;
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

        var ran = new List<string>();
        UpdateManager.RegisterLateUpdate(null, 0, delta => ran.Add("late"));
        yield return null;
        CollectionAssert.AreEqual(new[] { "late" }, ran);
    }

    [PlayTest(MaxFrames = 2)]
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
}
}
