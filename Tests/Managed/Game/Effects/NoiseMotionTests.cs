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
        float ridge = 0.9f - Mathf.Abs(noise.Sample2(0.3f, 0.7f));
        Assert.AreEqual(ridge * ridge, one.Ridged(0.3f, 0.7f, 0.9f, 2f), 1e-6f);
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
