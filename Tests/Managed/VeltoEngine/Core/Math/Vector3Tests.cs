using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace VeltoEngineTests
{
[TestFixture]
public class Vector3Tests
{
    [TestCase(1.0f, 2.0f, 3.0f, 1.0f, 2.0f, 3.000001f, ExpectedResult = true)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.00002f, ExpectedResult = false)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.0f, 0.000009f, 0.0f, ExpectedResult = true)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.0f, 0.00001f, 0.0f, ExpectedResult = false)]
    public bool EqualityOperatorHoldsWithinAboutOneHundredThousandth(float ax, float ay, float az, float bx, float by,
                                                                    float bz)
    {
        Vector3 a = new Vector3(ax, ay, az);
        Vector3 b = new Vector3(bx, by, bz);
        Assert.AreNotEqual(a == b, a != b);
        return a == b;
    }

    [Test]
    public void NaNMakesBothOperatorsFalseButEqualsTrue()
    {
        Vector3 a = new Vector3(1.0f, float.NaN, 0.0f);
        Vector3 b = new Vector3(1.0f, float.NaN, 0.0f);
        Assert.IsFalse(a == b);
        Assert.IsFalse(a != b);
        Assert.IsFalse(a == Vector3.zero);
        Assert.IsFalse(a != Vector3.zero);
        Assert.IsTrue(a.Equals(b));
    }

    [Test]
    public void EqualsIsExactExceptForNaNAndSignedZero()
    {
        Assert.IsTrue(new Vector3(0.0f, -0.0f, 1.0f).Equals(new Vector3(-0.0f, 0.0f, 1.0f)));
        Assert.IsFalse(new Vector3(1.0f, 2.0f, 3.0f).Equals(new Vector3(1.0f, 2.0f, 3.000001f)));
        Assert.IsFalse(new Vector3(1.0f, 2.0f, 0.0f).Equals(new Vector2(1.0f, 2.0f)));
        Assert.IsFalse(Vector3.zero.Equals(null));
    }

    [Test]
    public void HashMixesTheFloatPatterns()
    {
        Assert.AreEqual(0x3F800000, new Vector3(1.0f, 0.0f, 0.0f).GetHashCode());
        Assert.AreEqual(unchecked((int)0xFE000000), new Vector3(0.0f, 1.0f, 0.0f).GetHashCode());
        Assert.AreEqual(0x3F800000 >> 2, new Vector3(0.0f, 0.0f, 1.0f).GetHashCode());
        Assert.AreEqual(unchecked((int)0xBF800000) >> 2, new Vector3(0.0f, 0.0f, -1.0f).GetHashCode());
        Assert.AreNotEqual(new Vector3(0.0f, 0.0f, 0.0f).GetHashCode(), new Vector3(-0.0f, 0.0f, 0.0f).GetHashCode());
    }

    [Test]
    public void NormalizeGivesZeroAtOrBelowTheThreshold()
    {
        VectorAssert.AreEqual(Vector3.zero, Vector3.Normalize(new Vector3(0.000005f, 0.0f, 0.0f)));
        VectorAssert.AreEqual(Vector3.zero, Vector3.Normalize(new Vector3(float.NaN, 0.0f, 0.0f)));
        VectorAssert.AreEqual(new Vector3(0.0f, 0.6f, 0.8f), Vector3.Normalize(new Vector3(0.0f, 3.0f, 4.0f)));
        VectorAssert.AreEqual(new Vector3(0.0f, 0.0f, 1.0f), new Vector3(0.0f, 0.0f, 0.00002f).normalized);
        // A length of exactly 1e-5 is not above the threshold; the next float is.
        VectorAssert.AreEqual(Vector3.zero, Vector3.Normalize(new Vector3(1e-5f, 0.0f, 0.0f)));
        VectorAssert.AreEqual(Vector3.right, Vector3.Normalize(new Vector3(1.00001e-5f, 0.0f, 0.0f)));

        Vector3 v = new Vector3(0.0f, 3.0f, 4.0f);
        v.Normalize();
        VectorAssert.AreEqual(new Vector3(0.0f, 0.6f, 0.8f), v);
        v = new Vector3(0.0f, 0.000001f, 0.0f);
        v.Normalize();
        VectorAssert.AreEqual(Vector3.zero, v);
    }

    [Test]
    public void AngleIsInDegreesAndNinetyAgainstZero()
    {
        Assert.AreEqual(90.0f, Vector3.Angle(Vector3.right, Vector3.up));
        Assert.AreEqual(90.0f, Vector3.Angle(Vector3.zero, Vector3.up));
        Assert.AreEqual(90.0f, Vector3.Angle(Vector3.up, Vector3.zero));
        Assert.AreEqual(180.0f, Vector3.Angle(Vector3.forward, Vector3.back), 1e-4f);
    }

    // These normalise to vectors whose dot with themselves rounds above 1.
    [TestCase(3.0318594f, 5.77446699f, -8.12280846f)]
    [TestCase(-9.43305016f, 6.71530199f, -1.34465861f)]
    public void AngleOfAVectorWithItselfIsZero(float x, float y, float z)
    {
        Vector3 v = new Vector3(x, y, z);
        Assert.Greater(Vector3.Dot(v.normalized, v.normalized), 1.0f);
        Assert.AreEqual(0.0f, Vector3.Angle(v, v));
    }

    [TestCase(2.0f, 1.2f, 1.6f)]
    [TestCase(6.0f, 3.0f, 4.0f)]
    [TestCase(5.0f, 3.0f, 4.0f)]
    [TestCase(-5.0f, 3.0f, 4.0f)]
    [TestCase(float.NaN, 3.0f, 4.0f)]
    public void ClampMagnitudeShortensOnlyLongerVectors(float maxLength, float x, float y)
    {
        VectorAssert.AreEqual(new Vector3(x, y, 0.0f), Vector3.ClampMagnitude(new Vector3(3.0f, 4.0f, 0.0f), maxLength),
                              1e-6f);
    }

    [Test]
    public void LerpClampsItsParameter()
    {
        Vector3 from = new Vector3(1.0f, 2.0f, 3.0f);
        Vector3 to = new Vector3(3.0f, 6.0f, -1.0f);
        VectorAssert.AreEqual(from, Vector3.Lerp(from, to, -1.0f));
        VectorAssert.AreEqual(to, Vector3.Lerp(from, to, 2.0f));
        VectorAssert.AreEqual(new Vector3(2.0f, 4.0f, 1.0f), Vector3.Lerp(from, to, 0.5f));
    }

    [Test]
    public void ProductsLengthsAndBounds()
    {
        Vector3 a = new Vector3(1.0f, 2.0f, 3.0f);
        Vector3 b = new Vector3(-4.0f, 5.0f, 0.5f);
        VectorAssert.AreEqual(new Vector3(2.0f * 0.5f - 3.0f * 5.0f, 3.0f * -4.0f - 1.0f * 0.5f, 1.0f * 5.0f + 8.0f),
                              Vector3.Cross(a, b));
        VectorAssert.AreEqual(Vector3.forward, Vector3.Cross(Vector3.right, Vector3.up));
        Assert.AreEqual(7.5f, Vector3.Dot(a, b));
        Assert.AreEqual(5.0f, Vector3.Distance(new Vector3(1.0f, 1.0f, 1.0f), new Vector3(1.0f, 4.0f, 5.0f)));
        Assert.AreEqual(14.0f, a.sqrMagnitude);
        Assert.AreEqual(Mathf.Sqrt(14.0f), Vector3.Magnitude(a));
        Assert.AreEqual(Mathf.Sqrt(14.0f), a.magnitude);
        VectorAssert.AreEqual(new Vector3(-4.0f, 2.0f, 0.5f), Vector3.Min(a, b));
        VectorAssert.AreEqual(new Vector3(1.0f, 5.0f, 3.0f), Vector3.Max(a, b));
        VectorAssert.AreEqual(new Vector3(-4.0f, 10.0f, 1.5f), Vector3.Scale(a, b));
        a.Scale(b);
        VectorAssert.AreEqual(new Vector3(-4.0f, 10.0f, 1.5f), a);
        Vector3 divided = new Vector3(1.0f, -1.0f, 0.0f) / 0.0f;
        Assert.IsTrue(float.IsPositiveInfinity(divided.x) && float.IsNegativeInfinity(divided.y));
        Assert.IsNaN(divided.z);
    }

    // The script API promises double-precision intermediates: in single precision the sum would stop at 2^24.
    [Test]
    public void DotRoundsOnceFromDoublePrecision()
    {
        Assert.AreEqual(16777218.0f, Vector3.Dot(new Vector3(16777216.0f, 1.0f, 1.0f), Vector3.one));
    }

    [Test]
    public void RotateTowardsTurnsByTheAngleAndGrowsByTheLength()
    {
        float thirtyDegrees = (float)(System.Math.PI / 6);
        Vector3 turned = Vector3.RotateTowards(Vector3.right, new Vector3(0.0f, 5.0f, 0.0f), thirtyDegrees, 1.0f);
        VectorAssert.AreEqual(new Vector3(Mathf.Sqrt(3.0f), 1.0f, 0.0f), turned, 1e-5f);
    }

    [Test]
    public void SmoothApproachTakesAtLeastATenThousandthOfASecond()
    {
        Vector3 v1 = Vector3.zero;
        Vector3 v2 = Vector3.zero;
        Vector3 target = new Vector3(10.0f, 0.0f, 0.0f);
        Vector3 a = Vector3.SmoothApproach(Vector3.zero, target, ref v1, 0.0f, 1000.0f, 1e-5f);
        Vector3 b = Vector3.SmoothApproach(Vector3.zero, target, ref v2, 0.0001f, 1000.0f, 1e-5f);
        Assert.IsTrue(a.Equals(b) && v1.Equals(v2));
        // A change capped at 1000 * 0.0001, over a step of 0.2 of the smoothing time.
        Assert.AreEqual(0.0017263406f, a.x, 2e-8f);
        Assert.AreEqual(327.57886f, v1.x, 2e-3f);
    }

    // One step of half the smoothing time from rest, and one from the target with a speed that carries it on:
    // omega 4, x 2, e = 1 / (1 + 2 + 0.48 * 4 + 0.235 * 8) = 1 / 6.8; and omega 4, x 0.4.
    [TestCase(0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.55882353f, 1.1764706f)]
    [TestCase(2.0f, 2.0f, 1.0f, 0.5f, 0.1f, 2.0670313f, 0.40218790f)]
    public void SmoothApproachTakesTheCriticallyDampedStep(float current, float target, float speed, float smoothTime,
                                                          float deltaTime, float expected, float expectedSpeed)
    {
        Vector3 velocity = new Vector3(speed, 0.0f, 0.0f);
        Vector3 result = Vector3.SmoothApproach(new Vector3(current, 0.0f, 0.0f), new Vector3(target, 0.0f, 0.0f),
                                                ref velocity, smoothTime, float.PositiveInfinity, deltaTime);
        VectorAssert.AreEqual(new Vector3(expected, 0.0f, 0.0f), result, 3e-7f);
        VectorAssert.AreEqual(new Vector3(expectedSpeed, 0.0f, 0.0f), velocity, 5e-7f);
    }

    // The short form steps over this frame's time without a speed limit.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator SmoothApproachWithoutTimeTakesTheFramesTime()
    {
        yield return null;
        Assert.Greater(Time.deltaTime, 0.0f);
        Vector3 shortSpeed = Vector3.zero;
        Vector3 longSpeed = Vector3.zero;
        Vector3 target = new Vector3(1e6f, 0.0f, 0.0f);
        Vector3 a = Vector3.SmoothApproach(Vector3.zero, target, ref shortSpeed, 0.05f);
        Vector3 b = Vector3.SmoothApproach(Vector3.zero, target, ref longSpeed, 0.05f, float.PositiveInfinity,
                                           Time.deltaTime);
        Assert.Greater(a.x, 0.0f);
        Assert.IsTrue(a.Equals(b) && shortSpeed.Equals(longSpeed), a + " " + b);
    }

    [Test]
    public void SmoothApproachWithoutTimeStaysPut()
    {
        Vector3 velocity = new Vector3(1.0f, 2.0f, 3.0f);
        Vector3 current = new Vector3(1.0f, 0.0f, 0.0f);
        Vector3 result = Vector3.SmoothApproach(current, new Vector3(5.0f, 5.0f, 5.0f), ref velocity, 0.3f,
                                                float.PositiveInfinity, 0.0f);
        VectorAssert.AreEqual(current, result, 1e-6f);
        VectorAssert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), velocity);

        velocity = Vector3.zero;
        result = Vector3.SmoothApproach(current, current, ref velocity, 0.3f, float.PositiveInfinity, 0.02f);
        VectorAssert.AreEqual(current, result);
        VectorAssert.AreEqual(Vector3.zero, velocity);
    }

    [Test]
    public void SmoothApproachMovesTowardTheTargetAndKeepsItsSpeed()
    {
        Vector3 velocity = Vector3.zero;
        Vector3 target = new Vector3(10.0f, 0.0f, 0.0f);
        Vector3 position = Vector3.zero;
        float last = 0.0f;
        for (int frame = 0; frame < 30; ++frame)
        {
            position = Vector3.SmoothApproach(position, target, ref velocity, 0.5f, float.PositiveInfinity, 1.0f / 30);
            Assert.Greater(position.x, last);
            Assert.LessOrEqual(position.x, 10.0f);
            last = position.x;
        }
        Assert.Greater(velocity.x, 0.0f);
        Assert.Greater(position.x, 5.0f);
    }

    [Test]
    public void SmoothApproachCapsTheSpeed()
    {
        Vector3 velocity = Vector3.zero;
        Vector3 position = Vector3.zero;
        Vector3 target = new Vector3(100.0f, 0.0f, 0.0f);
        for (int frame = 0; frame < 10; ++frame)
            position = Vector3.SmoothApproach(position, target, ref velocity, 0.1f, 1.0f, 0.1f);
        Assert.LessOrEqual(position.x, 1.0f + 1e-5f);
    }

    [Test]
    public void SmoothApproachStopsOnTheTargetRatherThanPassIt()
    {
        Vector3 velocity = new Vector3(1000.0f, 0.0f, 0.0f);
        Vector3 target = new Vector3(1.0f, 0.0f, 0.0f);
        Vector3 result = Vector3.SmoothApproach(Vector3.zero, target, ref velocity, 1.0f, float.PositiveInfinity, 0.5f);
        Assert.IsTrue(result.Equals(target));
        VectorAssert.AreEqual(Vector3.zero, velocity);
    }

    [Test]
    public void DirectionsAndConstants()
    {
        VectorAssert.AreEqual(new Vector3(0.0f, 0.0f, -1.0f), Vector3.back);
        VectorAssert.AreEqual(new Vector3(-1.0f, 0.0f, 0.0f), Vector3.left);
        VectorAssert.AreEqual(new Vector3(-1.0f, 0.0f, 0.0f), -Vector3.right);
        VectorAssert.AreEqual(new Vector3(2.0f, 2.0f, 2.0f), 2.0f * Vector3.one);
        Vector3 v = new Vector3(1.0f, 2.0f, 3.0f);
        VectorAssert.AreEqual(new Vector3(-1.0f, -2.0f, -3.0f), -v);
        VectorAssert.AreEqual(new Vector3(2.0f, 4.0f, 6.0f), 2.0f * v);
        VectorAssert.AreEqual(new Vector3(2.0f, 4.0f, 6.0f), v * 2.0f);
        Assert.AreEqual("(1.5, -2, 0.25)", new Vector3(1.5f, -2.0f, 0.25f).ToString());
        VectorAssert.AreEqual(new Vector3(3.0f, 4.0f, 0.0f), new Vector3(3.0f, 4.0f));
    }
}
}
