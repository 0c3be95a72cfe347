using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
// The shared generator cannot be seeded from scripts, so these draw many values and check their ranges.
[TestFixture]
public class RandomTests
{
    private const int kDraws = 2000;

    [TestCase(0, 3, 0, 2)]
    [TestCase(5, 3, 4, 5)]
    [TestCase(-2, 2, -2, 1)]
    [TestCase(5, 5, 5, 5)]
    public void IntegerRangeLeavesOutTheFarEnd(int min, int max, int lowest, int highest)
    {
        bool[] seen = new bool[highest - lowest + 1];
        for (int i = 0; i < kDraws; ++i)
        {
            int value = Random.Range(min, max);
            Assert.That(value, Is.InRange(lowest, highest));
            seen[value - lowest] = true;
        }
        Assert.That(seen, Is.All.True);
    }

    // Each quarter of the span gets about a quarter of the draws: 500 of 2000, give or take 20, so 300 is far
    // beyond chance. A span computed in 32 bits would wrap, and one cut short would leave the top quarter empty.
    [Test]
    public void IntegerRangeCoversTheWholeIntSpan()
    {
        int[] quarters = new int[4];
        for (int i = 0; i < kDraws; ++i)
        {
            int value = Random.Range(int.MinValue, int.MaxValue);
            Assert.That(value, Is.LessThan(int.MaxValue));
            quarters[(int)(((long)value - int.MinValue) >> 30)]++;
        }
        Assert.That(quarters, Is.All.GreaterThan(300));
    }

    [Test]
    public void FloatRangeAndValueIncludeBothEnds()
    {
        for (int i = 0; i < kDraws; ++i)
        {
            Assert.That(Random.value, Is.InRange(0.0f, 1.0f));
            Assert.That(Random.Range(1.0f, 2.0f), Is.InRange(1.0f, 2.0f));
            Assert.That(Random.Range(2.0f, 1.0f), Is.InRange(1.0f, 2.0f));
            Assert.AreEqual(2.5f, Random.Range(2.5f, 2.5f));
        }
    }

    // Both ends of the span are drawn near, whichever end is named first.
    [Test]
    public void FloatDrawsSpreadOverTheWholeSpan()
    {
        int[] low = new int[3];
        int[] high = new int[3];
        for (int i = 0; i < kDraws; ++i)
        {
            float[] drawn = { Random.value, Random.Range(1.0f, 2.0f) - 1.0f, Random.Range(2.0f, 1.0f) - 1.0f };
            for (int k = 0; k < drawn.Length; ++k)
            {
                low[k] += drawn[k] < 0.25f ? 1 : 0;
                high[k] += drawn[k] > 0.75f ? 1 : 0;
            }
        }
        Assert.That(low, Is.All.GreaterThan(0));
        Assert.That(high, Is.All.GreaterThan(0));
    }

    [Test]
    public void ValuesVary()
    {
        float first = Random.value;
        bool varied = false;
        for (int i = 0; i < 10 && !varied; ++i)
            varied = Random.value != first;
        Assert.IsTrue(varied);
    }
}
}
