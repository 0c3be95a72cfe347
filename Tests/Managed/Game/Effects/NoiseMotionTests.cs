using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Gradient and multifractal noise, and the transform spring.
public class NoiseMotionTests
{
    [Test]
    public void NoiseIsZeroOnTheLatticeAndSmoothBetween()
    {
        var noise = new GradientNoise();
        bool anyNonZero = false;
        for (int i = -3; i <= 3; ++i)
        {
            Assert.AreEqual(0f, noise.Sample1(i));
            Assert.AreEqual(0f, noise.Sample2(i, 2 * i));
            Assert.AreEqual(0f, noise.Sample3(i, -i, 7));
            float between = noise.Sample2(i + 0.37f, 0.61f);
            Assert.LessOrEqual(Mathf.Abs(between), 1.5f);
            anyNonZero |= between != 0f;
            Assert.AreEqual(noise.Sample2(i + 0.37f, 0.61f), noise.Sample2(i + 0.37f, 0.61f), "the same each time");
            Assert.Less(Mathf.Abs(noise.Sample2(i + 0.37f, 0.61f) - noise.Sample2(i + 0.3701f, 0.61f)), 0.01f,
                        "smooth");
        }
        Assert.IsTrue(anyNonZero);
        int b0, b1;
        float r0, r1;
        GradientNoise.Split(-0.5f, out b0, out b1, out r0, out r1);
        CollectionAssert.AreEqual(new object[] { 255, 0, 0.5f, -0.5f }, new object[] { b0, b1, r0, r1 });
        for (int i = 0; i < 258; ++i)
        {
            Assert.AreEqual(noise.perm[i], noise.perm[256 + i], "repeated");
            Assert.AreEqual(noise.grad2[i, 1], noise.grad2[256 + i, 1], "repeated");
        }
        var sorted = new int[256];
        System.Array.Copy(noise.perm, sorted, 256);
        System.Array.Sort(sorted);
        for (int i = 0; i < 256; ++i)
            Assert.AreEqual(i, sorted[i], "a permutation");
    }

    // The tables: a shuffled permutation, unit gradients in two and three dimensions, gradients in [-1, 1) in steps
    // of 1/256 in one, and every table repeated past its 256 rows so that a lookup of a row plus a row never wraps.
    [Test]
    public void TheTablesHoldUnitGradientsAShuffleAndTheirOwnRepeat()
    {
        var noise = new GradientNoise();
        bool shuffled = false;
        float least = 1f;
        float most = -1f;
        for (int i = 0; i < 256; ++i)
        {
            shuffled |= noise.perm[i] != i;
            float g = noise.grad1[i];
            Assert.IsTrue(g >= -1f && g < 1f && g * 256f == Mathf.Floor(g * 256f), "grad1 row " + i + ": " + g);
            least = Mathf.Min(least, g);
            most = Mathf.Max(most, g);
            float two = noise.grad2[i, 0] * noise.grad2[i, 0] + noise.grad2[i, 1] * noise.grad2[i, 1];
            float three = noise.grad3[i, 0] * noise.grad3[i, 0] + noise.grad3[i, 1] * noise.grad3[i, 1] +
                          noise.grad3[i, 2] * noise.grad3[i, 2];
            Assert.AreEqual(1f, two, 1e-5f, "grad2 row " + i);
            Assert.AreEqual(1f, three, 1e-5f, "grad3 row " + i);
        }
        Assert.IsTrue(shuffled, "the permutation is shuffled");
        Assert.Less(least, -0.75f, "grad1 reaches down to -1");
        Assert.Greater(most, 0.75f, "and up to 1");
        // Gradients point every way: each component of grad2 (0 and 1) and grad3 (2 to 4) takes both signs.
        for (int j = 0; j < 5; ++j)
        {
            int negative = 0;
            for (int i = 0; i < 256; ++i)
                negative += (j < 2 ? noise.grad2[i, j] : noise.grad3[i, j - 2]) < 0f ? 1 : 0;
            Assert.IsTrue(negative > 32 && negative < 224, "component " + j + ": " + negative + " of 256 negative");
        }
        for (int i = 0; i < 258; ++i)
        {
            string row = "row " + (256 + i);
            Assert.AreEqual(noise.perm[i], noise.perm[256 + i], row);
            Assert.AreEqual(noise.grad1[i], noise.grad1[256 + i], row);
            for (int j = 0; j < 2; ++j)
                Assert.AreEqual(noise.grad2[i, j], noise.grad2[256 + i, j], row);
            for (int j = 0; j < 3; ++j)
                Assert.AreEqual(noise.grad3[i, j], noise.grad3[256 + i, j], row);
        }

        // Seeded by the millisecond tick: a generator made a tick later has tables of its own.
        int tick = System.Environment.TickCount;
        while (System.Environment.TickCount == tick)
        {
        }
        var later = new GradientNoise();
        bool differs = false;
        for (int i = 0; i < 256; ++i)
            differs |= later.perm[i] != noise.perm[i] || later.grad1[i] != noise.grad1[i];
        Assert.IsTrue(differs, "another tick, other tables");
    }

