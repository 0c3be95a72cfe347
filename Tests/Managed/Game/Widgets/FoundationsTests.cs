using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Widgets
{
// The kit's list and its math.
public class FoundationsTests
{
    static UIKitList<string> ListOf(params string[] items)
    {
        var list = new UIKitList<string>();
        foreach (string item in items)
            list.Add(item);
        return list;
    }

    static string[] Contents(UIKitList<string> list)
    {
        var copy = new string[list.count];
        System.Array.Copy(list.items, copy, list.count);
        return copy;
    }

    [Test]
    public void AListGrowsFrom32AndKeepsItsArrayWhenCleared()
    {
        var list = new UIKitList<int>();
        Assert.IsNull(list.ToArray());
        Assert.AreEqual(0, list.Pop());
        Assert.IsFalse(list.Contains(0));
        Assert.IsFalse(list.GetEnumerator().MoveNext());
        for (int i = 0; i < 33; ++i)
            list.Add(i);
        Assert.AreEqual(64, list.items.Length);
        Assert.AreEqual(31, list.items[31]);
        int[] kept = list.items;
        list.Clear();
        list.Add(7);
        Assert.AreSame(kept, list.items);
        Assert.AreEqual(7, list[0]);

        var small = new UIKitList<int>();
        small.Add(1);
        small.Add(2);
        int[] exact = small.ToArray();
        Assert.AreEqual(2, exact.Length);
        Assert.AreSame(exact, small.items);
        small.Add(3);
        Assert.AreEqual(32, small.items.Length);
        CollectionAssert.AreEqual(new[] { 1, 2, 3 }, small.ToArray());
    }

    [Test]
    public void InsertingAndRemovingKeepOrder()
    {
        UIKitList<string> list = ListOf("a", "b");
        list.Insert(0, "x");
        list.Insert(9, "z");
        CollectionAssert.AreEqual(new[] { "x", "a", "b", "z" }, Contents(list));
        Assert.Throws<System.ArgumentOutOfRangeException>(() => list.Insert(-1, "n"));

        list = ListOf("a", "b", "c", "b");
        Assert.IsTrue(list.Remove("b"));
        CollectionAssert.AreEqual(new[] { "a", "c", "b" }, Contents(list));
        Assert.IsFalse(list.Remove("q"));
        list.RemoveAt(3);
        list.RemoveAt(-1);
        Assert.AreEqual(3, list.count);
        list.RemoveAt(0);
        CollectionAssert.AreEqual(new[] { "c", "b" }, Contents(list));
        Assert.AreEqual("b", list.Pop());
        Assert.IsFalse(ListOf("a", null).Contains(null), "null entries never match");
    }

    [Test]
    public void SortingIsStable()
    {
        UIKitList<string> list = ListOf("b2", "a1", "b1", "a2");
        list.Sort((left, right) => left[0].CompareTo(right[0]));
        CollectionAssert.AreEqual(new[] { "a1", "a2", "b2", "b1" }, Contents(list));
    }

    // The walk reads the live list: what is added is produced, and removing the current element skips the next.
    [Test]
    public void AWalkFollowsTheLiveList()
    {
        UIKitList<string> list = ListOf("a", "b", "c");
        var seen = new List<string>();
        foreach (string item in list)
        {
            seen.Add(item);
            if (item == "a")
                list.Add("d");
            if (item == "b")
                list.Remove("b");
        }
        CollectionAssert.AreEqual(new[] { "a", "b", "d" }, seen);
        UIKitListEnumerator<string> walk = list.GetEnumerator();
        walk.Dispose();
        Assert.IsFalse(walk.MoveNext());
        Assert.Throws<System.NotSupportedException>(() => walk.Reset());
    }

    [TestCase(-1, 4, ExpectedResult = 0)]
    [TestCase(4, 4, ExpectedResult = 3)]
    [TestCase(2, 4, ExpectedResult = 2)]
    public int LimitIndex(int value, int count)
    {
        return UIKitMath.LimitIndex(value, count);
    }

    [TestCase(-1, 4, ExpectedResult = 3)]
    [TestCase(9, 4, ExpectedResult = 1)]
    [TestCase(5, 0, ExpectedResult = 0)]
    public int CycleIndex(int value, int count)
    {
        return UIKitMath.CycleIndex(value, count);
    }

    // Huge and infinite angles end too.
    [TestCase(540f, ExpectedResult = 180f)]
    [TestCase(-540f, ExpectedResult = -180f)]
    [TestCase(181f, ExpectedResult = -179f)]
    [TestCase(180f, ExpectedResult = 180f)]
    [TestCase(7.2e9f, ExpectedResult = 0f)]
    public float NormalizeAngle(float degrees)
    {
        return UIKitMath.NormalizeAngle(degrees);
    }

    [Test]
    public void AnglesStepTheShortWayAndInfinityEnds()
    {
        Assert.AreEqual(355f, UIKitMath.StepAngle(350, 10, 5));
        Assert.AreEqual(5f, UIKitMath.StepAngle(10, 350, 5), "backwards the short way");
        Assert.AreEqual(0.25f, UIKitMath.FractionalPart(-1.75f));
        Assert.AreEqual(0.75f, UIKitMath.FractionalPart(1.75f));
        Assert.IsNaN(UIKitMath.NormalizeAngle(float.PositiveInfinity));
        Assert.IsNaN(UIKitMath.StepAngle(0, float.NegativeInfinity, 5));
    }

    [Test]
    public void ColoursPackAndDigitsRead()
    {
        Assert.AreEqual(15, UIKitMath.HexDigitValue('g'));
        Assert.AreEqual(15, UIKitMath.HexDigitValue(':'));
        Assert.AreEqual(11, UIKitMath.HexDigitValue('b'));
        Assert.AreEqual('F', UIKitMath.HexDigitChar(20));
        Assert.AreEqual('B', UIKitMath.HexDigitChar(11));
        Assert.AreEqual(0x00000080, UIKitMath.PackColor(new Color(0f, 0f, 0f, 0.5f)), "rounded: 127.5 gives 128");
        Assert.AreEqual(-1, UIKitMath.PackColor(Color.white));
        Assert.AreEqual(Color.white, UIKitMath.UnpackColor(-1));
        Assert.AreEqual("00FF80", UIKitMath.ToHexText(0x7700FF80));
        Assert.AreEqual(" 10000001", UIKitMath.BitString(0x81, 8));
        Assert.AreEqual("1 00000000 00000000 00000001", UIKitMath.BitString(0x1000001, 25));
    }

    [Test]
    public void PixelRectanglesBecomeTextureCoordinates()
    {
        Rect uv = UIKitMath.PixelsToUV(new Rect(0, 0, 64, 32), 128, 128);
        Assert.AreEqual(Rect.MinMaxRect(0, 0.75f, 0.5f, 1), uv);
        Assert.AreEqual(new Rect(0, 0, 64, 32), UIKitMath.UVToPixels(uv, 128, 128, true));
        Assert.AreEqual(new Rect(1, 2, 3, 4), UIKitMath.PixelsToUV(new Rect(1, 2, 3, 4), 0, 128));
        Assert.AreEqual(Rect.MinMaxRect(1, 2, 4, 5), UIKitMath.SnapRect(Rect.MinMaxRect(1.2f, 1.6f, 4.4f, 5.4f)));
    }

    // Content larger than the area moves only as far as its edges reach the area's.
    [TestCase(0f, 150f, ExpectedResult = 0f)]
    [TestCase(-80f, 70f, ExpectedResult = 30f)]
    [TestCase(10f, 60f, ExpectedResult = 0f)]
    [TestCase(-20f, 30f, ExpectedResult = 20f)]
    [TestCase(70f, 120f, ExpectedResult = -20f)]
    public float FitOffset(float contentMin, float contentMax)
    {
        return UIKitMath.FitOffset(new Vector2(contentMin, 0), new Vector2(contentMax, 0), Vector2.zero,
                                   new Vector2(100, 0)).x;
    }

    [Test]
    public void SpringsAndMomentumStepEachMillisecond()
    {
        Assert.AreEqual(1 - System.Math.Pow(0.99, 16), UIKitMath.SpringLerp(10, 0.016f), 1e-5);
        Assert.AreEqual(UIKitMath.SpringLerp(10, 1), UIKitMath.SpringLerp(10, 5));
        Assert.AreEqual(0f, UIKitMath.SpringLerp(10, 0));
        var velocity = new Vector3(100, 0, 0);
        Vector3 moved = UIKitMath.DampenMomentum(ref velocity, 9, 0.016f);
        Assert.AreEqual(100 * System.Math.Pow(0.991, 16), velocity.x, 1e-3);
        // The decaying velocity over the frame's milliseconds, as an integral.
        Assert.AreEqual(100 * (System.Math.Pow(0.991, 16) - 1) / System.Math.Log(0.991) * 0.06, moved.x, 1e-3);
    }

    [Test]
    public void DistancesToAQuad()
    {
        var quad = new[] { new Vector2(0, 0), new Vector2(0, 10), new Vector2(10, 10), new Vector2(10, 0) };
        Assert.AreEqual(0f, UIKitMath.DistanceToQuad(quad, new Vector2(5, 5)));
        Assert.AreEqual(3f, UIKitMath.DistanceToQuad(quad, new Vector2(13, 5)));
        Assert.AreEqual(5f, UIKitMath.DistanceToQuad(quad, new Vector2(13, 14)));
        Assert.AreEqual(2f, UIKitMath.DistanceToSegment(new Vector2(0, 2), Vector2.zero, Vector2.zero));
    }

    [Test]
    public void BoundsOfWidgets()
    {
        var empty = new GameObject("Empty");
        empty.transform.position = new Vector3(1, 2, 3);
        Bounds none = UIKitMath.CalculateWorldBounds(empty.transform);
        Assert.AreEqual(new Vector3(1, 2, 3), none.center);
        Assert.AreEqual(Vector3.zero, none.size);
        Assert.AreEqual(Vector3.zero, UIKitMath.CalculateRelativeBounds(empty.transform, empty.transform).center);

        var top = new GameObject("Top");
        top.transform.position = new Vector3(100, 0, 0);
        WidgetStage.AddQuad("A", WidgetStage.NewMaterial("M"), new Vector2(10, 0), new Vector2(20, 10), Color.white, 0,
                            top.transform);
        WidgetStage.AddQuad("B", WidgetStage.NewMaterial("M"), new Vector2(-10, 5), new Vector2(4, 4), Color.white, 0,
                            top.transform);
        Bounds own = UIKitMath.CalculateOwnBounds(top.transform);
        Assert.AreEqual(new Vector3(-12, -5, 0), own.min);
        Assert.AreEqual(new Vector3(20, 7, 0), own.max);
        Assert.AreEqual(new Vector3(88, -5, 0), UIKitMath.CalculateWorldBounds(top.transform).min);
    }
}
}
