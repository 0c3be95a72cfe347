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

    // Not clamped: past the end it goes on.
    [TestCase(0.25f, ExpectedResult = 12.5f)]
    [TestCase(1.5f, ExpectedResult = 25f)]
    public float Blend(float factor)
    {
        return UIKitMath.Blend(10f, 20f, factor);
    }

    [TestCase(-1, 4, ExpectedResult = 0)]
    [TestCase(4, 4, ExpectedResult = 3)]
    [TestCase(2, 4, ExpectedResult = 2)]
    public int LimitIndex(int value, int count)
    {
        return UIKitMath.LimitIndex(value, count);
    }

    [TestCase(-1, 4, ExpectedResult = 3)]
    [TestCase(-5, 4, ExpectedResult = 3)]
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
        Assert.AreEqual(11, UIKitMath.HexDigitValue('B'));
        Assert.AreEqual(9, UIKitMath.HexDigitValue('9'));
        Assert.AreEqual('F', UIKitMath.HexDigitChar(20));
        Assert.AreEqual('B', UIKitMath.HexDigitChar(11));
        Assert.AreEqual('A', UIKitMath.HexDigitChar(10));
        Assert.AreEqual('9', UIKitMath.HexDigitChar(9));
        Assert.AreEqual(0x00000080, UIKitMath.PackColor(new Color(0f, 0f, 0f, 0.5f)), "rounded: 127.5 gives 128");
        Assert.AreEqual(-1, UIKitMath.PackColor(Color.white));
        Assert.AreEqual(Color.white, UIKitMath.UnpackColor(-1));
        var channels = new Color(0x11 / 255f, 0x22 / 255f, 0x33 / 255f, 0x44 / 255f);
        Assert.AreEqual(0x11223344, UIKitMath.PackColor(channels), "each channel in its own byte");
        Color unpacked = UIKitMath.UnpackColor(0x11223344);
        Assert.AreEqual(channels.ToString(), unpacked.ToString());
        Assert.AreEqual(channels.g, unpacked.g, 1e-6f);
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

        // A texture twice as wide as high, a rectangle away from the top left.
        Rect placed = UIKitMath.PixelsToUV(new Rect(16, 8, 32, 16), 128, 64);
        Assert.AreEqual(Rect.MinMaxRect(0.125f, 0.625f, 0.375f, 0.875f), placed);
        Assert.AreEqual(new Rect(16, 8, 32, 16), UIKitMath.UVToPixels(placed, 128, 64, true));
        Rect between = Rect.MinMaxRect(0.1f, 0.1f, 0.5f, 0.3f);
        Rect rounded = UIKitMath.UVToPixels(between, 128, 64, true);
        Assert.AreEqual(Rect.MinMaxRect(13, 45, 64, 58), rounded, "12.8, 44.8, 64 and 57.6 rounded");
        Assert.AreEqual(44.8f, UIKitMath.UVToPixels(between, 128, 64, false).yMin, 1e-4f);
        Assert.AreEqual(UIKitMath.PixelsToUV(rounded, 128, 64), UIKitMath.SnapUVRect(between, 128, 64));
        // Only the renderers of other platforms put pixel centres half a pixel off.
        Assert.AreEqual(new Vector3(1, 2, 3), UIKitMath.HalfPixelShift(new Vector3(1, 2, 3)));
        Assert.AreEqual(new Vector3(1, 2, 3), UIKitMath.HalfPixelShift(new Vector3(1, 2, 3), new Vector3(2, 2, 1)));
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

    // Each axis against its own edges of the area.
    [Test]
    public void FitOffsetTakesEachAxisOnItsOwn()
    {
        Vector2 offset = UIKitMath.FitOffset(new Vector2(-80, -20), new Vector2(70, 30), new Vector2(0, 10),
                                             new Vector2(100, 110));
        Assert.AreEqual(new Vector2(30, 30), offset);
    }

    [Test]
    public void SpringsAndMomentumStepEachMillisecond()
    {
        Assert.AreEqual(1 - System.Math.Pow(0.99, 16), UIKitMath.SpringLerp(10, 0.016f), 1e-5);
        Assert.AreEqual(UIKitMath.SpringLerp(10, 1), UIKitMath.SpringLerp(10, 5));
        Assert.AreEqual(0f, UIKitMath.SpringLerp(10, 0));
        float factor = UIKitMath.SpringLerp(10, 0.016f);
        Assert.AreEqual(100 * factor, UIKitMath.SpringLerp(0f, 100f, 10, 0.016f), 1e-3f, "a float by the same steps");
        Assert.AreEqual(new Vector2(0, 100 * factor).ToString(),
                        UIKitMath.SpringLerp(Vector2.zero, new Vector2(0, 100), 10, 0.016f).ToString());
        Assert.AreEqual(90 * factor, UIKitMath.SpringLerp(Quaternion.identity, Quaternion.Euler(0, 0, 90), 10,
                                                          0.016f).eulerAngles.z, 1e-3f);
        var flat = new Vector2(100, 0);
        UIKitMath.DampenMomentum(ref flat, 9, 0.016f);
        Assert.AreEqual(100 * System.Math.Pow(0.991, 16), flat.x, 1e-3, "a flat velocity decays the same");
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
        Assert.AreEqual(4f, UIKitMath.DistanceToQuad(quad, new Vector2(5, -4)), "below the closing edge");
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
        Vector3[] corners = UIKitMath.GetWidgetWorldCorners(top.transform.Find("A").GetComponent<UIWidget>());
        CollectionAssert.AreEqual(new[] { new Vector3(100, 5, 0), new Vector3(100, -5, 0), new Vector3(120, -5, 0),
                                          new Vector3(120, 5, 0) }, corners,
                                  "top left, bottom left, bottom right, top right");
        Bounds own = UIKitMath.CalculateOwnBounds(top.transform);
        Assert.AreEqual(new Vector3(-12, -5, 0), own.min);
        Assert.AreEqual(new Vector3(20, 7, 0), own.max);
        Assert.AreEqual(new Vector3(88, -5, 0), UIKitMath.CalculateWorldBounds(top.transform).min);

        // Inside a sliced frame's border of 4, wherever it sits and however large it is.
        UIImageAtlas atlas = SpritePage.Make();
        UISpriteWidget frame = UIKitTools.AddSpriteWidget(top, atlas, "Frame");
        frame.transform.localPosition = new Vector3(3, 7, 0);
        frame.transform.localScale = new Vector3(40, 20, 1);
        Bounds outer = UIKitMath.CalculateRelativeBounds(top.transform, frame.transform);
        Bounds inner = UIKitMath.CalculateInnerBounds(top.transform, frame);
        Assert.AreEqual(outer.min + new Vector3(4, 4, 0), inner.min);
        Assert.AreEqual(outer.max - new Vector3(4, 4, 0), inner.max);
        SpritePage.Destroy(atlas);
    }
}
}
