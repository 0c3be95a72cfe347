using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class Vector4Tests
{
    [TestCase(0.0f, 0.0f, 0.0f, -1.0f, ExpectedResult = unchecked((int)0xDFC00000))]
    [TestCase(0.0f, 0.0f, 0.0f, 1.0f, ExpectedResult = 0x1FC00000)]
    [TestCase(1.0f, 1.0f, 0.0f, 0.0f, ExpectedResult = 0x3F800000 ^ unchecked(0x3F800000 << 2))]
    public int HashMixesTheFloatPatterns(float x, float y, float z, float w)
    {
        return new Vector4(x, y, z, w).GetHashCode();
    }

    [Test]
    public void InequalityIsApproximateAndFalseWithNaN()
    {
        Vector4 a = new Vector4(1.0f, 2.0f, 3.0f, 4.0f);
        Assert.IsFalse(a != new Vector4(1.0f, 2.0f, 3.0f, 4.000001f));
        Assert.IsTrue(a != new Vector4(1.0f, 2.0f, 3.0f, 4.0001f));
        Assert.IsFalse(a != new Vector4(1.0f, 2.0f, float.NaN, 4.0f));
        Assert.IsTrue(new Vector4(float.NaN, 0, 0, 0).Equals(new Vector4(float.NaN, 0, 0, 0)));
        Assert.IsFalse(a.Equals(new Vector4(1.0f, 2.0f, 3.0f, 4.000001f)));
        Assert.IsFalse(a.Equals(new Quaternion(1.0f, 2.0f, 3.0f, 4.0f)));
        Assert.IsFalse(a.Equals(null));
        // A squared distance of one float step below 1e-10 is already apart.
        Assert.IsTrue(Vector4.zero != new Vector4(0.0f, 0.0f, 0.00001f, 0.0f));
    }

    [Test]
    public void Arithmetic()
    {
        Vector4 a = new Vector4(1.0f, 2.0f, 3.0f, 4.0f);
        Assert.AreEqual(30.0f, Vector4.SqrMagnitude(a));
        Assert.AreEqual(10.0f, Vector4.Dot(a, new Vector4(1.0f, 1.0f, 1.0f, 1.0f)));
        Assert.IsTrue((a - a).Equals(Vector4.zero));
        Assert.IsTrue((a * -1.0f).Equals(new Vector4(-1.0f, -2.0f, -3.0f, -4.0f)));
        Assert.AreEqual("(1.5, -2, 0.25, 4)", new Vector4(1.5f, -2.0f, 0.25f, 4.0f).ToString());
    }
}
}
