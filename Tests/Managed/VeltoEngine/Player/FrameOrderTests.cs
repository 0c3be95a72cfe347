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

public class FrameOrderTests
{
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
}
}
