using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class RayTests
{
    [Test]
    public void DirectionIsStoredNormalised()
    {
        Ray ray = new Ray(new Vector3(1.0f, 0.0f, 0.0f), new Vector3(0.0f, 0.0f, 2.0f));
        Assert.IsTrue(ray.direction.Equals(Vector3.forward));
        VectorAssert.AreEqual(new Vector3(1.0f, 0.0f, 3.0f), ray.GetPoint(3.0f));
        VectorAssert.AreEqual(new Vector3(1.0f, 0.0f, -1.5f), ray.GetPoint(-1.5f));
        Assert.AreEqual("Ray(origin (1, 0, 0), direction (0, 0, 1))", ray.ToString());
    }

    [TestCase(0.0f)]
    [TestCase(1e-6f)]
    public void AZeroDirectionStaysAtTheOrigin(float length)
    {
        Vector3 origin = new Vector3(1.0f, 2.0f, 3.0f);
        Ray ray = new Ray(origin, new Vector3(0.0f, length, 0.0f));
        Assert.IsTrue(ray.direction.Equals(Vector3.zero));
        Assert.IsTrue(ray.GetPoint(100.0f).Equals(origin));
        Assert.IsTrue(ray.origin.Equals(origin));
    }
}
}
