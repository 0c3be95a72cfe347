using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Notes each press, release or used event it sees, after the depth it declares; the front one may take presses for
// itself.
public class DepthProbe : MonoBehaviour
{
    public static string seen = "";
    public int depth;
    public bool takesPresses;
    public MonoBehaviour disablesOnPress;
    public int depthBefore = -100;
    public int depthRead = -100;

    void OnGUI()
    {
        depthBefore = GUI.depth;
        GUI.depth = depth;
        depthRead = GUI.depth;
        Event current = Event.current;
        if (current.type == EventType.MouseDown || current.type == EventType.MouseUp || current.type == EventType.Used)
        {
            seen += name + ":" + current.type + " ";
            if (takesPresses)
                current.Use();
            if (disablesOnPress != null && current.type == EventType.MouseDown)
                disablesOnPress.enabled = false;
        }
    }
}

// Scripts get each event in the order of the depth they declare, the front one first, until one uses it.
public class GUIOrderTests
{
    DepthProbe back;
    DepthProbe front;

    [SetUp]
    public void Place()
    {
        Device.UseScreen();
        DepthProbe.seen = "";
        back = (DepthProbe)Play.AddScript("back", typeof(DepthProbe));
        back.depth = 1;
        front = (DepthProbe)Play.AddScript("front", typeof(DepthProbe));
        front.depth = 0;
    }

    [TearDown]
    public void Remove()
    {
        Play.DestroyGameObject(back);
        Play.DestroyGameObject(front);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheFrontScriptSeesAPressFirst()
    {
        Device.Touch(1, TouchPhase.Began, 50, 50);
        yield return null;
        Assert.AreEqual("front:MouseDown back:MouseDown ", DepthProbe.seen);
        Assert.AreEqual(new[] { 1, 1 }, new[] { back.depthBefore, front.depthBefore }, "each pass starts at depth 1");
        Assert.AreEqual(new[] { 1, 0 }, new[] { back.depthRead, front.depthRead }, "and reads back what it set");
        Device.Touch(1, TouchPhase.Ended, 50, 50);
        yield return null;
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnEventUsedInFrontGoesNoFurther()
    {
        front.takesPresses = true;
        Device.Touch(1, TouchPhase.Began, 50, 50);
        yield return null;
        Device.Touch(1, TouchPhase.Ended, 50, 50);
        yield return null;
        Assert.AreEqual("front:MouseDown front:MouseUp ", DepthProbe.seen,
                        "none reaching the back; the far-away release lies outside every clip and reads as ignored");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator AScriptWithoutLayoutSeesTheEventBeforeAllOthers()
    {
        back.useGUILayout = false;
        Device.Touch(1, TouchPhase.Began, 50, 50);
        yield return null;
        Assert.AreEqual("back:MouseDown front:MouseDown ", DepthProbe.seen);
        Device.Touch(1, TouchPhase.Ended, 50, 50);
        yield return null;
    }

    // A disabled script hears nothing; enabled again, it comes after the scripts of its depth that stayed.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator ADisabledScriptHearsNothingAndEnabledAgainComesLastOfItsDepth()
    {
        DepthProbe other = (DepthProbe)Play.AddScript("other", typeof(DepthProbe));
        other.depth = 0;
        try
        {
            front.enabled = false;
            Device.Touch(1, TouchPhase.Began, 50, 50);
            yield return null;
            Assert.AreEqual("other:MouseDown back:MouseDown ", DepthProbe.seen);
            Device.Touch(1, TouchPhase.Ended, 50, 50);
            yield return null;
            front.enabled = true;
            DepthProbe.seen = "";
            Device.Touch(2, TouchPhase.Began, 50, 50);
            yield return null;
            Assert.AreEqual("other:MouseDown front:MouseDown back:MouseDown ", DepthProbe.seen);
            Device.Touch(2, TouchPhase.Ended, 50, 50);
            yield return null;
        }
        finally
        {
            Play.DestroyGameObject(other);
        }
    }

    // A script switched off by an earlier one's pass hears nothing more of that event.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AScriptDisabledDuringThePressHearsNoMoreOfIt()
    {
        back.useGUILayout = false;
        back.disablesOnPress = front;
        Device.Touch(1, TouchPhase.Began, 50, 50);
        yield return null;
        Assert.AreEqual("back:MouseDown ", DepthProbe.seen);
        Device.Touch(1, TouchPhase.Ended, 50, 50);
        yield return null;
    }

    // Among the scripts without layout, one that uses the press keeps it from the later ones and from every other.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AScriptWithoutLayoutThatUsesThePressKeepsItFromTheRest()
    {
        back.useGUILayout = false;
        back.takesPresses = true;
        front.useGUILayout = false;
        DepthProbe laidOut = (DepthProbe)Play.AddScript("laidOut", typeof(DepthProbe));
        Device.Touch(1, TouchPhase.Began, 50, 50);
        yield return null;
        Assert.AreEqual("back:MouseDown ", DepthProbe.seen);
        Device.Touch(1, TouchPhase.Ended, 50, 50);
        yield return null;
        Play.DestroyGameObject(laidOut);
    }
}
}
