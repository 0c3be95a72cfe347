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
        gauge.segments = Segments("Charge", 10);
        gauge.Setup(1.0f, 0.35f);
        Assert.AreEqual(3, Shown(gauge.segments));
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
        gauge.normalSegments = Segments("Normal", 10);
        gauge.lowSegments = Segments("Low", 10);
        gauge.Setup(100, 50);
        var cases = new[] { new { life = 100, normal = 10, low = 0 }, new { life = 51, normal = 6, low = 0 },
                            new { life = 50, normal = 0, low = 5 }, new { life = 1, normal = 0, low = 1 },
                            new { life = 0, normal = 0, low = 0 } };
        foreach (var each in cases)
        {
            gauge.SetValue(each.life);
            Assert.AreEqual(each.normal, Shown(gauge.normalSegments), "normal at " + each.life);
            Assert.AreEqual(each.low, Shown(gauge.lowSegments), "low at " + each.life);
        }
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

    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheBackgroundCyclesThroughItsImagesInOneOrder()
    {
        var target = Make<UITextureWidget>();
        var rotation = Make<RotatingImageSet>();
        rotation.targets = new[] { target };
        rotation.interval = 1f;
        var images = new Texture[] { new Texture2D(2, 2), new Texture2D(2, 2), new Texture2D(2, 2) };
        rotation.SetImages(images);
        VeltoEngine.Testing.Play.CaptureLog();
        rotation.SetImages(new Texture[0]);
        Assert.AreSame(images, rotation.images, "an empty set keeps the images");
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(), RotatingImageSet.NoImagesText);
        rotation.ShowNow();
        yield return null;

        var shown = new List<Texture> { target.texture };
        Assert.IsNotNull(target.texture, "shown at once");
        while (shown.Count < 4)
        {
            yield return null;
            if (target.texture != shown[shown.Count - 1])
                shown.Add(target.texture);
        }
        Assert.AreEqual(3, new HashSet<Texture>(shown.GetRange(0, 3)).Count, "all three before any repeats");
        Assert.AreSame(shown[0], shown[3], "then the same order again");
    }
}
}
