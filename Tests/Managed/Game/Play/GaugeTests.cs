using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The segment gauges of charge and life, and the background's shuffled rotation.
public class GaugeTests
{
    readonly List<GameObject> made = new List<GameObject>();

    [TearDown]
    public void TearDown()
    {
        foreach (GameObject each in made)
            Object.DestroyImmediate(each);
        made.Clear();
    }

    Component[] Segments(string name, int count)
    {
        var segments = new Component[count];
        for (int i = 0; i < count; ++i)
        {
            var segment = new GameObject(name + i);
            made.Add(segment);
            segments[i] = segment.transform;
        }
        return segments;
    }

    static int Shown(Component[] segments)
    {
        int shown = 0;
        for (int i = 0; i < segments.Length; ++i)
        {
            if (segments[i].gameObject.activeSelf)
            {
                Assert.AreEqual(shown, i, "segments are shown from the first");
                ++shown;
            }
        }
        return shown;
    }

    T Make<T>() where T : Component
    {
        var owner = new GameObject(typeof(T).Name);
        made.Add(owner);
        return owner.AddComponent<T>();
    }

    [Test]
    public void AChargeGaugeShowsWholeStepsOfItsValue()
    {
        var gauge = Make<SegmentGauge>();
        Assert.AreEqual(100f, gauge.maxValue, "before its set-up");
        gauge.segments = Segments("Charge", 10);
        gauge.Setup(1.0f, 0.35f);
        Assert.AreEqual(3, Shown(gauge.segments));
        gauge.SetValue(0.95f);
        Assert.AreEqual(9, Shown(gauge.segments), "a tenth of the maximum for each segment");
        gauge.SetValue(1.0f);
        Assert.AreEqual(10, Shown(gauge.segments));
        gauge.segments[9].gameObject.SetActive(false);
        gauge.SetValue(1.0f);
        Assert.AreEqual(9, Shown(gauge.segments), "the same value again changes nothing");

        gauge.Setup(1.0f, 1.0f);
        Assert.AreEqual(10, Shown(gauge.segments), "a new set-up shows the value even when it is the last one");
        gauge.segments = new Component[0];
        gauge.Setup(1.0f, 0.5f);
        gauge.SetValue(0.7f);
    }

    [Test]
    public void TheLifeGaugeTurnsToItsLowLookAtTheThreshold()
    {
        var gauge = Make<ThresholdSegmentGauge>();
        Assert.AreEqual(50, gauge.threshold, "before its set-up");
        Assert.AreEqual(200, gauge.maxValue);
        gauge.normalSegments = Segments("Normal", 10);
        gauge.lowSegments = Segments("Low", 10);
        gauge.Setup(100, 50);
        Assert.AreEqual(10, Shown(gauge.normalSegments), "a set-up shows the gauge full");
        var cases = new[] { new { life = 100, normal = 10, low = 0 }, new { life = 51, normal = 6, low = 0 },
                            new { life = 50, normal = 0, low = 5 }, new { life = 1, normal = 0, low = 1 },
                            new { life = 80, normal = 8, low = 0 }, new { life = 0, normal = 0, low = 0 } };
        foreach (var each in cases)
        {
            gauge.SetValue(each.life);
            Assert.AreEqual(each.normal, Shown(gauge.normalSegments), "normal at " + each.life);
            Assert.AreEqual(each.low, Shown(gauge.lowSegments), "low at " + each.life);
        }
        // The step is the whole part of the maximum over the segments: 105 over 10 steps by 10, so 91 fills them all.
        gauge.Setup(105, 50);
        gauge.SetValue(91);
        Assert.AreEqual(10, Shown(gauge.normalSegments), "steps of ten, not of ten and a half");
        gauge.normalSegments = new Component[0];
        gauge.lowSegments = new Component[0];
        gauge.Setup(100, 50);
        gauge.SetValue(20);
        Assert.AreEqual(0f, gauge.step, "no segments, nothing to divide by");
    }

    [Test]
    public void AShuffledOrderHoldsEveryImageOnce()
    {
        for (int n = 0; n <= 7; ++n)
        {
            for (int round = 0; round < 20; ++round)
            {
                List<int> order = RotatingImageSet.ShuffledOrder(n);
                var sorted = new List<int>(order);
                sorted.Sort();
                for (int i = 0; i < n; ++i)
                    Assert.AreEqual(i, sorted[i], "n = " + n + ": " + string.Join(",", order.ConvertAll(x => x.ToString())
                                                                                            .ToArray()));
                Assert.AreEqual(n, order.Count);
            }
        }
    }

    // Only the first place is drawn from the whole list: the middle one's range has equal bounds and the last one's,
    // reversed, holds only itself. Of three, the first trades places with any of them and the rest stay.
    [Test]
    public void AShuffleOfThreeDrawsOnlyTheFirstPlace()
    {
        var firsts = new HashSet<int>();
        for (int round = 0; round < 200; ++round)
        {
            List<int> order = RotatingImageSet.ShuffledOrder(3);
            firsts.Add(order[0]);
            for (int k = 1; k < 3; ++k)
            {
                if (k != order[0])
                    Assert.AreEqual(k, order[k], "round " + round + ": only the first traded");
            }
        }
        Assert.AreEqual(3, firsts.Count, "any of the three may come first");
    }

    // Two targets show two consecutive entries of the order and move on together, every second: forty test frames.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheBackgroundCyclesThroughItsImagesInOneOrder()
    {
        var first = Make<UITextureWidget>();
        var second = Make<UITextureWidget>();
        var rotation = Make<RotatingImageSet>();
        Assert.AreEqual(5f, rotation.interval, "five seconds unless the scene says otherwise");
        rotation.targets = new[] { first, second };
        rotation.interval = 1f;
        var images = new Texture[] { new Texture2D(2, 2), new Texture2D(2, 2), new Texture2D(2, 2) };
        rotation.SetImages(images);
        Assert.AreEqual(3, rotation.order.Count, "the images' order is drawn at once");
        VeltoEngine.Testing.Play.CaptureLog();
        rotation.SetImages(new Texture[0]);
        Assert.AreSame(images, rotation.images, "an empty set keeps the images");
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(), RotatingImageSet.NoImagesText);
        rotation.order = new List<int>();
        rotation.RefreshOrder();
        Assert.AreEqual(3, rotation.order.Count, "a refresh draws an order for the images held");
        rotation.ShowNow();
        yield return null;

        Assert.IsNotNull(first.texture, "shown at once");
        var shown = new List<Texture>();
        int seen = 0;
        int waited = 0;
        while (shown.Count < 4)
        {
            if (rotation.counter != seen)
            {
                int change = shown.Count;
                Assert.AreEqual(2 * (change + 1), rotation.counter, "one step for each target");
                Assert.AreSame(images[rotation.order[(2 * change) % 3]], first.texture, "change " + change);
                Assert.AreSame(images[rotation.order[(2 * change + 1) % 3]], second.texture, "the next entry beside it");
                if (change > 0)
                {
                    Assert.GreaterOrEqual(waited, 40, "held for the interval");
                    Assert.LessOrEqual(waited, 41);
                }
                shown.Add(first.texture);
                seen = rotation.counter;
                waited = 0;
            }
            yield return null;
            ++waited;
        }
        Assert.AreEqual(3, new HashSet<Texture>(shown.GetRange(0, 3)).Count, "all three before any repeats");
        Assert.AreSame(shown[0], shown[3], "then the same order again");
    }
}
}
