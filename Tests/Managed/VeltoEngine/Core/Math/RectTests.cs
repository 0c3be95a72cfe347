using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class RectTests
{
    // The left and top edges are inside, the right and bottom ones outside.
    [TestCase(0.0f, 0.0f, ExpectedResult = true)]
    [TestCase(9.999f, 9.999f, ExpectedResult = true)]
    [TestCase(10.0f, 5.0f, ExpectedResult = false)]
    [TestCase(5.0f, 10.0f, ExpectedResult = false)]
    [TestCase(-0.001f, 5.0f, ExpectedResult = false)]
    [TestCase(5.0f, -0.001f, ExpectedResult = false)]
    [TestCase(float.NaN, 5.0f, ExpectedResult = false)]
    [TestCase(5.0f, float.NaN, ExpectedResult = false)]
    public bool ContainsTakesTheLeftAndTopEdges(float x, float y)
    {
        Rect r = new Rect(0.0f, 0.0f, 10.0f, 10.0f);
        Assert.AreEqual(r.Contains(new Vector2(x, y)), r.Contains(new Vector3(x, y, 1000.0f)));
        return r.Contains(new Vector2(x, y));
    }

    // x is held against the width and y against the height, in both forms of the point.
    [TestCase(5.0f, 3.0f, ExpectedResult = true)]
    [TestCase(3.0f, 5.0f, ExpectedResult = false)]
    public bool ContainsHoldsXToTheWidthAndYToTheHeight(float x, float y)
    {
        Rect r = new Rect(0.0f, 0.0f, 10.0f, 4.0f);
        Assert.AreEqual(r.Contains(new Vector3(x, y, -1.0f)), r.Contains(new Vector2(x, y)));
        return r.Contains(new Vector3(x, y, -1.0f));
    }

    [TestCase(0.0f, 0.0f)]
    [TestCase(2.0f, 2.0f)]
    [TestCase(5.0f, 5.0f)]
    [TestCase(4.0f, 4.0f)]
    public void ARectWithNegativeExtentsContainsNothing(float x, float y)
    {
        Rect r = Rect.MinMaxRect(5.0f, 5.0f, 0.0f, 0.0f);
        Assert.AreEqual(-5.0f, r.width);
        Assert.AreEqual(-5.0f, r.height);
        Assert.IsFalse(r.Contains(new Vector2(x, y)));
    }

    [Test]
    public void MinEdgesKeepTheFarEdgesAndMaxEdgesMoveThem()
    {
        Rect r = new Rect(10.0f, 0.0f, 20.0f, 5.0f);
        r.xMin = 15.0f;
        Assert.IsTrue(r.Equals(new Rect(15.0f, 0.0f, 15.0f, 5.0f)));
        r = new Rect(10.0f, 0.0f, 20.0f, 5.0f);
        r.xMax = 12.0f;
        Assert.IsTrue(r.Equals(new Rect(10.0f, 0.0f, 2.0f, 5.0f)));
        r.yMin = -5.0f;
        Assert.IsTrue(r.Equals(new Rect(10.0f, -5.0f, 2.0f, 10.0f)));
        r.yMax = 1.0f;
        Assert.IsTrue(r.Equals(new Rect(10.0f, -5.0f, 2.0f, 6.0f)));
        Rect tall = new Rect(0.0f, 10.0f, 5.0f, 20.0f);
        tall.yMin = 15.0f;
        Assert.IsTrue(tall.Equals(new Rect(0.0f, 15.0f, 5.0f, 15.0f)));
        Assert.AreEqual(new[] {10.0f, -5.0f, 12.0f, 1.0f}, new[] {r.xMin, r.yMin, r.xMax, r.yMax});
        Assert.IsTrue(new Rect(r).Equals(r));
        Assert.IsTrue(Rect.MinMaxRect(1.0f, 2.0f, 4.0f, 8.0f).Equals(new Rect(1.0f, 2.0f, 3.0f, 6.0f)));
    }

    [Test]
    public void OperatorsCompareLikeFloatsAndEqualsMatchesNaN()
    {
        for (int field = 0; field < 4; ++field)
        {
            float[] v = { 1.0f, 2.0f, 3.0f, 4.0f };
            v[field] = float.NaN;
            Rect a = new Rect(v[0], v[1], v[2], v[3]);
            Rect b = new Rect(v[0], v[1], v[2], v[3]);
            Assert.IsTrue(a.Equals(b), "NaN in field " + field);
            Assert.IsFalse(a == b);
            Assert.IsTrue(a != b);
        }
        // A change in any one field makes both comparisons tell them apart.
        Rect basis = new Rect(1.0f, 2.0f, 3.0f, 4.0f);
        Assert.IsTrue(basis == new Rect(1.0f, 2.0f, 3.0f, 4.0f));
        for (int field = 0; field < 4; ++field)
        {
            float[] v = { 1.0f, 2.0f, 3.0f, 4.0f };
            v[field] += 0.5f;
            Rect other = new Rect(v[0], v[1], v[2], v[3]);
            Assert.IsFalse(basis == other, "change in field " + field);
            Assert.IsTrue(basis != other);
            Assert.IsFalse(basis.Equals(other));
        }
        Rect c = new Rect(0.0f, -0.0f, 3.0f, 4.0f);
        Rect d = new Rect(-0.0f, 0.0f, 3.0f, 4.0f);
        Assert.IsTrue(c == d && c.Equals(d));
        Assert.IsTrue(c != new Rect(0.0f, 0.0f, 3.0f, 4.00001f));
        Assert.IsFalse(c.Equals(new Vector4(0, 0, 3, 4)));
    }

    // The hash mixes x, width, y and height in that order.
    [TestCase(1.0f, 0.0f, 0.0f, 0.0f, ExpectedResult = 0x3F800000)]
    [TestCase(0.0f, 0.0f, 1.0f, 0.0f, ExpectedResult = unchecked(0x3F800000 << 2))]
    [TestCase(0.0f, 1.0f, 0.0f, 0.0f, ExpectedResult = 0x3F800000 >> 2)]
    [TestCase(0.0f, 0.0f, 0.0f, 1.0f, ExpectedResult = 0x3F800000 >> 1)]
    // The downward shifts keep the sign of -1 (0xBF800000).
    [TestCase(0.0f, -1.0f, 0.0f, 0.0f, ExpectedResult = unchecked((int)0xEFE00000))]
    [TestCase(0.0f, 0.0f, 0.0f, -1.0f, ExpectedResult = unchecked((int)0xDFC00000))]
    public int HashMixesXWidthYHeight(float x, float y, float width, float height)
    {
        return new Rect(x, y, width, height).GetHashCode();
    }

    [Test]
    public void WritesItsFieldsInOrder()
    {
        Assert.AreEqual("Rect(x 1.5, y -2, width 3, height 0.25)", new Rect(1.5f, -2.0f, 3.0f, 0.25f).ToString());
    }
}
}