    // Just beside a lattice point the noise is that point's gradient times the offset, whichever of the cells around
    // the point the sample falls in: each corner of a cell reads its own row of the tables.
    [Test]
    public void BesideALatticePointTheNoiseFollowsThatPointsGradientFromEveryCell()
    {
        var noise = new GradientNoise();
        // The finest step the lattice shift leaves exact, and what the other corners may add at that distance.
        const float e = 1f / 2048f;
        float slack = 8f * GradientNoise.Fade(e);
        int[] signs = { 1, -1 };
        for (int n = -3; n <= 3; ++n)
        {
            int i = n & 255;
            int j = (2 * n + 5) & 255;
            int k = (7 - n) & 255;
            float g1 = noise.grad1[noise.perm[i]];
            int row2 = noise.perm[noise.perm[i] + j];
            int row3 = noise.perm[noise.perm[i] + j] + k;
            foreach (int sx in signs)
            {
                Assert.AreEqual(sx * e * g1, noise.Sample1(n + sx * e), slack, "1D at " + n + " side " + sx);
                foreach (int sy in signs)
                {
                    float x = n + sx * e;
                    float y = 2 * n + 5 + sy * e;
                    float dot2 = sx * e * noise.grad2[row2, 0] + sy * e * noise.grad2[row2, 1];
                    Assert.AreEqual(dot2, noise.Sample2(x, y), slack, "2D at " + n + " cell " + sx + ", " + sy);
                    foreach (int sz in signs)
                    {
                        float z = 7 - n + sz * e;
                        float dot3 = sx * e * noise.grad3[row3, 0] + sy * e * noise.grad3[row3, 1] +
                                     sz * e * noise.grad3[row3, 2];
                        Assert.AreEqual(dot3, noise.Sample3(x, y, z), slack,
                                        "3D at " + n + " cell " + sx + ", " + sy + ", " + sz);
                    }
                }
            }
        }
    }

    [Test]
    public void MultifractalsWeighTheirOctavesAndTheFractionalRest()
    {
        var fractal = new MultifractalNoise(1.27f, 2.04f, 8.36f);
        Assert.AreEqual(8, fractal.octaveCount);
        Assert.AreEqual(9, fractal.exponents.Length);
        Assert.AreEqual(1f, fractal.exponents[0]);
        Assert.AreEqual(Mathf.Pow(2.04f, -1.27f), fractal.exponents[1], 1e-6f);
        Assert.AreEqual(Mathf.Pow(2.04f, -2.54f), fractal.exponents[2], 1e-5f);

        var noise = new GradientNoise();
        var one = new MultifractalNoise(1f, 2f, 1f, noise);
        Assert.AreSame(noise, one.noise);
        Assert.AreEqual(noise.Sample2(0.3f, 0.7f) + 0.5f, one.Hybrid(0.3f, 0.7f, 0.5f), 1e-6f, "one octave, no rest");
        var brownian = new MultifractalNoise(1f, 2f, 2.5f, noise);
        float expected =
            noise.Sample2(0.3f, 0.7f) + noise.Sample2(0.6f, 1.4f) * 0.5f + 0.5f * noise.Sample2(1.2f, 2.8f) * 0.25f;
        Assert.AreEqual(expected, brownian.Brownian(0.3f, 0.7f), 1e-5f);
        for (int i = 0; i < 8; ++i)
        {
            float x = 0.3f + 0.45f * i;
            float ridge = 0.9f - Mathf.Abs(noise.Sample2(x, 0.7f));
            Assert.AreEqual(ridge * ridge, one.Ridged(x, 0.7f, 0.9f, 2f), 1e-6f, "a ridge of the noise's size at " + x);
        }
        // Two whole octaves: the second, at twice the frequency on both axes, weighed by the first.
        var two = new MultifractalNoise(1f, 2f, 2f, noise);
        float first = noise.Sample2(0.3f, 0.7f) + 0.5f;
        float second = (noise.Sample2(0.6f, 1.4f) + 0.5f) * 0.5f;
        Assert.AreEqual(first + Mathf.Min(first, 1f) * second, two.Hybrid(0.3f, 0.7f, 0.5f), 1e-6f);
        Assert.AreEqual(Vector3.zero, NoiseSampler.NoiseDelta(0f), "no speed, no change");
        Assert.AreSame(NoiseSampler.SharedNoise, NoiseSampler.SharedNoise);
        MultifractalNoise shared = NoiseSampler.SharedNoise;
        CollectionAssert.AreEqual(new object[] { 8.36f, 2.04f, Mathf.Pow(2.04f, -1.27f) },
                                  new object[] { shared.octaves, shared.lacunarity, shared.exponents[1] },
                                  "the shake's generator: its octaves, their step and their weight");
    }

