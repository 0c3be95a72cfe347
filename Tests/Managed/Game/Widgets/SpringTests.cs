using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Springs on the real-time clock with the game's time scale at 0.
public class SpringTests
{
    [SetUp]
    public void StopGameTime()
    {
        Time.timeScale = 0f;
    }

    [TearDown]
    public void RunAtNormalSpeed()
    {
        Time.timeScale = 1f;
    }

    // Stiffness 10 closes 1 % of the gap a millisecond: a frame of 25 ms leaves 0.99^25 of it, so a gap of 100 falls
    // under its thousandth in 28 frames. The spring is off before it reports, so a Begin from the report goes on.
    [PlayTest(MaxFrames = 82)]
    public IEnumerator ASpringArrivesDisablesAndThenReports()
    {
        var holder = new GameObject("Spring");
        SpringPosition spring = SpringPosition.Begin(holder, new Vector3(0f, 100f, 0f), 10f);
        spring.useRealTime = true;
        var listener = new GameObject("Listener").AddComponent<FinishListener>();
        spring.finishTarget = listener.gameObject;
        spring.finishMessage = "OnTweenDone";
        var reports = new List<string>();
        int moving = 0;
        spring.finishedHandler = s =>
        {
            reports.Add("arrived " + s.enabled + " " + s.transform.localPosition.y + " in moving frame " + (moving + 1));
            SpringPosition.Begin(holder, Vector3.zero, 2000f);
        };
        while (reports.Count == 0 && moving < 60)
        {
            yield return null;
            if (holder.transform.localPosition.y != 0f)
                ++moving;
        }
        CollectionAssert.AreEqual(new[] { "arrived False 100 in moving frame 28" }, reports);
        CollectionAssert.AreEqual(new Object[] { spring }, listener.heard);
        Assert.IsTrue(spring.enabled, "the handler's Begin started a new run");
        Assert.IsNull(spring.finishedHandler, "Begin clears the handler");
        yield return null;
        yield return null;
        Assert.AreEqual(Vector3.zero, holder.transform.localPosition, "a stiffness above 1000 jumps at once");
        Assert.IsFalse(spring.enabled);
        SpringPosition.Begin(holder, new Vector3(0f, 1000f, 0f), 10f);
        yield return null;
        Assert.AreEqual(1f, spring.arrivalDistance, 1e-4f, "a new run takes a thousandth of its own gap");
    }

    // Near a million the floats are 1/16 apart, so a thousandth of a gap of 1 is never reached; a step that no longer
    // moves ends the run on the destination instead.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator SpringsArriveWhereTheirSnapDistanceIsBelowTheFloatSpacing()
    {
        var far = new GameObject("Far");
        far.transform.localPosition = new Vector3(1000000f, 0f, 0f);
        SpringPosition spring = SpringPosition.Begin(far, new Vector3(1000001f, 0f, 0f), 10f);
        spring.useRealTime = true;

        WidgetStage stage = WidgetStage.Open();
        try
        {
            GameObject panelObject = stage.panel.gameObject;
            panelObject.transform.localPosition = new Vector3(0f, 1000000f, 0f);
            UIPanelScrollSpring scroll = UIPanelScrollSpring.Begin(panelObject, new Vector3(0f, 1000001f, 0f), 10f);
            int arrivals = 0;
            scroll.finishedHandler = () => ++arrivals;
            for (int frame = 0; frame < 300 && (spring.enabled || scroll.enabled); ++frame)
                yield return null;
            Assert.IsFalse(spring.enabled, "the spring arrived");
            Assert.AreEqual(1000001f, far.transform.localPosition.x);
            Assert.IsFalse(scroll.enabled, "the panel arrived");
            Assert.AreEqual(1000001f, panelObject.transform.localPosition.y);
            Assert.AreEqual(1, arrivals);
        }
        finally
        {
            stage.Close();
        }
    }

