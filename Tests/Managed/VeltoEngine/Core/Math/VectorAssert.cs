using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
// Component-wise comparisons with a tolerance, so that a failure names the component.
public static class VectorAssert
{
    public static void AreEqual(Vector3 expected, Vector3 actual, float tolerance = 0.0f)
    {
        Assert.AreEqual(expected.x, actual.x, tolerance, "x of " + actual);
        Assert.AreEqual(expected.y, actual.y, tolerance, "y of " + actual);
        Assert.AreEqual(expected.z, actual.z, tolerance, "z of " + actual);
    }

    public static void AreEqual(Quaternion expected, Quaternion actual, float tolerance = 0.0f)
    {
        Assert.AreEqual(expected.x, actual.x, tolerance, "x of " + actual);
        Assert.AreEqual(expected.y, actual.y, tolerance, "y of " + actual);
        Assert.AreEqual(expected.z, actual.z, tolerance, "z of " + actual);
        Assert.AreEqual(expected.w, actual.w, tolerance, "w of " + actual);
    }
}
}
