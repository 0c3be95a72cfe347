using System;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class MathfTests
{
    // 2^-123, the floor under the tolerance.
    private const float kFloor = 9.403955E-38f;

    [TestCase(0.0f, 0.0f, ExpectedResult = true)]
    [TestCase(1.0f, 1.000001f, ExpectedResult = true)]
    [TestCase(1.0f, 1.000002f, ExpectedResult = false)]
    [TestCase(1e-38f, 2e-38f, ExpectedResult = true)]
    [TestCase(1e-37f, 3e-37f, ExpectedResult = false)]
    [TestCase(0.0f, kFloor, ExpectedResult = false)]
    [TestCase(-1000.0f, -1000.0009f, ExpectedResult = true)]
    public bool ApproximatelyIsRelativeWithAFloorAndStrict(float a, float b)
    {
        return Mathf.Approximately(a, b);
    }

    // Next to zero the relative part is nothing, so the floor alone decides: a difference one step under eight
    // smallest normals is approximate, and eight smallest normals are not.
    [Test]
    public void TheFloorIsEightSmallestNormals()
    {
        float eightSmallestNormals = 8.0f * BitConverter.ToSingle(BitConverter.GetBytes(0x00800000), 0);
        float justUnder = BitConverter.ToSingle(BitConverter.GetBytes(BitConverter.ToInt32(
                                                    BitConverter.GetBytes(eightSmallestNormals), 0) - 1), 0);

        Assert.IsTrue(Mathf.Approximately(0.0f, justUnder));
        Assert.IsTrue(Mathf.Approximately(-justUnder, 0.0f));
        Assert.IsFalse(Mathf.Approximately(0.0f, eightSmallestNormals));
        Assert.IsFalse(Mathf.Approximately(eightSmallestNormals, -eightSmallestNormals));
    }

    [TestCase(0.5f, ExpectedResult = 0.0f)]
    [TestCase(1.5f, ExpectedResult = 2.0f)]
    [TestCase(2.5f, ExpectedResult = 2.0f)]
    [TestCase(3.5f, ExpectedResult = 4.0f)]
    [TestCase(-0.5f, ExpectedResult = 0.0f)]
    [TestCase(-1.5f, ExpectedResult = -2.0f)]
    [TestCase(2.6f, ExpectedResult = 3.0f)]
    public float RoundGivesHalvesToTheEvenNeighbour(float f)
    {
        return Mathf.Round(f);
    }

    [TestCase(-2.5f, ExpectedResult = -2)]
    [TestCase(0.5f, ExpectedResult = 0)]
    [TestCase(3.5f, ExpectedResult = 4)]
    [TestCase(float.NaN, ExpectedResult = 0)]
    [TestCase(3e9f, ExpectedResult = int.MaxValue)]
    [TestCase(-3e9f, ExpectedResult = int.MinValue)]
    [TestCase(float.PositiveInfinity, ExpectedResult = int.MaxValue)]
    [TestCase(float.NegativeInfinity, ExpectedResult = int.MinValue)]
    public int RoundToIntSaturatesAndTurnsNaNToZero(float f)
    {
        return Mathf.RoundToInt(f);
    }

    [TestCase(1.2f, 2, 1)]
    [TestCase(-0.5f, 0, -1)]
    [TestCase(-2.0f, -2, -2)]
    [TestCase(float.NaN, 0, 0)]
    [TestCase(1e10f, int.MaxValue, int.MaxValue)]
    [TestCase(-1e10f, int.MinValue, int.MinValue)]
    public void CeilAndFloorToIntSaturate(float f, int ceil, int floor)
    {
        Assert.AreEqual(ceil, Mathf.CeilToInt(f));
        Assert.AreEqual(floor, Mathf.FloorToInt(f));
    }

    [TestCase(0.0f, ExpectedResult = 1.0f)]
    [TestCase(-0.0f, ExpectedResult = 1.0f)]
    [TestCase(float.NaN, ExpectedResult = -1.0f)]
    [TestCase(-3.0f, ExpectedResult = -1.0f)]
    public float Sign(float f)
    {
        return Mathf.Sign(f);
    }

    [Test]
    public void ClampTestsTheLowerBoundFirst()
    {
        Assert.AreEqual(10.0f, Mathf.Clamp(5.0f, 10.0f, 1.0f));
        Assert.AreEqual(10, Mathf.Clamp(5, 10, 1));
        Assert.AreEqual(1, Mathf.Clamp(7, -1, 1));
        Assert.IsNaN(Mathf.Clamp01(float.NaN));
    }

    [Test]
    public void MinAndMaxFollowTheirComparisonWithNaN()
    {
        Assert.AreEqual(new[] {2.0f, 2.0f, 3.0f, 3.0f},
                        new[] {Mathf.Min(2.0f, 3.0f), Mathf.Min(3.0f, 2.0f), Mathf.Max(2.0f, 3.0f), Mathf.Max(3.0f, 2.0f)});
        Assert.AreEqual(1.0f, Mathf.Min(float.NaN, 1.0f));
        Assert.IsNaN(Mathf.Min(1.0f, float.NaN));
        Assert.AreEqual(1.0f, Mathf.Max(float.NaN, 1.0f));
        Assert.IsNaN(Mathf.Max(1.0f, float.NaN));
    }

    [Test]
    public void MinAndMaxOfListsStartFromTheFirstValue()
    {
        Assert.AreEqual(0.0f, Mathf.Min());
        Assert.AreEqual(0.0f, Mathf.Max(new float[0]));
        Assert.AreEqual(-2.0f, Mathf.Min(3.0f, -2.0f, 5.0f, -1.0f));
        Assert.AreEqual(5.0f, Mathf.Max(3.0f, -2.0f, 5.0f, -1.0f));
        Assert.IsNaN(Mathf.Min(float.NaN, 1.0f, -1.0f));
        Assert.Throws<NullReferenceException>(() => Mathf.Max((float[])null));
    }

    [TestCase(0.0f, 10.0f, 2.0f, ExpectedResult = 10.0f)]
    [TestCase(0.0f, 10.0f, -1.0f, ExpectedResult = 0.0f)]
    [TestCase(0.0f, 10.0f, 0.25f, ExpectedResult = 2.5f)]
    [TestCase(5.0f, -5.0f, 0.5f, ExpectedResult = 0.0f)]
    public float LerpClampsItsParameter(float a, float b, float t)
    {
        return Mathf.Lerp(a, b, t);
    }

    [Test]
    public void AbsKeepsNegativeZeroAndNaNAndRefusesTheSmallestInt()
    {
        Assert.AreEqual(unchecked((int)0x80000000), BitConverter.ToInt32(BitConverter.GetBytes(Mathf.Abs(-0.0f)), 0));
        Assert.IsNaN(Mathf.Abs(float.NaN));
        Assert.AreEqual(3.0f, Mathf.Abs(-3.0f));
        Assert.AreEqual(int.MaxValue, Mathf.Abs(-int.MaxValue));
        Assert.Throws<OverflowException>(() => Mathf.Abs(int.MinValue));
    }

    [Test]
    public void FunctionsRoundTheirDoubleResultOnce()
    {
        Assert.AreEqual((float)Math.Sqrt(2.0), Mathf.Sqrt(2.0f));
        Assert.AreEqual((float)Math.Sin(0.5), Mathf.Sin(0.5f));
        Assert.AreEqual(0.0f, Mathf.Sin(0.0f));
        Assert.AreEqual((float)Math.Pow(2.0, 0.5), Mathf.Pow(2.0f, 0.5f));
        Assert.AreEqual(2.0f, Mathf.Log10(100.0f));
        Assert.AreEqual(1.0f, Mathf.Log(Mathf.Exp(1.0f)), 1e-6f);
        Assert.AreEqual(-1.0f, Mathf.Cos((float)Math.PI));
        Assert.AreEqual(2.0f, Mathf.Ceil(1.01f));
        Assert.AreEqual(-2.0f, Mathf.Floor(-1.01f));
        Assert.IsNaN(Mathf.Acos(1.0000001f));
    }
}
}
