using VeltoEngine;

namespace Glimmer
{
// Octaves of two-dimensional gradient noise summed three ways: hybrid multifractal, ridged multifractal and
// fractional Brownian motion. Octave i weighs lacunarity^(-h i); a fractional octave count adds a partial last octave.
public class MultifractalNoise
{
    public GradientNoise noise;
    public float[] exponents;
    public int octaveCount;
    public float octaves;
    public float lacunarity;

    public MultifractalNoise(float h, float lacunarity, float octaves, GradientNoise noise)
    {
        this.lacunarity = lacunarity;
        this.octaves = octaves;
        octaveCount = (int)octaves;
        exponents = new float[octaveCount + 1];
        float frequency = 1f;
        for (int i = 0; i <= octaveCount; ++i)
        {
            exponents[i] = Mathf.Pow(frequency, -h);
            frequency *= lacunarity;
        }
        this.noise = noise ?? new GradientNoise();
    }

    public MultifractalNoise(float h, float lacunarity, float octaves) : this(h, lacunarity, octaves, null)
    {
    }

    // Needs one whole octave at least; with fewer it gives 0.
    public float Hybrid(float x, float y, float offset)
    {
        if (octaveCount < 1)
            return 0f;
        float result = (noise.Sample2(x, y) + offset) * exponents[0];
        float weight = result;
        x *= lacunarity;
        y *= lacunarity;
        int i = 1;
        for (; i < octaveCount; ++i)
        {
            if (weight > 1f)
                weight = 1f;
            float signal = (noise.Sample2(x, y) + offset) * exponents[i];
            result += weight * signal;
            weight *= signal;
            x *= lacunarity;
            y *= lacunarity;
        }
        result += (octaves - octaveCount) * noise.Sample2(x, y) * exponents[i];
        return result;
    }

    public float Ridged(float x, float y, float offset, float gain)
    {
        float signal = offset - Mathf.Abs(noise.Sample2(x, y));
        signal *= signal;
        float result = signal;
        for (int i = 1; i < octaveCount; ++i)
        {
            x *= lacunarity;
            y *= lacunarity;
            float weight = Mathf.Clamp(signal * gain, 0f, 1f);
            signal = offset - Mathf.Abs(noise.Sample2(x, y));
            signal = signal * signal * weight;
            result += signal * exponents[i];
        }
        return result;
    }

    public float Brownian(float x, float y)
    {
        float value = 0f;
        for (int i = 0; i < octaveCount; ++i)
        {
            value += noise.Sample2(x, y) * exponents[i];
            x *= lacunarity;
            y *= lacunarity;
        }
        value += (octaves - octaveCount) * noise.Sample2(x, y) * exponents[octaveCount];
        return value;
    }
}
}
