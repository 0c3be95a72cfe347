using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class BoundsTests
{
    [Test]
    public void KeepsTheCentreAndHalfTheSize()
    {
        Bounds b = new Bounds(Vector3.zero, new Vector3(2.0f, 4.0f, 6.0f));
        VectorAssert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), b.extents);
        VectorAssert.AreEqual(new Vector3(-1.0f, -2.0f, -3.0f), b.min);
        VectorAssert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), b.max);
        VectorAssert.AreEqual(new Vector3(2.0f, 4.0f, 6.0f), b.size);
    }

    [Test]
    public void CentreAndExtentsAreSetDirectly()
    {
        Bounds b = new Bounds();
        b.center = new Vector3(1.0f, 2.0f, 3.0f);
        b.extents = new Vector3(0.5f, 1.0f, 2.0f);
        VectorAssert.AreEqual(new Vector3(0.5f, 1.0f, 1.0f), b.min);
        VectorAssert.AreEqual(new Vector3(1.5f, 3.0f, 5.0f), b.max);
        Assert.AreEqual("Bounds(center (1, 2, 3), extents (0.5, 1, 2))", b.ToString());
    }

    [Test]
    public void CornersAreNeverSwapped()
    {
        Bounds b = new Bounds();
        b.SetMinMax(Vector3.one, Vector3.zero);
        VectorAssert.AreEqual(new Vector3(-0.5f, -0.5f, -0.5f), b.extents);
        VectorAssert.AreEqual(new Vector3(0.5f, 0.5f, 0.5f), b.center);
    }

    [Test]
    public void EachCornerSetterKeepsTheOtherCorner()
    {
        Bounds b = new Bounds(Vector3.zero, new Vector3(2.0f, 2.0f, 2.0f));
        b.max = new Vector3(5.0f, 5.0f, 5.0f);
        b.min = new Vector3(3.0f, 3.0f, 3.0f);
        VectorAssert.AreEqual(new Vector3(5.0f, 5.0f, 5.0f), b.max);
        VectorAssert.AreEqual(new Vector3(4.0f, 4.0f, 4.0f), b.center);
        VectorAssert.AreEqual(Vector3.one, b.extents);
    }

    [Test]
    public void EncapsulateGrowsToThePointOrBox()
    {
        Bounds b = new Bounds(new Vector3(1.0f, 1.0f, 1.0f), new Vector3(2.0f, 2.0f, 2.0f));
        b.Encapsulate(new Vector3(1.5f, 0.5f, 1.0f));
        VectorAssert.AreEqual(Vector3.one, b.center, 1e-6f);
        VectorAssert.AreEqual(Vector3.one, b.extents, 1e-6f);

        b.Encapsulate(new Vector3(4.0f, -1.0f, 1.0f));
        VectorAssert.AreEqual(new Vector3(0.0f, -1.0f, 0.0f), b.min);
        VectorAssert.AreEqual(new Vector3(4.0f, 2.0f, 2.0f), b.max);

        b.Encapsulate(new Bounds(new Vector3(0.0f, 0.0f, 10.0f), new Vector3(1.0f, 1.0f, 1.0f)));
        VectorAssert.AreEqual(new Vector3(-0.5f, -1.0f, 0.0f), b.min);
        VectorAssert.AreEqual(new Vector3(4.0f, 2.0f, 10.5f), b.max);
    }

    [Test]
    public void HashAndEquals()
    {
        Bounds b = new Bounds(new Vector3(1.0f, 2.0f, 3.0f), new Vector3(4.0f, 4.0f, 4.0f));
        Assert.AreEqual(b.center.GetHashCode() ^ (b.extents.GetHashCode() << 2), b.GetHashCode());
        Assert.IsTrue(b.Equals(new Bounds(new Vector3(1.0f, 2.0f, 3.0f), new Vector3(4.0f, 4.0f, 4.0f))));
        Assert.IsFalse(b.Equals(new Bounds(new Vector3(1.0f, 2.0f, 3.0f), new Vector3(4.0f, 4.0f, 4.00001f))));
        Assert.IsFalse(b.Equals(new Bounds(new Vector3(1.0f, 2.00001f, 3.0f), new Vector3(4.0f, 4.0f, 4.0f))));
        Assert.IsFalse(b.Equals(b.center));
    }
}
}
