using NUnit.Framework;
using System.Collections.Generic;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class QuaternionTests
{
    private const float kTolerance = 1e-5f;
    private static readonly Quaternion kQuarterTurnAboutY = new Quaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    // Vector3 has no down; scripts spell it out.
    private static readonly Vector3 kDown = new Vector3(0.0f, -1.0f, 0.0f);
    private static readonly Quaternion kQuarterTurnAboutX = new Quaternion(0.70710677f, 0.0f, 0.0f, 0.70710677f);

    [Test]
    public void IdentityChangesNothing()
    {
        Quaternion q = new Quaternion(0.1f, -0.2f, 0.3f, 0.9f);
        Assert.IsTrue((Quaternion.identity * q).Equals(q));
        Assert.IsTrue((q * Quaternion.identity).Equals(q));
        Vector3 p = new Vector3(1.5f, -2.0f, 3.25f);
        Assert.IsTrue((Quaternion.identity * p).Equals(p));
    }

    [Test]
    public void ProductAppliesTheRightOperandFirst()
    {
        VectorAssert.AreEqual(Vector3.right, kQuarterTurnAboutY * Vector3.forward, kTolerance);
        VectorAssert.AreEqual(kDown, kQuarterTurnAboutX * Vector3.forward, kTolerance);
        // About X first takes forward to down, which a turn about Y leaves alone.
        VectorAssert.AreEqual(kDown, (kQuarterTurnAboutY * kQuarterTurnAboutX) * Vector3.forward, kTolerance);
        VectorAssert.AreEqual(kDown, kQuarterTurnAboutY * (kQuarterTurnAboutX * Vector3.forward), kTolerance);
        VectorAssert.AreEqual(Vector3.right, (kQuarterTurnAboutX * kQuarterTurnAboutY) * Vector3.forward, kTolerance);
    }

    [Test]
    public void RotatingAPointDoesNotNormalise()
    {
        Quaternion doubled = new Quaternion(0.0f, 0.0f, 0.0f, 2.0f);
        VectorAssert.AreEqual(new Vector3(1.0f, 2.0f, 3.0f), doubled * new Vector3(1.0f, 2.0f, 3.0f));
        Quaternion twice = new Quaternion(0.0f, 2.0f, 0.0f, 0.0f);
        // The matrix of a non-unit value: 1 - 2 * y2 * y on the diagonal.
        VectorAssert.AreEqual(new Vector3(-7.0f, 1.0f, -7.0f), twice * new Vector3(1.0f, 1.0f, 1.0f));
    }

    // For a unit rotation, turning a point is the product q (p, 0) q*, worked through the quaternion product.
    [Test]
    public void RotatingAPointAgreesWithTheProductAroundIt()
    {
        Quaternion q = Quaternion.Euler(30.0f, 40.0f, 50.0f);
        Quaternion conjugate = new Quaternion(-q.x, -q.y, -q.z, q.w);
        foreach (Vector3 p in new[] {new Vector3(1.0f, 2.0f, 3.0f), Vector3.right, Vector3.up, Vector3.forward})
        {
            Quaternion turned = q * new Quaternion(p.x, p.y, p.z, 0.0f) * conjugate;
            VectorAssert.AreEqual(new Vector3(turned.x, turned.y, turned.z), q * p, kTolerance);
        }
    }

    // Equal values hash alike; the rotations about four axes every 5 degrees, and their negations (the same turns,
    // other values), hash apart.
    [Test]
    public void EqualValuesHashAlikeAndDistinctOnesApart()
    {
        Assert.AreEqual(new Quaternion(0.25f, -0.5f, 0.75f, 1.0f).GetHashCode(),
                        new Quaternion(0.25f, -0.5f, 0.75f, 1.0f).GetHashCode());
        Assert.AreEqual(new Quaternion(float.NaN, 0, 0, 1).GetHashCode(), new Quaternion(float.NaN, 0, 0, 1).GetHashCode());
        // Worked by hand from the bits of 1 (0x3F800000) and -1 (0xBF800000): x as it is, y two places up, z two
        // places down and w one, the downward shifts keeping the sign.
        Assert.AreEqual(0, new Quaternion(0, 0, 0, 0).GetHashCode());
        Assert.AreEqual(0x3F800000, new Quaternion(1, 0, 0, 0).GetHashCode());
        Assert.AreEqual(unchecked((int)0xFE000000), new Quaternion(0, 1, 0, 0).GetHashCode());
        Assert.AreEqual(unchecked((int)0xEFE00000), new Quaternion(0, 0, -1, 0).GetHashCode());
        Assert.AreEqual(0x1FC00000, Quaternion.identity.GetHashCode());
        Assert.AreEqual(unchecked((int)0xDFC00000), new Quaternion(0, 0, 0, -1).GetHashCode());
        var hashes = new System.Collections.Generic.HashSet<int>();
        int count = 0;
        Vector3[] axes = { Vector3.right, Vector3.up, Vector3.forward, new Vector3(0.6f, 0.8f, 0.0f) };
        for (int angle = 5; angle < 360; angle += 5)
        {
            foreach (Vector3 axis in axes)
            {
                Quaternion turn = Quaternion.AngleAxis(angle, axis);
                hashes.Add(turn.GetHashCode());
                hashes.Add(new Quaternion(-turn.x, -turn.y, -turn.z, -turn.w).GetHashCode());
                count += 2;
            }
        }
        Assert.AreEqual(count, hashes.Count);
    }

    [Test]
    public void EqualsIsExactAndOnlyForQuaternions()
    {
        Assert.IsTrue(new Quaternion(float.NaN, 0, 0, 1).Equals(new Quaternion(float.NaN, 0, 0, 1)));
        Assert.IsFalse(new Quaternion(0, 0, 0, 1).Equals(new Quaternion(0, 0, 0, 1.0000001f)));
        Assert.IsFalse(Quaternion.identity.Equals(new Vector4(0, 0, 0, 1)));
        Assert.IsFalse(new Quaternion(1, 2, 3, 0).Equals(new Vector3(1, 2, 3)));
    }

    [Test]
    public void WritesLikeVector4()
    {
        Assert.AreEqual(new Vector4(0.5f, -1.0f, 2.0f, 1.0f).ToString(),
                        new Quaternion(0.5f, -1.0f, 2.0f, 1.0f).ToString());
    }

    [Test]
    public void EulerTurnsZThenXThenY()
    {
        VectorAssert.AreEqual(Vector3.right, Quaternion.Euler(0.0f, 90.0f, 0.0f) * Vector3.forward, kTolerance);
        VectorAssert.AreEqual(kDown, Quaternion.Euler(90.0f, 0.0f, 0.0f) * Vector3.forward, kTolerance);
        Quaternion combined = Quaternion.Euler(new Vector3(30.0f, 40.0f, 50.0f));
        Quaternion composed = Quaternion.Euler(0.0f, 40.0f, 0.0f) * Quaternion.Euler(30.0f, 0.0f, 0.0f) *
                              Quaternion.Euler(0.0f, 0.0f, 50.0f);
        VectorAssert.AreEqual(composed, combined, kTolerance);
    }

    [TestCase(-10.0f, 0.0f, 0.0f, 350.0f, 0.0f, 0.0f)]
    [TestCase(30.0f, 40.0f, 50.0f, 30.0f, 40.0f, 50.0f)]
    [TestCase(10.0f, -90.0f, 200.0f, 10.0f, 270.0f, 200.0f)]
    [TestCase(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)]
    public void EulerAnglesComeBackBetweenZeroAnd360(float x, float y, float z, float ex, float ey, float ez)
    {
        VectorAssert.AreEqual(new Vector3(ex, ey, ez), Quaternion.Euler(x, y, z).eulerAngles, 1e-3f);
    }

    // The angles are those of the value's direction; a value too short to have one reads as no turn.
    [Test]
    public void EulerAnglesOfALongOrShortValueAreThoseOfItsDirection()
    {
        Quaternion q = Quaternion.Euler(30.0f, 40.0f, 50.0f);
        var doubled = new Quaternion(q.x * 2.0f, q.y * 2.0f, q.z * 2.0f, q.w * 2.0f);
        VectorAssert.AreEqual(new Vector3(30.0f, 40.0f, 50.0f), doubled.eulerAngles, 1e-3f);
        var tiny = new Quaternion(q.x * 1e-6f, q.y * 1e-6f, q.z * 1e-6f, q.w * 1e-6f);
        VectorAssert.AreEqual(Vector3.zero, tiny.eulerAngles, 1e-3f);
    }

    // Straight up or down leaves only the sum of the turns about Y and Z; it comes back as Y.
    [TestCase(90.0f, 30.0f, 0.0f, 90.0f, 30.0f)]
    [TestCase(90.0f, 30.0f, 20.0f, 90.0f, 10.0f)]
    [TestCase(-90.0f, 30.0f, 20.0f, 270.0f, 50.0f)]
    public void EulerAnglesStraightUpOrDownHaveNoZ(float x, float y, float z, float ex, float ey)
    {
        Quaternion q = Quaternion.Euler(x, y, z);
        Vector3 angles = q.eulerAngles;
        VectorAssert.AreEqual(new Vector3(ex, ey, 0.0f), angles, 1e-2f);
        Assert.IsTrue(Quaternion.Euler(angles) * Vector3.right == q * Vector3.right);
    }

    // From a sine of 0.999 for X (about 87.4 degrees) on, X reads as straight up and Z as 0; just below it, as it is.
    [TestCase(88.0f, 90.0f, 0.0f)]
    [TestCase(87.0f, 87.0f, 20.0f)]
    public void NearlyStraightUpReadsAsStraightUp(float x, float ex, float ez)
    {
        Vector3 angles = Quaternion.Euler(x, 30.0f, 20.0f).eulerAngles;
        Assert.AreEqual(ex, angles.x, 1e-2f);
        Assert.AreEqual(ez, angles.z, 1e-2f);
    }

    [Test]
    public void AngleAxisBuildsFromTheHalfAngle()
    {
        VectorAssert.AreEqual(kQuarterTurnAboutY, Quaternion.AngleAxis(90.0f, new Vector3(0.0f, 5.0f, 0.0f)),
                              kTolerance);
        Assert.IsTrue(Quaternion.AngleAxis(90.0f, Vector3.zero).Equals(Quaternion.identity));
        Assert.IsTrue(Quaternion.AngleAxis(90.0f, new Vector3(0.0f, 1e-7f, 0.0f)).Equals(Quaternion.identity));
    }

    [Test]
    public void FromToRotationTakesTheShortestArc()
    {
        Quaternion q = Quaternion.FromToRotation(new Vector3(0.0f, 0.0f, 3.0f), new Vector3(2.0f, 0.0f, 0.0f));
        VectorAssert.AreEqual(kQuarterTurnAboutY, q, kTolerance);
        Quaternion fromTiny = Quaternion.FromToRotation(new Vector3(0.0f, 0.0f, 1e-6f), Vector3.up);
        Assert.IsTrue(fromTiny.Equals(Quaternion.identity));
        Quaternion toTiny = Quaternion.FromToRotation(Vector3.up, new Vector3(1e-6f, 0.0f, 0.0f));
        Assert.IsTrue(toTiny.Equals(Quaternion.identity));
    }

    [Test]
    public void LookRotationFallsBackWhenItHasNoPlane()
    {
        var heard = new List<string>();
        Application.RegisterLogCallback((message, stackTrace, type) => heard.Add(type + ": " + message));
        try
        {
            VectorAssert.AreEqual(kQuarterTurnAboutY, Quaternion.LookRotation(Vector3.right), kTolerance);
            Quaternion upward = Quaternion.LookRotation(Vector3.up);
            VectorAssert.AreEqual(Quaternion.FromToRotation(Vector3.forward, Vector3.up), upward, kTolerance);
            Assert.IsTrue(Quaternion.LookRotation(Vector3.zero).Equals(Quaternion.identity));
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        // Only the direction of no length is worth a line in the log, and as information, not as an error.
        Assert.AreEqual(new[] {"Log: Look rotation viewing vector is zero"}, heard.ToArray());
    }

    [Test]
    public void LookRotationTurnsItsUpTowardsTheGivenOne()
    {
        Quaternion rolled = Quaternion.LookRotation(Vector3.forward, Vector3.right);
        VectorAssert.AreEqual(Vector3.right, rolled * Vector3.up, kTolerance);
        VectorAssert.AreEqual(Vector3.forward, rolled * Vector3.forward, kTolerance);
    }

    [Test]
    public void SlerpAndLerpClampTheirParameter()
    {
        Quaternion from = Quaternion.Euler(0.0f, 10.0f, 0.0f);
        Quaternion to = Quaternion.Euler(0.0f, 100.0f, 0.0f);
        VectorAssert.AreEqual(Quaternion.Slerp(from, to, 1.0f), Quaternion.Slerp(from, to, 2.0f), 0.0f);
        VectorAssert.AreEqual(from, Quaternion.Slerp(from, to, -1.0f), kTolerance);
        VectorAssert.AreEqual(Quaternion.Euler(0.0f, 55.0f, 0.0f), Quaternion.Slerp(from, to, 0.5f), kTolerance);
        VectorAssert.AreEqual(to, Quaternion.Lerp(from, to, 3.0f), kTolerance);
        VectorAssert.AreEqual(from, Quaternion.Lerp(from, to, -3.0f), kTolerance);
    }

    // An arc with a cosine below 0.95 is followed at an even pace; a shorter one is blended straight and normalised.
    [Test]
    public void SlerpFollowsTheArcUntilItIsShortEnoughForALine()
    {
        Quaternion forty = Quaternion.Euler(0.0f, 40.0f, 0.0f);
        VectorAssert.AreEqual(Quaternion.Euler(0.0f, 10.0f, 0.0f), Quaternion.Slerp(Quaternion.identity, forty, 0.25f),
                              kTolerance);
        Quaternion near = Quaternion.Slerp(Quaternion.identity, Quaternion.Euler(0.0f, 10.0f, 0.0f), 0.5f);
        Assert.AreEqual(1.0f, Mathf.Sqrt(near.x * near.x + near.y * near.y + near.z * near.z + near.w * near.w), 1e-6f);
        VectorAssert.AreEqual(Quaternion.Euler(0.0f, 5.0f, 0.0f), near, kTolerance);
    }

    [Test]
    public void SlerpAndLerpGoTheShorterWay()
    {
        Quaternion from = Quaternion.identity;
        Quaternion negatedTarget = new Quaternion(0.0f, -0.70710677f, 0.0f, -0.70710677f);
        Quaternion half = Quaternion.Euler(0.0f, 45.0f, 0.0f);
        VectorAssert.AreEqual(half, Quaternion.Slerp(from, negatedTarget, 0.5f), kTolerance);
        VectorAssert.AreEqual(half, Quaternion.Lerp(from, negatedTarget, 0.5f), kTolerance);
    }

    [Test]
    public void InverseIsOnlyTheConjugate()
    {
        Quaternion q = new Quaternion(1.0f, 2.0f, 3.0f, 4.0f);
        Assert.IsTrue(Quaternion.Inverse(q).Equals(new Quaternion(-1.0f, -2.0f, -3.0f, 4.0f)));
        Assert.IsFalse((q * Quaternion.Inverse(q)).Equals(Quaternion.identity));
        VectorAssert.AreEqual(Quaternion.identity, kQuarterTurnAboutY * Quaternion.Inverse(kQuarterTurnAboutY),
                              kTolerance);
    }
}
}
