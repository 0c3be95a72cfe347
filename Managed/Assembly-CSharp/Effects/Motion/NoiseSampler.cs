using VeltoEngine;

namespace Glimmer
{
// One shared multifractal generator, made on first use, that turns the game's running time into smooth offsets. The
// second coordinate picks a row of the noise field, so the three components are independent signals.
public static class NoiseSampler
{
    const float kTimeScale = 0.01f;
    const float kOffset = 0.58f;
    const float kScalarOffset = 0.65f;

    static MultifractalNoise sharedNoise;

    public static MultifractalNoise SharedNoise
    {
        get
        {
            if (sharedNoise == null)
                sharedNoise = new MultifractalNoise(1.27f, 2.04f, 8.36f);
            return sharedNoise;
        }
    }

    static Vector3 At(float t)
    {
        MultifractalNoise noise = SharedNoise;
        return new Vector3(noise.Hybrid(t, 15.73f, kOffset), noise.Hybrid(t, 63.94f, kOffset),
                           noise.Hybrid(t, 0.2f, kOffset));
    }

    public static Vector3 PositionNoise(float speed)
    {
        return At(Time.time * kTimeScale * speed);
    }

    // The change of the noise over the last second of game time.
    public static Vector3 NoiseDelta(float speed)
    {
        float now = Time.time;
        return At(now * kTimeScale * speed) - At((now - 1f) * kTimeScale * speed);
    }

    public static float ScalarNoise(float speed)
    {
        return SharedNoise.Hybrid(Time.time * kTimeScale * speed * kTimeScale, 15.7f, kScalarOffset);
    }
}
}
