using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class Vector2Tests
{
    [TestCase(1.0f, 0.0f, ExpectedResult = 0x3F800000)]
    [TestCase(0.0f, 1.0f, ExpectedResult = unchecked((int)0xFE000000))]
    [TestCase(-0.0f, 0.0f, ExpectedResult = unchecked((int)0x80000000))]
    public int HashMixesTheFloatPatterns(float x, float y)
    {
        return new Vector2(x, y).GetHashCode();
    }

    [Test]
    public void ConvertsToAndFromVector3ThroughThePlane()
    {
        Vector3 v3 = new Vector2(1.5f, -2.0f);
        VectorAssert.AreEqual(new Vector3(1.5f, -2.0f, 0.0f), v3);
        Vector2 v2 = new Vector3(1.5f, -2.0f, 7.0f);
        Assert.IsTrue(v2.Equals(new Vector2(1.5f, -2.0f)));
        Vector4 v4 = new Vector2(1.5f, -2.0f);
        Assert.IsTrue(v4.Equals(new Vector4(1.5f, -2.0f, 0.0f, 0.0f)));
    }

    // Both axes count towards the squared distance, and one float step below 1e-10 of it is still apart.
    [TestCase(1.0f, 2.0f, 1.0f, 2.000001f, ExpectedResult = true)]
    [TestCase(0.0f, 0.0f, 0.000009f, 0.0f, ExpectedResult = true)]
    [TestCase(0.0f, 0.0f, 0.00001f, 0.0f, ExpectedResult = false)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.00001f, ExpectedResult = false)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.00002f, ExpectedResult = false)]
    public bool EqualityOperatorHoldsWithinAboutOneHundredThousandth(float ax, float ay, float bx, float by)
    {
        Vector2 a = new Vector2(ax, ay);
        Vector2 b = new Vector2(bx, by);
        Assert.AreNotEqual(a == b, a != b);
        return a == b;
    }

    [Test]
    public void EqualityOperatorIsApproximateAndEqualsExact()
    {
        Vector2 a = new Vector2(1.0f, 2.0f);
        Vector2 near = new Vector2(1.0f, 2.000001f);
        Assert.IsTrue(a == near);
        Assert.IsFalse(a != near);
        Assert.IsFalse(a.Equals(near));
        Assert.IsTrue(a != new Vector2(1.0f, 2.00002f));
        Vector2 nan = new Vector2(float.NaN, 0.0f);
        Vector2 otherNaN = nan;
        Assert.IsFalse(nan == otherNaN);
        Assert.IsFalse(nan != otherNaN);
        Assert.IsTrue(nan.Equals(new Vector2(float.NaN, 0.0f)));
        Assert.IsFalse(a.Equals((Vector3)a));
    }

    [Test]
    public void ArithmeticAndLengths()
    {
        Vector2 a = new Vector2(3.0f, 4.0f);
        Assert.AreEqual(5.0f, a.magnitude);
        Assert.AreEqual(25.0f, a.sqrMagnitude);
        Assert.AreEqual(25.0f, Vector2.SqrMagnitude(a));
        Assert.AreEqual(11.0f, Vector2.Dot(a, new Vector2(1.0f, 2.0f)));
        Assert.IsTrue((a + Vector2.one).Equals(new Vector2(4.0f, 5.0f)));
        Assert.IsTrue((a - Vector2.up).Equals(new Vector2(3.0f, 3.0f)));
        Assert.IsTrue((-a).Equals(new Vector2(-3.0f, -4.0f)));
        Assert.IsTrue((a * 2.0f).Equals(2.0f * a));
        Assert.IsTrue(Vector2.Scale(a, Vector2.right).Equals(new Vector2(3.0f, 0.0f)));
        Assert.IsTrue(Vector2.Lerp(Vector2.zero, a, 2.0f).Equals(a));
        Assert.IsTrue(Vector2.Lerp(Vector2.zero, a, -2.0f).Equals(Vector2.zero));
        Assert.IsTrue(Vector2.Lerp(Vector2.zero, a, 0.5f).Equals(new Vector2(1.5f, 2.0f)));
        Vector2 start = new Vector2(1.0f, 2.0f);
        Assert.IsTrue(Vector2.Lerp(start, new Vector2(3.0f, 6.0f), 0.5f).Equals(new Vector2(2.0f, 4.0f)));
        Assert.IsTrue(Vector2.Scale(a, new Vector2(2.0f, -0.5f)).Equals(new Vector2(6.0f, -2.0f)));
        Assert.AreEqual("(1.5, -2)", new Vector2(1.5f, -2.0f).ToString());
    }
}
}