    // Across as well as down: the clip area moves back by the panel's motion in x, so the window stays put.
    [PlayTest(MaxFrames = 240)]
    public IEnumerator APanelSpringShiftsItsClipBackAcross()
    {
        var panelObject = new GameObject("Across");
        UIPanelClip panel = panelObject.AddComponent<UIPanelClip>();
        panel.clipMode = UIDrawBatch.ClipMode.ClipSharp;
        panel.clipRect = new Vector4(3f, 5f, 40f, 30f);
        UIPanelScrollSpring scroll = UIPanelScrollSpring.Begin(panelObject, new Vector3(-60f, 0f, 0f), 10f);
        for (int frame = 0; frame < 100 && scroll.enabled; ++frame)
            yield return null;
        Assert.IsFalse(scroll.enabled, "arrived");
        Assert.AreEqual(-60f, panelObject.transform.localPosition.x);
        Assert.AreEqual(63f, panel.clipRect.x, 1e-3f);
        Assert.AreEqual(5f, panel.clipRect.y, 1e-3f);

        // A second Begin clears the callback; a new run takes the 200th part of its own gap as its snap distance, and
        // the callback set after the Begin hears the arrival once.
        int arrivals = 0;
        scroll.finishedHandler = () => ++arrivals;
        UIPanelScrollSpring.Begin(panelObject, new Vector3(-60f, 0f, 0f), 10f);
        Assert.IsNull(scroll.finishedHandler, "cleared by the Begin");
        scroll = UIPanelScrollSpring.Begin(panelObject, new Vector3(140f, 0f, 0f), 10f);
        scroll.finishedHandler = () => ++arrivals;
        yield return null;
        Assert.AreEqual(1f, scroll.arrivalDistance, 1e-4f, "a 200th of 200");
        for (int frame = 0; frame < 100 && scroll.enabled; ++frame)
            yield return null;
        Assert.AreEqual(1, arrivals);
    }

    // A panel spring moves at its strength: at 20 it closes more of the gap in the same frames than at 10, the
    // strength of one added without a Begin.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator APanelSpringMovesAtItsStrength()
    {
        var soft = new GameObject("Soft");
        UIPanelScrollSpring.Begin(soft, new Vector3(0f, 100f, 0f), 10f);
        var strong = new GameObject("Strong");
        UIPanelScrollSpring.Begin(strong, new Vector3(0f, 100f, 0f), 20f);
        var plain = new GameObject("Plain");
        plain.SetActive(false);
        plain.AddComponent<UIPanelScrollSpring>().destination = new Vector3(0f, 100f, 0f);
        plain.SetActive(true);
        yield return null;
        yield return null;
        float moved = soft.transform.localPosition.y;
        Assert.Greater(moved, 0f);
        Assert.Greater(strong.transform.localPosition.y, moved + 1f, "twice the strength");
        Assert.AreEqual(moved, plain.transform.localPosition.y, "10 without a Begin");
        Object.DestroyImmediate(soft);
        Object.DestroyImmediate(strong);
        Object.DestroyImmediate(plain);
    }

    // In slow motion a scaled frame is shorter than the millisecond a spring step takes: it moves nothing, and it is
    // not taken for a step that no longer moves, so the spring waits instead of jumping onto its destination.
    [PlayTest(MaxFrames = 9)]
    public IEnumerator AFrameBelowOneStepMovesNothingAndDoesNotArrive()
    {
        Time.timeScale = 0.01f;
        yield return null;
        var holder = new GameObject("Slow");
        SpringPosition spring = SpringPosition.Begin(holder, new Vector3(0f, 100f, 0f), 10f);
        for (int i = 0; i < 4; ++i)
            yield return null;
        Assert.Greater(Time.deltaTime, 0f);
        Assert.Less(Time.deltaTime, 0.0005f);
        Assert.IsTrue(spring.enabled, "still on its way");
        Assert.AreEqual(Vector3.zero, holder.transform.localPosition);
    }