    // Tables made by hand (the permutation in order, gradients of 1 along x in one and two dimensions, and along z,
    // up for even rows and down for odd ones, in three), with values worked out from the formulas on paper: the fade
    // between lattice points, the three-dimensional blend of both z faces, and the octave sums of the multifractals.
    static GradientNoise HandMadeNoise()
    {
        var noise = new GradientNoise();
        for (int i = 0; i < noise.perm.Length; ++i)
        {
            noise.perm[i] = i < 256 ? i : i - 256;
            noise.grad1[i] = 1f;
            noise.grad2[i, 0] = 1f;
            noise.grad2[i, 1] = 0f;
            noise.grad3[i, 0] = 0f;
            noise.grad3[i, 1] = 0f;
            noise.grad3[i, 2] = i % 2 == 0 ? 1f : -1f;
        }
        return noise;
    }

    [Test]
    public void HandMadeTablesGiveTheValuesOfTheFormulas()
    {
        GradientNoise noise = HandMadeNoise();
        Assert.AreEqual(0.09375f, noise.Sample1(0.25f), 1e-6f, "0.25 less the fade of 0.25");
        Assert.AreEqual(0.09375f, noise.Sample2(0.25f, 0.8f), 1e-6f, "the same along every row");
        Assert.AreEqual(0.155090332f, noise.Sample3(0.25f, 0.25f, 0.25f), 1e-6f);
        Assert.AreEqual(2.6027f, new MultifractalNoise(1f, 2f, 3.5f, noise).Hybrid(0.3f, 0.7f, 1.5f), 1e-4f);
        Assert.AreEqual(1.19029f, new MultifractalNoise(1f, 2f, 3f, noise).Ridged(0.3f, 0.7f, 0.9f, 2f), 1e-4f);
    }

    // The shake's change is the noise now less the noise one second of game time ago.
    [PlayTest(MaxFrames = 80)]
    public System.Collections.IEnumerator TheNoiseDeltaSpansTheLastSecond()
    {
        while (Time.time < 1.5f)
            yield return null;
        float now = Time.time;
        Vector3 delta = NoiseSampler.NoiseDelta(30f);
        Vector3 expected = NoiseSampler.PositionNoise(30f) - NoiseSampler.PositionNoise(30f * (now - 1f) / now);
        Assert.AreNotEqual(Vector3.zero, delta);
        Assert.AreEqual(expected.x, delta.x, 1e-4f);
        Assert.AreEqual(expected.y, delta.y, 1e-4f);
        Assert.AreEqual(expected.z, delta.z, 1e-4f);
        Assert.IsTrue(delta.x != delta.y && delta.y != delta.z && delta.x != delta.z,
                      "each axis shakes on a row of its own: " + delta);

        // Each axis reads its own row of the shared hybrid multifractal at a hundredth of the game time by the speed;
        // the single value reads a row of its own a hundred times slower still.
        MultifractalNoise shared = NoiseSampler.SharedNoise;
        float t = now * 0.01f * 30f;
        Vector3 position = NoiseSampler.PositionNoise(30f);
        Assert.AreEqual(shared.Hybrid(t, 15.73f, 0.58f), position.x, 1e-6f);
        Assert.AreEqual(shared.Hybrid(t, 63.94f, 0.58f), position.y, 1e-6f);
        Assert.AreEqual(shared.Hybrid(t, 0.2f, 0.58f), position.z, 1e-6f);
        Assert.AreEqual(shared.Hybrid(t * 0.01f, 15.7f, 0.65f), NoiseSampler.ScalarNoise(30f), 1e-6f);
    }

