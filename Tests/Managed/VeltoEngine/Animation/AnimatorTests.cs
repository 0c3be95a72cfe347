using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Counts what its Animator tells it.
public class AnimatorIKListener : MonoBehaviour
{
    public int ikCalls;
    public int lastLayer = -1;

    void OnAnimatorIK(int layer)
    {
        ++ikCalls;
        lastLayer = layer;
    }
}

// Also takes the root motion, and so keeps the body where it is.
public class AnimatorMoveListener : AnimatorIKListener
{
    public int moveCalls;

    void OnAnimatorMove()
    {
        ++moveCalls;
    }
}

public class AnimatorTests
{
    [PlayTest(MaxFrames = 100)]
    public IEnumerator AWalkingHumanoidMovesForwardAndAsksItsScriptForIKEachFrame()
    {
        var walker = (AnimatorIKListener)Play.AddWalkingHumanoid("Walker", typeof(AnimatorIKListener), true);
        yield return null;
        Vector3 start = walker.transform.position;
        int calls = walker.ikCalls;
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        Assert.AreEqual(calls + 20, walker.ikCalls);
        Assert.AreEqual(0, walker.lastLayer);
        Vector3 moved = walker.transform.position - start;
        Assert.AreEqual(20 * Play.frameSeconds * 1.4f, moved.z, 0.05f);
        Assert.AreEqual(0.0f, moved.x, 0.02f);
    }

    [PlayTest(MaxFrames = 100)]
    public IEnumerator AScriptThatTakesTheRootMotionLeavesTheBodyWhereItIs()
    {
        var walker = (AnimatorMoveListener)Play.AddWalkingHumanoid("Walker", typeof(AnimatorMoveListener), false);
        yield return null;
        Vector3 start = walker.transform.position;
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
        Assert.GreaterOrEqual(walker.moveCalls, 20);
        Assert.AreEqual(0, walker.ikCalls);
        Assert.AreEqual(start, walker.transform.position);
    }
}
}
