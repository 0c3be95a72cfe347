using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Where in a frame a waiting coroutine resumes: after the scripts' Update, before the animations move, so that it
// sees the pose of the frame before and LateUpdate sees this frame's.
public class FrameOrderProbe : MonoBehaviour
{
    public int frame;
    public Dictionary<int, float> resumed = new Dictionary<int, float>();
    public Dictionary<int, float> late = new Dictionary<int, float>();

    void Start()
    {
        StartCoroutine(Watch());
    }

    IEnumerator Watch()
    {
        while (true)
        {
            yield return null;
            resumed[frame] = transform.localPosition.x;
        }
    }

    void Update()
    {
        frame++;
    }

    void LateUpdate()
    {
        late[frame] = transform.localPosition.x;
    }
}

// Writes down its start, and nothing else.
public class StartRecorder : MonoBehaviour
{
    void Start() { Journal.Write("Start"); }
}

// Adds a StartRecorder beside itself in its first LateUpdate.
public class LateAdder : MonoBehaviour
{
    bool added;

    void LateUpdate()
    {
        if (added)
            return;
        added = true;
        Journal.Write("Adding");
        gameObject.AddComponent(typeof(StartRecorder));
    }
}

// Counts the repaint events its GUI receives.
public class RepaintCounter : MonoBehaviour
{
    public int repaints;

    void OnGUI()
    {
        if (Event.current.type == EventType.Repaint)
            repaints++;
    }
}

public class FrameOrderTests
{
    // A frame that draws repaints the scripts' GUI once, after the cameras and before the frame's end.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator EachDrawnFrameRepaintsTheGUIOnce()
    {
        OffscreenDevice.Open(64, 64);
        var counter = (RepaintCounter)Play.AddScript("Counter", typeof(RepaintCounter));
        try
        {
            yield return null;
            yield return new WaitForEndOfFrame();
            int before = counter.repaints;
            yield return null;
            yield return new WaitForEndOfFrame();
            Assert.AreEqual(before + 1, counter.repaints);
        }
        finally
        {
            Play.DestroyGameObject(counter);
            OffscreenDevice.Close();
        }
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ACoroutineResumesBeforeTheAnimationsMove()
    {
        var mover = new GameObject("Mover");
        var probe = (FrameOrderProbe)mover.AddComponent(typeof(FrameOrderProbe));
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 100, 100));
        animation.AddClip(clip, "move");
        Assert.IsTrue(animation.Play("move"));
        for (int i = 0; i < 10; i++)
            yield return null;

        int checkedFrames = 0;
        foreach (KeyValuePair<int, float> entry in probe.resumed)
        {
            float before;
            if (!probe.late.TryGetValue(entry.Key - 1, out before) || !probe.late.ContainsKey(entry.Key))
                continue;
            Assert.AreEqual(before, entry.Value, 1e-6f, "frame " + entry.Key + ": the pose of the frame before");
            Assert.Less(entry.Value, probe.late[entry.Key], "frame " + entry.Key + ": the animation moves after it");
            checkedFrames++;
        }
        Assert.Greater(checkedFrames, 3);
        Object.Destroy(mover);
    }

    // An animation that animates with physics is stepped inside the fixed steps, not with the frame's animations.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator AnAnimationThatAnimatesWithPhysicsMovesInTheFixedSteps()
    {
        var mover = new GameObject("PhysicsMover");
        var animation = (Animation)mover.AddComponent(typeof(Animation));
        animation.animatePhysics = true;
        var clip = new AnimationClip();
        clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 100, 100));
        animation.AddClip(clip, "move");
        Assert.IsTrue(animation.Play("move"));
        for (int i = 0; i < 10; i++)
            yield return null;
        Assert.Greater(mover.transform.localPosition.x, 0.0f);
        Object.Destroy(mover);
    }

    static int FrameOf(string entry)
    {
        return int.Parse(entry.Substring(entry.LastIndexOf(' ') + 1));
    }

    // A behaviour starts in the first pass of scripts after it was added: one added once the frame has ended starts
    // before the fixed steps and updates of the next frame, one added by a LateUpdate starts in that same frame.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator ABehaviourStartsInTheFirstPassAfterItWasAdded()
    {
        Journal.entries.Clear();
        MonoBehaviour marker = Play.AddScript("Marker", typeof(PassMarker));
        yield return null;
        yield return new WaitForEndOfFrame();
        Journal.Write("Adding");
        Play.AddScriptBeside(marker, typeof(StartRecorder));
        yield return null;
        Play.AddScript("Adder", typeof(LateAdder));
        yield return null;
        yield return null;

        List<string> entries = Journal.entries;
        int atEndOfFrame = entries.FindIndex(entry => entry.StartsWith("Adding "));
        Assert.AreEqual("Start " + (FrameOf(entries[atEndOfFrame]) + 1), entries[atEndOfFrame + 1]);
        int inLateUpdate = entries.FindLastIndex(entry => entry.StartsWith("Adding "));
        Assert.Greater(inLateUpdate, atEndOfFrame);
        int started = entries.FindIndex(inLateUpdate, entry => entry.StartsWith("Start "));
        Assert.AreEqual("Start " + FrameOf(entries[inLateUpdate]), entries[started]);
    }
}
}