    [Test]
    public void ASpringSwingsBackToRestAndSnapsThereWhenSlow()
    {
        var target = new GameObject("Sprung").transform;
        var motion = new TransformMotion(target, TransformMotion.kSetPosition);
        Assert.AreEqual(Vector3.zero, motion.rest);
        motion.Impulse(1f, 0f, 0f);
        Assert.AreEqual(new Vector3(1f, 0f, 0f), motion.value, "the push moves it at once");
        Assert.IsFalse(motion.AtRest);
        motion.Update();
        Assert.AreEqual(0.375f, motion.velocity.x, 1e-6f);
        Assert.AreEqual(1.375f, motion.value.x, 1e-6f);
        Assert.AreEqual(1.375f, target.localPosition.x, 1e-6f);
        bool crossed = false;
        int updates = 0;
        while (!motion.AtRest && updates < 1000)
        {
            motion.Update();
            crossed |= motion.value.x < 0f;
            ++updates;
        }
        Assert.IsTrue(crossed, "it swings past rest");
        Assert.IsTrue(motion.AtRest);
        Assert.Less(target.localPosition.magnitude, 1e-5f, "at rest");

        motion.Impulse(20000f, 0f, 0f);
        Assert.AreEqual(10000f, motion.velocity.x);
        Assert.AreEqual(10000f, motion.value.x);
        motion.Impulse(20000f, 0f, 0f);
        Assert.AreEqual(10000f, motion.value.x, "the value keeps within its bounds");
    }

    [Test]
    public void ModesBindTheirPropertyAndAdditiveModesAddTheWholeValue()
    {
        var target = new GameObject("Turned").transform;
        target.localEulerAngles = new Vector3(0f, 30f, 0f);
        var motion = new TransformMotion(target, TransformMotion.kSetPosition);
        motion.mode = TransformMotion.kSetAngles;
        motion.Update();
        Assert.AreEqual(TransformMotion.kSetAngles, motion.boundMode);
        Assert.AreEqual(30f, motion.rest.y, 1e-4f, "the angles at the change are the new rest");

        // Each additive mode adds the value it read at binding on every update.
        int[] additive = { TransformMotion.kAddPosition, TransformMotion.kAddAngles, TransformMotion.kAddScale };
        foreach (int mode in additive)
        {
            var moved = new GameObject("Moved").transform;
            moved.localPosition = new Vector3(1f, 0f, 0f);
            moved.localEulerAngles = new Vector3(10f, 0f, 0f);
            moved.localScale = new Vector3(1f, 1f, 1f);
            var add = new TransformMotion(moved, mode);
            add.Update();
            add.Update();
            Vector3 property = mode == TransformMotion.kAddPosition ? moved.localPosition
                               : mode == TransformMotion.kAddAngles ? moved.localEulerAngles
                                                                    : moved.localScale;
            Vector3 start = mode == TransformMotion.kAddAngles     ? new Vector3(10f, 0f, 0f)
                            : mode == TransformMotion.kAddPosition ? new Vector3(1f, 0f, 0f)
                                                                   : new Vector3(1f, 1f, 1f);
            Assert.Less((property - 3f * start).magnitude, 1e-3f, "mode " + mode + ": " + property);
        }

        var other = new GameObject("Other").transform;
        other.localPosition = new Vector3(5f, 0f, 0f);
        var moving = new TransformMotion(target, TransformMotion.kSetPosition);
        moving.Retarget(other);
        Assert.AreEqual(new Vector3(5f, 0f, 0f), moving.rest, "a new target gives the rest");
        moving.Update();
        Assert.AreEqual(new Vector3(5f, 0f, 0f), other.localPosition);

        var nothing = new TransformMotion(target, 9);
        Assert.IsNull(nothing.action);
        nothing.Update();
    }

    [Test]
    public void ARampFadesImpulsesInOverGameTime()
    {
        var motion = new TransformMotion(new GameObject("Ramped").transform, TransformMotion.kAddPosition);
        motion.Ramp(2f);
        Assert.AreEqual(0f, motion.weight);
        motion.rampEnd = Time.time + 1f;
        motion.Update();
        Assert.AreEqual(0.5f, motion.weight, 1e-5f, "half way through the ramp");
        motion.Impulse(new Vector3(0f, 2f, 0f));
        Assert.AreEqual(1f, motion.velocity.y, 1e-5f);
        motion.Freeze();
        Assert.AreEqual(Vector3.zero, motion.velocity);
        motion.rampEnd = Time.time;
        motion.Update();
        Assert.AreEqual(1f, motion.weight);
    }
}
}