    // The clip rectangle moves back by what the content moved, so the window stays; a second Begin keeps the snap
    // distance of the first and clears the callback.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator APanelSpringShiftsItsClipBackByItsMotion()
    {
        WidgetStage stage = WidgetStage.Open();
        try
        {
            UIPanelClip panel = stage.panel;
            panel.clipRect = new Vector4(3f, 5f, 40f, 30f);
            Vector3 start = panel.transform.localPosition;
            UIPanelScrollSpring scroll = UIPanelScrollSpring.Begin(panel.gameObject, start + new Vector3(0f, 50f, 0f),
                                                                   10f);
            var calls = new List<string>();
            scroll.finishedHandler = () => calls.Add("first");
            yield return null;
            yield return null;
            float snap = scroll.arrivalDistance;
            Assert.AreEqual(50f * 0.005f, snap, 1e-5f);
            scroll = UIPanelScrollSpring.Begin(panel.gameObject, start + new Vector3(0f, 100f, 0f), 10f);
            scroll.finishedHandler = () => calls.Add("second " + scroll.enabled);
            for (int frame = 0; frame < 100 && scroll.enabled; ++frame)
            {
                yield return null;
                Assert.AreEqual(snap, scroll.arrivalDistance);
                Vector4 rect = panel.clipRect;
                Assert.AreEqual(5f, rect.y + (panel.transform.localPosition.y - start.y), 1e-3f, "window fixed");
            }
            CollectionAssert.AreEqual(new[] { "second False" }, calls);
            Assert.AreEqual(start.y + 100f, panel.transform.localPosition.y);
            Assert.AreEqual(new Vector4(3f, -95f, 40f, 30f), panel.clipRect);

            // Already there: arrives in the first update with the clip unchanged.
            calls.Clear();
            scroll = UIPanelScrollSpring.Begin(panel.gameObject, panel.transform.localPosition, 10f);
            scroll.finishedHandler = () => calls.Add("there");
            yield return null;
            yield return null;
            CollectionAssert.AreEqual(new[] { "there" }, calls);
            Assert.AreEqual(new Vector4(3f, -95f, 40f, 30f), panel.clipRect);
        }
        finally
        {
            stage.Close();
        }
    }

    // The snap distance is a thousandth of the gap where the run starts, measured in the space the spring drives; a
    // Begin while it moves changes where it goes but keeps that distance. In world space, a scaled and moved parent
    // does not change where the object ends up.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator TheSnapDistanceComesFromTheStartAndWorldSpringsEndOnTheWorldPoint()
    {
        var moving = new GameObject("Moving");
        SpringPosition slow = SpringPosition.Begin(moving, new Vector3(0f, 100f, 0f), 1f);
        slow.useRealTime = true;

        var parent = new GameObject("Parent");
        parent.transform.position = new Vector3(50f, 0f, 0f);
        parent.transform.localScale = new Vector3(2f, 2f, 2f);
        var child = new GameObject("Child");
        child.transform.parent = parent.transform;
        child.transform.localPosition = Vector3.zero;
        SpringPosition world = SpringPosition.Begin(child, new Vector3(0f, 100f, 0f), 2000f);
        world.useRealTime = true;
        world.inWorldSpace = true;

        yield return null;
        Assert.AreEqual(0.1f, slow.arrivalDistance, 1e-5f, "a thousandth of the gap of 100");
        Assert.AreEqual(Mathf.Sqrt(50f * 50f + 100f * 100f) * 0.001f, world.arrivalDistance, 1e-5f,
                        "the world gap, not the local one");
        Assert.IsTrue(slow.enabled, "stiffness 1 closes at most 63 % of the gap in a second");
        SpringPosition.Begin(moving, new Vector3(0f, 1000f, 0f), 1f);
        yield return null;
        Assert.AreEqual(0.1f, slow.arrivalDistance, 1e-5f, "a Begin while moving keeps the snap distance");
        Assert.AreEqual(new Vector3(0f, 1000f, 0f), slow.destination);

        for (int frame = 0; frame < 30 && world.enabled; ++frame)
            yield return null;
        Assert.IsFalse(world.enabled, "the world spring arrived");
        Assert.AreEqual(new Vector3(0f, 100f, 0f), child.transform.position);
        Assert.AreEqual(new Vector3(-25f, 50f, 0f), child.transform.localPosition);
    }
}
}
