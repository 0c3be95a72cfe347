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

// On its third root motion, destroys its own Animator at once.
public class AnimatorBreaker : MonoBehaviour
{
    public int moveCalls;

    void OnAnimatorMove()
    {
        if (++moveCalls == 3)
            Object.DestroyImmediate(GetComponent<Animator>());
    }
}

// On its third IK request, destroys its whole game object at once.
public class AnimatorLeaver : MonoBehaviour
{
    public int ikCalls;

    void OnAnimatorIK(int layer)
    {
        if (++ikCalls == 3)
            Play.DestroyGameObject(this);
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

    [PlayTest(MaxFrames = 100)]
    public IEnumerator AnimatorsDestroyedByTheirScriptsMidPassLeaveTheOthersWalking()
    {
        var breaker = (AnimatorBreaker)Play.AddWalkingHumanoid("Breaker", typeof(AnimatorBreaker), true);
        var leaver = (AnimatorLeaver)Play.AddWalkingHumanoid("Leaver", typeof(AnimatorLeaver), true);
        var walker = (AnimatorMoveListener)Play.AddWalkingHumanoid("Walker", typeof(AnimatorMoveListener), true);
        for (int frame = 0; frame < 5; ++frame)
            yield return null;
        Assert.IsTrue(breaker.GetComponent<Animator>() == null);
        Assert.AreEqual(3, breaker.moveCalls);
        Assert.IsTrue(leaver == null);

        int moves = walker.moveCalls;
        int iks = walker.ikCalls;
        for (int frame = 0; frame < 10; ++frame)
            yield return null;
        Assert.AreEqual(3, breaker.moveCalls);
        Assert.GreaterOrEqual(walker.moveCalls, moves + 10);
        Assert.AreEqual(iks + 10, walker.ikCalls);
    }
}
}
