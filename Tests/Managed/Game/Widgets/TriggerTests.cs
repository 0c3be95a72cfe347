using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Hears the messages that triggers send, with the object they name.
public class TriggerLog : MonoBehaviour
{
    public static List<string> heard = new List<string>();

    void OnTriggered(GameObject sender)
    {
        heard.Add(name + " from " + sender.name);
    }

    // A receiver that removes the rest of its hierarchy.
    public bool destroysChildren;

    void OnTriggeredLast(GameObject sender)
    {
        if (!destroysChildren)
            return;
        for (int i = transform.childCount - 1; i >= 0; --i)
            Object.DestroyImmediate(transform.GetChild(i).gameObject);
    }

    void OnAnimationDone()
    {
        heard.Add(name + " done");
    }
}

// Widget events turned into actions: messages, tween plays, shown objects, key presses and key navigation.
public class TriggerTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
        TriggerLog.heard.Clear();
    }

    [TearDown]
    public void Close()
    {
        Device.SetKey((int)KeyCode.LeftShift, false);
        scene.Close();
    }

    // HoverOff sends when the pointer leaves, with the trigger's own object; with includeChildren every object of
    // the target's hierarchy hears it, and a receiver that destroys a later one does not break the walk.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AMessageTriggerSendsItsObject()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        var target = new GameObject("Target");
        target.AddComponent<TriggerLog>();
        var child = new GameObject("Child");
        child.transform.parent = target.transform;
        child.AddComponent<TriggerLog>();
        UIMessageTrigger trigger = button.gameObject.AddComponent<UIMessageTrigger>();
        trigger.trigger = UIMessageTrigger.Event.HoverOff;
        trigger.messageName = "OnTriggered";
        trigger.messageTarget = target;
        yield return null;

        UICamera.SetHoverHold(button.gameObject, true);
        CollectionAssert.IsEmpty(TriggerLog.heard);
        UICamera.SetHoverHold(button.gameObject, false);
        CollectionAssert.AreEqual(new[] { "Target from Button" }, TriggerLog.heard);
        trigger.includeChildren = true;
        trigger.SendMessage("OnWidgetHover", false);
        CollectionAssert.AreEqual(new[] { "Target from Button", "Target from Button", "Child from Button" },
                                  TriggerLog.heard);
        target.GetComponent<TriggerLog>().destroysChildren = true;
        trigger.messageName = "OnTriggeredLast";
        VeltoEngine.Testing.Play.CaptureLog();
        trigger.SendMessage("OnWidgetHover", false);
        Assert.AreEqual(0, target.transform.childCount);
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages(), "the walk skipped the destroyed child");
        trigger.messageName = "OnTriggered";
        trigger.trigger = UIMessageTrigger.Event.Click;
        trigger.messageName = "";
        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        Assert.AreEqual(3, TriggerLog.heard.Count, "no name, no message");
    }

    // Each trigger acts on its own edge of an event: PressOn on the press and not the release, DoubleClick on the
    // double click and not the click; a HoverOn trigger enabled again while hovered sends again; a sound trigger on
    // HoverOn plays when the pointer comes, not when it goes.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator TriggersActOnTheirEdgeOfTheEvent()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        var target = new GameObject("Target");
        target.AddComponent<TriggerLog>();
        UIMessageTrigger trigger = button.gameObject.AddComponent<UIMessageTrigger>();
        trigger.messageName = "OnTriggered";
        trigger.messageTarget = target;
        yield return null;
        var cases = new[] {
            new { on = UIMessageTrigger.Event.Click, message = "OnWidgetClick", argument = (object)null, sends = 1 },
            new { on = UIMessageTrigger.Event.Click, message = "OnWidgetDoubleClick", argument = (object)null, sends = 0 },
            new { on = UIMessageTrigger.Event.HoverOn, message = "OnWidgetHover", argument = (object)true, sends = 1 },
            new { on = UIMessageTrigger.Event.HoverOn, message = "OnWidgetHover", argument = (object)false, sends = 0 },
            new { on = UIMessageTrigger.Event.HoverOff, message = "OnWidgetHover", argument = (object)true, sends = 0 },
            new { on = UIMessageTrigger.Event.PressOn, message = "OnWidgetPress", argument = (object)false, sends = 0 },
            new { on = UIMessageTrigger.Event.PressOn, message = "OnWidgetPress", argument = (object)true, sends = 1 },
            new { on = UIMessageTrigger.Event.PressOff, message = "OnWidgetPress", argument = (object)true, sends = 0 },
            new { on = UIMessageTrigger.Event.PressOff, message = "OnWidgetPress", argument = (object)false, sends = 1 },
            new { on = UIMessageTrigger.Event.DoubleClick, message = "OnWidgetClick", argument = (object)null, sends = 0 },
            new { on = UIMessageTrigger.Event.DoubleClick, message = "OnWidgetDoubleClick", argument = (object)null,
                  sends = 1 },
        };
        foreach (bool enabled in new[] { true, false })
        {
            trigger.enabled = enabled;
            foreach (var c in cases)
            {
                TriggerLog.heard.Clear();
                trigger.trigger = c.on;
                button.gameObject.SendMessage(c.message, c.argument, SendMessageOptions.DontRequireReceiver);
                Assert.AreEqual(enabled ? c.sends : 0, TriggerLog.heard.Count,
                                c.on + " on " + c.message + "(" + c.argument + "), enabled " + enabled);
            }
        }
        trigger.enabled = true;

        TriggerLog.heard.Clear();
        trigger.trigger = UIMessageTrigger.Event.HoverOn;
        UICamera.SetHoverHold(button.gameObject, true);
        trigger.enabled = false;
        trigger.enabled = true;
        Assert.AreEqual(2, TriggerLog.heard.Count, "hovered, and again when enabled while hovered");
        UICamera.SetHoverHold(button.gameObject, false);

        var ear = new GameObject("Ear", typeof(Camera));
        ear.AddComponent<AudioListener>();
        UISoundTrigger sound = button.gameObject.AddComponent<UISoundTrigger>();
        sound.soundClip = AudioClip.Create("Tick", 441, 1, 44100, false, false);
        sound.trigger = UISoundTrigger.Event.HoverOn;
        button.gameObject.SendMessage("OnWidgetHover", false);
        Assert.IsNull(ear.GetComponent<AudioSource>(), "not when the pointer goes");
        button.gameObject.SendMessage("OnWidgetHover", true);
        Assert.IsNotNull(ear.GetComponent<AudioSource>(), "played beside the listener");

        // A play is seen as the source it makes beside the listener.
        var sounds = new[] {
            new { on = UISoundTrigger.Event.Click, message = "OnWidgetClick", argument = (object)null, plays = true },
            new { on = UISoundTrigger.Event.Click, message = "OnWidgetPress", argument = (object)true, plays = false },
            new { on = UISoundTrigger.Event.HoverOff, message = "OnWidgetHover", argument = (object)false, plays = true },
            new { on = UISoundTrigger.Event.HoverOff, message = "OnWidgetHover", argument = (object)true, plays = false },
            new { on = UISoundTrigger.Event.PressOn, message = "OnWidgetPress", argument = (object)true, plays = true },
            new { on = UISoundTrigger.Event.PressOn, message = "OnWidgetPress", argument = (object)false, plays = false },
            new { on = UISoundTrigger.Event.PressOff, message = "OnWidgetPress", argument = (object)false, plays = true },
            new { on = UISoundTrigger.Event.PressOff, message = "OnWidgetPress", argument = (object)true, plays = false },
        };
        foreach (bool enabled in new[] { true, false })
        {
            sound.enabled = enabled;
            foreach (var c in sounds)
            {
                Object.DestroyImmediate(ear.GetComponent<AudioSource>());
                sound.trigger = c.on;
                button.gameObject.SendMessage(c.message, c.argument, SendMessageOptions.DontRequireReceiver);
                Assert.AreEqual(enabled && c.plays, ear.GetComponent<AudioSource>() != null,
                                c.on + " on " + c.message + "(" + c.argument + "), enabled " + enabled);
            }
        }
        sound.enabled = true;
        sound.trigger = UISoundTrigger.Event.Click;
        Object.DestroyImmediate(ear.GetComponent<AudioSource>());
        sound.soundVolume = 0.001f;
        button.gameObject.SendMessage("OnWidgetClick");
        Assert.IsNull(ear.GetComponent<AudioSource>(), "its volume, too low to hear");
        Object.Destroy(ear);
    }

    static UIAlphaTween AddTween(GameObject target, int group, float duration)
    {
        UIAlphaTween tween = target.AddComponent<UIAlphaTween>();
        tween.group = group;
        tween.durationSeconds = duration;
        tween.tweenFrom = 0f;
        tween.tweenTo = 1f;
        tween.enabled = false;
        return tween;
    }

    // Backward with the Press trigger: a press plays the group backwards, the release forwards; tweens of other
    // groups stay still.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ATweenTriggerPlaysItsGroupByPress()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        UIAlphaTween mine = AddTween(button.gameObject, 1, 10f);
        UIAlphaTween other = AddTween(button.gameObject, 0, 10f);
        UITweenTrigger trigger = button.gameObject.AddComponent<UITweenTrigger>();
        trigger.trigger = UIPlayTrigger.Press;
        trigger.playDirection = UIPlayDirection.Backward;
        trigger.tweenGroup = 1;
        yield return null;

        EventStage.Touch(1, TouchPhase.Began, 0f, 0f);
        yield return null;
        Assert.IsTrue(mine.enabled);
        Assert.AreEqual(UIPlayDirection.Backward, mine.direction);
        Assert.IsFalse(other.enabled);
        EventStage.Touch(1, TouchPhase.Ended, 0f, 0f);
        yield return null;
        Assert.AreEqual(UIPlayDirection.Forward, mine.direction);
        Assert.IsFalse(other.enabled);
    }

    // Which message plays on which trigger, and which way: hover, press and flag 1 follow their state, flag 2 always
    // plays forwards; a disabled trigger plays nothing.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator APlayTriggerPlaysOnItsEdgeOfEachMessage()
    {
        var holder = new GameObject("Holder");
        UIAlphaTween tween = AddTween(holder, 0, 10f);
        UITweenTrigger trigger = holder.AddComponent<UITweenTrigger>();
        yield return null;
        const UIPlayDirection kNone = UIPlayDirection.Flip;
        const UIPlayDirection kForward = UIPlayDirection.Forward;
        const UIPlayDirection kBackward = UIPlayDirection.Backward;
        var cases = new[] {
            new { on = UIPlayTrigger.Click, message = "OnWidgetClick", argument = (object)null, plays = kForward },
            new { on = UIPlayTrigger.Click, message = "OnWidgetDoubleClick", argument = (object)null, plays = kNone },
            new { on = UIPlayTrigger.DoubleClick, message = "OnWidgetDoubleClick", argument = (object)null, plays = kForward },
            new { on = UIPlayTrigger.DoubleClick, message = "OnWidgetClick", argument = (object)null, plays = kNone },
            new { on = UIPlayTrigger.Hover, message = "OnWidgetHover", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.Hover, message = "OnWidgetHover", argument = (object)false, plays = kBackward },
            new { on = UIPlayTrigger.HoverOn, message = "OnWidgetHover", argument = (object)false, plays = kNone },
            new { on = UIPlayTrigger.HoverOff, message = "OnWidgetHover", argument = (object)false, plays = kBackward },
            new { on = UIPlayTrigger.HoverOff, message = "OnWidgetHover", argument = (object)true, plays = kNone },
            new { on = UIPlayTrigger.Press, message = "OnWidgetPress", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.Press, message = "OnWidgetPress", argument = (object)false, plays = kBackward },
            new { on = UIPlayTrigger.PressOn, message = "OnWidgetPress", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.PressOn, message = "OnWidgetPress", argument = (object)false, plays = kNone },
            new { on = UIPlayTrigger.PressOff, message = "OnWidgetPress", argument = (object)false, plays = kBackward },
            new { on = UIPlayTrigger.PressOff, message = "OnWidgetPress", argument = (object)true, plays = kNone },
            new { on = UIPlayTrigger.Flag1Change, message = "OnWidgetActivate", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.Flag1On, message = "OnWidgetActivate", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.Flag1On, message = "OnWidgetActivate", argument = (object)false, plays = kNone },
            new { on = UIPlayTrigger.Flag1Off, message = "OnWidgetActivate", argument = (object)false, plays = kBackward },
            new { on = UIPlayTrigger.Flag1Off, message = "OnWidgetActivate", argument = (object)true, plays = kNone },
            new { on = UIPlayTrigger.Flag2Change, message = "OnWidgetSelect", argument = (object)false, plays = kForward },
            new { on = UIPlayTrigger.Flag2On, message = "OnWidgetSelect", argument = (object)true, plays = kForward },
            new { on = UIPlayTrigger.Flag2On, message = "OnWidgetSelect", argument = (object)false, plays = kNone },
            new { on = UIPlayTrigger.Flag2Off, message = "OnWidgetSelect", argument = (object)true, plays = kNone },
            new { on = UIPlayTrigger.Flag1Change, message = "OnWidgetSelect", argument = (object)true, plays = kNone },
        };
        foreach (bool enabled in new[] { true, false })
        {
            trigger.enabled = enabled;
            foreach (var c in cases)
            {
                // Each play starts from the other direction, so that the direction it sets shows.
                tween.Play(c.plays != kForward);
                tween.enabled = false;
                trigger.trigger = c.on;
                holder.SendMessage(c.message, c.argument, SendMessageOptions.DontRequireReceiver);
                string where = c.on + " on " + c.message + "(" + c.argument + "), enabled " + enabled;
                UIPlayDirection expected = enabled ? c.plays : kNone;
                Assert.AreEqual(expected != kNone, tween.enabled, where);
                if (expected != kNone)
                    Assert.AreEqual(expected, tween.direction, where);
            }
        }
        Assert.AreEqual(UIPlayTrigger.Click, holder.AddComponent<UIAnimationTrigger>().trigger, "plays on a click");
    }

    // A trigger enabled again replays the hover only when it was hovered: a HoverOff trigger never hovered stays
    // still.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator OnlyAHoveredTriggerReplaysWhenEnabled()
    {
        var holder = new GameObject("Holder");
        UIAlphaTween tween = AddTween(holder, 0, 10f);
        UITweenTrigger trigger = holder.AddComponent<UITweenTrigger>();
        trigger.trigger = UIPlayTrigger.HoverOff;
        var target = new GameObject("Target");
        target.AddComponent<TriggerLog>();
        UIMessageTrigger message = holder.AddComponent<UIMessageTrigger>();
        message.trigger = UIMessageTrigger.Event.HoverOff;
        message.messageName = "OnTriggered";
        message.messageTarget = target;
        yield return null;
        trigger.enabled = false;
        trigger.enabled = true;
        message.enabled = false;
        message.enabled = true;
        Assert.IsFalse(tween.enabled);
        CollectionAssert.IsEmpty(TriggerLog.heard);

        // Hovered, then enabled again with the pointer gone: the replay is the leave.
        holder.SendMessage("OnWidgetHover", true);
        message.enabled = false;
        message.enabled = true;
        CollectionAssert.AreEqual(new[] { "Target from Holder" }, TriggerLog.heard);
    }

    // On an inactive target a tween trigger does nothing unless told to activate it first; enabled again while
    // hovered, a HoverOn trigger plays again.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATweenTriggerActivatesItsTargetFirstWhenAsked()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        var target = new GameObject("Panel");
        UIAlphaTween tween = AddTween(target, 0, 1f);
        target.SetActive(false);
        UITweenTrigger trigger = button.gameObject.AddComponent<UITweenTrigger>();
        trigger.tweenTarget = target;
        trigger.trigger = UIPlayTrigger.HoverOn;
        yield return null;

        trigger.SendMessage("OnWidgetHover", true);
        Assert.IsFalse(target.activeSelf, "left inactive");
        trigger.ifDisabledOnPlay = UIEnableCondition.ActivateFirst;
        UICamera.SetHoverHold(button.gameObject, true);
        Assert.IsTrue(target.activeSelf, "activated first");
        Assert.IsTrue(tween.enabled, "and played");
        tween.enabled = false;
        trigger.enabled = false;
        trigger.enabled = true;
        Assert.IsTrue(tween.enabled, "played again when enabled while hovered");
        UICamera.SetHoverHold(button.gameObject, false);
    }

    // A tween trigger without a target takes its own object; with includeChildren the tweens below play too. Flip
    // turns each tween from where it stands, reset rewinds it, and the finish callback, target and message are handed
    // on (a finish target without a message leaves the tween's own).
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ATweenTriggerHandsItsSettingsToEachTween()
    {
        var holder = new GameObject("Holder");
        UIAlphaTween own = AddTween(holder, 0, 0.5f);
        var child = new GameObject("Child");
        child.transform.parent = holder.transform;
        UIAlphaTween below = AddTween(child, 0, 0.5f);
        UITweenTrigger trigger = holder.AddComponent<UITweenTrigger>();
        trigger.trigger = UIPlayTrigger.Press;
        yield return null;
        Assert.AreSame(holder, trigger.tweenTarget, "its own object");

        holder.SendMessage("OnWidgetPress", true);
        Assert.IsTrue(own.enabled);
        Assert.IsFalse(below.enabled, "only the target's own tweens");
        trigger.includeChildren = true;
        holder.SendMessage("OnWidgetPress", true);
        Assert.IsTrue(below.enabled, "and its descendants'");

        yield return null;
        yield return null;
        Assert.Greater(own.progress, 0f);
        trigger.playDirection = UIPlayDirection.Flip;
        holder.SendMessage("OnWidgetPress", false);
        Assert.AreEqual(UIPlayDirection.Backward, own.direction, "flipped from where it stands");
        own.enabled = false;
        own.Reset();
        holder.SendMessage("OnWidgetPress", false);
        Assert.AreEqual(UIPlayDirection.Forward, own.direction, "flipped from its start, whatever the release");

        trigger.playDirection = UIPlayDirection.Forward;
        yield return null;
        holder.SendMessage("OnWidgetPress", true);
        Assert.Greater(own.progress, 0f, "played on from where it was");
        trigger.resetOnPlay = true;
        holder.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(0f, own.progress, "reset to its start");

        var listener = new GameObject("Listener");
        var kept = new GameObject("Kept");
        own.finishTarget = kept;
        own.finishMessage = "OnKept";
        UITweenerFinished handler = t => { };
        trigger.finishedHandler = handler;
        trigger.finishTarget = listener;
        holder.SendMessage("OnWidgetPress", true);
        Assert.AreSame(handler, own.finishedHandler);
        Assert.AreSame(kept, own.finishTarget, "no finish message: the tween keeps its own");
        trigger.finishMessage = "OnDone";
        holder.SendMessage("OnWidgetPress", true);
        Assert.AreSame(listener, below.finishTarget);
        Assert.AreEqual("OnDone", below.finishMessage);
    }

    // DisableAfterForward switches the target off once every tween of the group has stopped after a forward play;
    // without tweens it is switched off at once. Flag 2 (the selection) always plays forwards, Flag1 (the toggle's
    // message) follows its state.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator ATweenTriggerSwitchesItsTargetOffAfterAForwardPlay()
    {
        var target = new GameObject("Target");
        UIAlphaTween shortOne = AddTween(target, 0, 0.05f);
        UIAlphaTween longOne = AddTween(target, 0, 0.2f);
        // Another group's tween, still running, does not hold the switch-off.
        UIAlphaTween unrelated = AddTween(target, 1, 100f);
        unrelated.enabled = true;
        var holder = new GameObject("Holder");
        UITweenTrigger trigger = holder.AddComponent<UITweenTrigger>();
        trigger.tweenTarget = target;
        trigger.trigger = UIPlayTrigger.Flag2Off;
        trigger.disableWhenFinished = UIDisableCondition.DisableAfterForward;
        yield return null;

        holder.SendMessage("OnWidgetSelect", false);
        Assert.AreEqual(UIPlayDirection.Forward, shortOne.direction, "Flag2Off plays forwards");
        int frames = 0;
        while (longOne.enabled)
        {
            Assert.IsTrue(target.activeSelf, "the long tween still runs");
            ++frames;
            yield return null;
        }
        yield return null;
        Assert.IsFalse(target.activeSelf);
        Assert.Greater(frames, 3);
        Assert.IsNull(trigger.activeTweens, "the play is over");

        target.SetActive(true);
        trigger.trigger = UIPlayTrigger.Flag1Change;
        holder.SendMessage("OnWidgetActivate", false);
        Assert.AreEqual(UIPlayDirection.Backward, longOne.direction);
        while (longOne.enabled)
            yield return null;
        yield return null;
        Assert.IsTrue(target.activeSelf, "a backward end keeps it on");

        var empty = new GameObject("Empty");
        trigger.tweenTarget = empty;
        trigger.disableWhenFinished = UIDisableCondition.KeepActive;
        holder.SendMessage("OnWidgetActivate", true);
        Assert.IsTrue(empty.activeSelf, "kept on when asked");
        trigger.disableWhenFinished = UIDisableCondition.DisableAfterForward;
        holder.SendMessage("OnWidgetActivate", true);
        Assert.IsFalse(empty.activeSelf, "no tweens: off at once");
    }

    // A relayed key acts as a press and a click on its object; a tap shows an object. Keys pressed in a test count
    // only when entered before its first frame.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ClicksAndKeysActOnObjects()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        var shown = new GameObject("Shown");
        shown.SetActive(false);
        UIClickSetsActive shows = button.gameObject.AddComponent<UIClickSetsActive>();
        shows.activationTarget = shown;
        button.gameObject.AddComponent<UIKeyPressRelay>().relayKey = KeyCode.A;
        Device.SetKey((int)KeyCode.A, true);
        Device.SetKey((int)KeyCode.A, false);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Button:Press(True)", "Button:Press(False)", "Button:Click" },
                                  MessageLog.heard);
        Assert.IsTrue(shown.activeSelf, "the relayed click");
        shown.SetActive(false);

        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        Assert.IsTrue(shown.activeSelf);
    }

    // While a text field has the keyboard the key is the field's.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ARelayedKeyWaitsWhileTextHasTheKeyboard()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        button.gameObject.AddComponent<UIKeyPressRelay>().relayKey = KeyCode.A;
        var field = new GameObject("Field");
        UIBitmapFont font = TestFonts.MakeBlockFont();
        TestFonts.AddLabel(font, field.transform, Vector2.zero, "");
        field.AddComponent<UITextInput>();
        UICamera.selectedObject = field;
        UICamera.textInputFocused = true;
        Device.SetKey((int)KeyCode.A, true);
        Device.SetKey((int)KeyCode.A, false);
        yield return null;
        Assert.IsTrue(UICamera.textInputFocused);
        CollectionAssert.IsEmpty(MessageLog.heard);
        TestFonts.Destroy(font);
    }

    // Shift+Tab takes the first set of left, up, down, right; arrows take their own neighbour; a click may select.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator KeysMoveTheSelectionToNeighbours()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        TestQuad right = scene.AddButton("Right", new Vector2(20f, 0f), new Vector2(10f, 10f), Color.white, 1);
        TestQuad down = scene.AddButton("Down", new Vector2(0f, -20f), new Vector2(10f, 10f), Color.white, 1);
        UIKeyNavigator navigator = button.gameObject.AddComponent<UIKeyNavigator>();
        navigator.rightNeighbour = right;
        navigator.startsSelected = true;
        yield return null;
        Assert.AreSame(button.gameObject, UICamera.selectedObject);

        Device.SetKey((int)KeyCode.LeftShift, true);
        yield return null;
        navigator.SendMessage("OnWidgetKey", KeyCode.Tab);
        Assert.AreSame(right.gameObject, UICamera.selectedObject, "the last choice of the shifted order");
        navigator.SendMessage("OnWidgetKey", KeyCode.DownArrow);
        Assert.AreSame(right.gameObject, UICamera.selectedObject, "no neighbour below");
        navigator.downNeighbour = down;
        navigator.SendMessage("OnWidgetKey", KeyCode.Tab);
        Assert.AreSame(down.gameObject, UICamera.selectedObject, "shifted: down before right");
        navigator.clickSelects = right;
        navigator.SendMessage("OnWidgetClick", SendMessageOptions.DontRequireReceiver);
        Assert.AreSame(right.gameObject, UICamera.selectedObject);
    }

    // Each arrow takes its own neighbour; Tab takes the first set of right, down, up, left, and with either shift key
    // held the first set of left, up, down, right. A disabled or inactive navigator moves nothing.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator EachKeyTakesItsNeighbourInItsOrder()
    {
        var from = new GameObject("From");
        var up = new GameObject("Up");
        var down = new GameObject("Down");
        var left = new GameObject("Left");
        var right = new GameObject("Right");
        UIKeyNavigator navigator = from.AddComponent<UIKeyNavigator>();
        navigator.upNeighbour = up.transform;
        navigator.downNeighbour = down.transform;
        navigator.leftNeighbour = left.transform;
        navigator.rightNeighbour = right.transform;
        yield return null;
        Assert.IsNull(UICamera.selectedObject, "not selected at the start unless asked");

        var arrows = new[] { KeyCode.UpArrow, KeyCode.DownArrow, KeyCode.LeftArrow, KeyCode.RightArrow };
        var reached = new[] { up, down, left, right };
        for (int i = 0; i < arrows.Length; ++i)
        {
            UICamera.selectedObject = from;
            from.SendMessage("OnWidgetKey", arrows[i]);
            Assert.AreSame(reached[i], UICamera.selectedObject, arrows[i].ToString());
        }

        // Tab, the neighbours taken away one by one in its order.
        foreach (GameObject expected in new[] { right, down, up, left })
        {
            UICamera.selectedObject = from;
            from.SendMessage("OnWidgetKey", KeyCode.Tab);
            Assert.AreSame(expected, UICamera.selectedObject, "Tab to " + expected.name);
            navigator.rightNeighbour = expected == right ? null : navigator.rightNeighbour;
            navigator.downNeighbour = expected == down ? null : navigator.downNeighbour;
            navigator.upNeighbour = expected == up ? null : navigator.upNeighbour;
        }

        foreach (KeyCode shift in new[] { KeyCode.LeftShift, KeyCode.RightShift })
        {
            navigator.upNeighbour = up.transform;
            navigator.downNeighbour = down.transform;
            navigator.leftNeighbour = left.transform;
            navigator.rightNeighbour = right.transform;
            Device.SetKey((int)shift, true);
            yield return null;
            foreach (GameObject expected in new[] { left, up, down, right })
            {
                UICamera.selectedObject = from;
                from.SendMessage("OnWidgetKey", KeyCode.Tab);
                Assert.AreSame(expected, UICamera.selectedObject, shift + "+Tab to " + expected.name);
                navigator.leftNeighbour = expected == left ? null : navigator.leftNeighbour;
                navigator.upNeighbour = expected == up ? null : navigator.upNeighbour;
                navigator.downNeighbour = expected == down ? null : navigator.downNeighbour;
            }
            Device.SetKey((int)shift, false);
            yield return null;
        }

        UICamera.selectedObject = from;
        navigator.enabled = false;
        from.SendMessage("OnWidgetKey", KeyCode.RightArrow);
        navigator.clickSelects = up.transform;
        from.SendMessage("OnWidgetClick");
        Assert.AreSame(from, UICamera.selectedObject, "disabled");
        navigator.enabled = true;
        var parent = new GameObject("Parent");
        from.transform.parent = parent.transform;
        parent.SetActive(false);
        navigator.SendMessage("OnWidgetKey", KeyCode.RightArrow);
        Assert.AreSame(from, UICamera.selectedObject, "inactive");
        parent.SetActive(true);

        // A navigator that starts selected leaves a selection made before it.
        var late = new GameObject("Late");
        late.AddComponent<UIKeyNavigator>().startsSelected = true;
        yield return null;
        Assert.AreSame(from, UICamera.selectedObject, "the earlier selection stays");
    }

    // A click shows or hides the target as asked; a disabled one does neither.
    [Test]
    public void AClickSetsItsTargetsState()
    {
        var holder = new GameObject("Holder");
        var target = new GameObject("Target");
        UIClickSetsActive shows = holder.AddComponent<UIClickSetsActive>();
        shows.activationTarget = target;
        shows.activationState = false;
        holder.SendMessage("OnWidgetClick");
        Assert.IsFalse(target.activeSelf, "hidden");
        shows.activationState = true;
        shows.enabled = false;
        holder.SendMessage("OnWidgetClick");
        Assert.IsFalse(target.activeSelf, "disabled");
    }

    // The language chooser fills its menu with the table's languages and switches the language it is told.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator ALanguageChooserFillsItsMenu()
    {
        TestPreferences preferences = TestPreferences.Open();
        var english = (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset));
        var german = (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset));
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { english, null, german };
        table.startingLanguage = "English";
        holder.SetActive(true);
        var chooserObject = new GameObject("Chooser");
        UIChoiceMenu menu = chooserObject.AddComponent<UIChoiceMenu>();
        menu.choices.Add("stale");
        chooserObject.AddComponent<UILanguageChooser>();
        yield return null;

        CollectionAssert.AreEqual(new[] { "English", "German" }, menu.choices);
        Assert.AreEqual("English", menu.choice);
        menu.choice = "German";
        Assert.AreEqual("German", table.currentLanguage);

        // A second chooser shows the language now in force; a table without files leaves a menu as it was.
        var second = new GameObject("Second");
        UIChoiceMenu secondMenu = second.AddComponent<UIChoiceMenu>();
        second.AddComponent<UILanguageChooser>();
        yield return null;
        Assert.AreEqual("German", secondMenu.choice);
        var third = new GameObject("Third");
        UIChoiceMenu thirdMenu = third.AddComponent<UIChoiceMenu>();
        thirdMenu.choices.Add("kept");
        third.AddComponent<UILanguageChooser>();
        table.languageAssets = new TextAsset[0];
        yield return null;
        CollectionAssert.AreEqual(new[] { "kept" }, thirdMenu.choices);

        Object.DestroyImmediate(holder);
        Assert.DoesNotThrow(() => chooserObject.GetComponent<UILanguageChooser>().OnLanguageChosen("English"),
                            "no table");
        preferences.Close();
    }
    // A click plays the clip forwards and clears the button's selection; with the Press trigger a release plays it
    // backwards, and the finish message goes to the finish target.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator AnAnimationTriggerPlaysItsClip()
    {
        TestQuad button = scene.AddButton("Button", Vector2.zero, new Vector2(10f, 10f), Color.white, 1);
        var moved = new GameObject("Moved");
        var animation = (Animation)moved.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.1f, 3f));
        animation.AddClip(clip, "slide");
        UIAnimationTrigger trigger = button.gameObject.AddComponent<UIAnimationTrigger>();
        trigger.targetAnimation = animation;
        trigger.clipName = "slide";
        trigger.clearSelection = true;
        trigger.finishTarget = moved;
        trigger.finishMessage = "OnAnimationDone";
        moved.AddComponent<TriggerLog>();
        yield return null;
        foreach (object frame in ToggleTests.Tap(0f, 0f))
            yield return frame;
        Assert.IsNull(UICamera.selectedObject, "the click took the selection away again");
        ActiveAnimation player = moved.GetComponent<ActiveAnimation>();
        Assert.IsNotNull(player);
        for (int i = 0; i < 20 && player.enabled; ++i)
            yield return null;
        Assert.AreEqual(3f, moved.transform.localPosition.x, 1e-4f);

        trigger.trigger = UIPlayTrigger.Press;
        button.SendMessage("OnWidgetPress", false);
        for (int i = 0; i < 20 && player.enabled; ++i)
            yield return null;
        Assert.AreEqual(0f, moved.transform.localPosition.x, 1e-4f, "the release played it backwards");
        CollectionAssert.Contains(TriggerLog.heard, "Moved done", "the finish message");
    }

    // Without an animation set the trigger drives its own object's; it clears only its own selection and only when
    // asked; it may switch an inactive object on, switch it off at the end, and hands on its finish callback.
    [PlayTest(MaxFrames = 45)]
    public IEnumerator AnAnimationTriggerDrivesItsOwnAnimationAndHandsOnItsSettings()
    {
        var holder = new GameObject("Holder");
        var animation = (Animation)holder.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 0.05f, 3f));
        animation.AddClip(clip, "slide");
        UIAnimationTrigger trigger = holder.AddComponent<UIAnimationTrigger>();
        trigger.clipName = "slide";
        ActiveAnimationFinished handler = a => { };
        trigger.finishedHandler = handler;
        var other = new GameObject("Other");
        yield return null;

        UICamera.selectedObject = other;
        trigger.clearSelection = true;
        holder.SendMessage("OnWidgetClick");
        Assert.AreSame(animation, trigger.targetAnimation, "its own object's");
        ActiveAnimation player = holder.GetComponent<ActiveAnimation>();
        Assert.IsNotNull(player);
        Assert.AreSame(handler, player.finishedHandler);
        Assert.AreSame(other, UICamera.selectedObject, "another object's selection stays");
        UICamera.selectedObject = holder;
        trigger.clearSelection = false;
        holder.SendMessage("OnWidgetClick");
        Assert.AreSame(holder, UICamera.selectedObject, "kept unless asked");

        var moved = new GameObject("Moved");
        var away = (Animation)moved.AddComponent(typeof(Animation));
        away.AddClip(clip, "slide");
        moved.SetActive(false);
        trigger.targetAnimation = away;
        holder.SendMessage("OnWidgetClick");
        Assert.IsFalse(moved.activeSelf, "left inactive");
        trigger.ifDisabledOnPlay = UIEnableCondition.ActivateFirst;
        trigger.disableWhenFinished = UIDisableCondition.DisableAfterForward;
        holder.SendMessage("OnWidgetClick");
        Assert.IsTrue(moved.activeSelf, "switched on to play");
        for (int i = 0; i < 30 && moved.activeSelf; ++i)
            yield return null;
        Assert.IsFalse(moved.activeSelf, "and off once played forwards");

        // A play on from where the clip stands, or rewound first.
        var slow = new AnimationClip();
        slow.SetCurve("", typeof(Transform), "localPosition.y", AnimationCurve.Linear(0f, 0f, 10f, 10f));
        animation.AddClip(slow, "crawl");
        trigger.targetAnimation = animation;
        trigger.clipName = "crawl";
        trigger.ifDisabledOnPlay = UIEnableCondition.LeaveInactive;
        trigger.disableWhenFinished = UIDisableCondition.KeepActive;
        holder.SendMessage("OnWidgetClick");
        yield return null;
        yield return null;
        holder.SendMessage("OnWidgetClick");
        Assert.Greater(animation["crawl"].time, 0f, "played on");
        trigger.resetOnPlay = true;
        holder.SendMessage("OnWidgetClick");
        Assert.AreEqual(0f, animation["crawl"].time, "rewound");
    }
}
}
