using System;

namespace Glimmer
{
// Classic lattice gradient noise in one, two and three dimensions: a shuffled table of 256 lattice entries with random
// unit gradients, blended by the 3t^2 - 2t^3 fade. Every value at an integer lattice point is 0. The tables come from
// a generator seeded by the millisecond tick, so instances differ; an instance never changes after construction.
public class GradientNoise
{
    const int B = 256;
    const int kMask = 255;
    const float kLatticeShift = 4096f;
    const int kTableLength = B + B + 2;

    public int[] perm = new int[kTableLength];
    public float[,] grad3 = new float[kTableLength, 3];
    public float[,] grad2 = new float[kTableLength, 2];
    public float[] grad1 = new float[kTableLength];

    public GradientNoise()
    {
        var random = new System.Random(Environment.TickCount);
        for (int i = 0; i < B; ++i)
        {
            perm[i] = i;
            grad1[i] = (float)(random.Next(B + B) - B) / B;
            for (int j = 0; j < 2; ++j)
                grad2[i, j] = (float)(random.Next(B + B) - B) / B;
            Unit2(i);
            for (int j = 0; j < 3; ++j)
                grad3[i, j] = (float)(random.Next(B + B) - B) / B;
            Unit3(i);
        }
        for (int i = B - 1; i > 0; --i)
        {
            int j = random.Next(B);
            int swap = perm[i];
            perm[i] = perm[j];
            perm[j] = swap;
        }
        for (int i = 0; i < B + 2; ++i)
        {
            perm[B + i] = perm[i];
            grad1[B + i] = grad1[i];
            for (int j = 0; j < 2; ++j)
                grad2[B + i, j] = grad2[i, j];
            for (int j = 0; j < 3; ++j)
                grad3[B + i, j] = grad3[i, j];
        }
    }

    public static float Fade(float t)
    {
        return t * t * (3f - 2f * t);
    }

    public static float Mix(float t, float a, float b)
    {
        return a + t * (b - a);
    }

    public static void Split(float v, out int b0, out int b1, out float r0, out float r1)
    {
        float t = v + kLatticeShift;
        int whole = (int)t;
        b0 = whole & kMask;
        b1 = (b0 + 1) & kMask;
        r0 = t - whole;
        r1 = r0 - 1f;
    }

    float Dot2(float rx, float ry, int row)
    {
        return rx * grad2[row, 0] + ry * grad2[row, 1];
    }

    float Dot3(float rx, float ry, float rz, int row)
    {
        return rx * grad3[row, 0] + ry * grad3[row, 1] + rz * grad3[row, 2];
    }

    // A zero row stays zero instead of dividing by its length.
    void Unit2(int row)
    {
        double length = Math.Sqrt(grad2[row, 0] * grad2[row, 0] + grad2[row, 1] * grad2[row, 1]);
        if (length == 0.0)
            return;
        grad2[row, 0] = (float)(grad2[row, 0] / length);
        grad2[row, 1] = (float)(grad2[row, 1] / length);
    }

    void Unit3(int row)
    {
        double length = Math.Sqrt(grad3[row, 0] * grad3[row, 0] + grad3[row, 1] * grad3[row, 1] +
                                  grad3[row, 2] * grad3[row, 2]);
        if (length == 0.0)
            return;
        for (int j = 0; j < 3; ++j)
            grad3[row, j] = (float)(grad3[row, j] / length);
    }

    public float Sample1(float x)
    {
        int bx0, bx1;
        float rx0, rx1;
        Split(x, out bx0, out bx1, out rx0, out rx1);
        float sx = Fade(rx0);
        float u = rx0 * grad1[perm[bx0]];
        float v = rx1 * grad1[perm[bx1]];
        return Mix(sx, u, v);
    }

    public float Sample2(float x, float y)
    {
        int bx0, bx1, by0, by1;
        float rx0, rx1, ry0, ry1;
        Split(x, out bx0, out bx1, out rx0, out rx1);
        Split(y, out by0, out by1, out ry0, out ry1);
        int i = perm[bx0];
        int j = perm[bx1];
        int b00 = perm[i + by0];
        int b10 = perm[j + by0];
        int b01 = perm[i + by1];
        int b11 = perm[j + by1];
        float sx = Fade(rx0);
        float sy = Fade(ry0);
        float a = Mix(sx, Dot2(rx0, ry0, b00), Dot2(rx1, ry0, b10));
        float b = Mix(sx, Dot2(rx0, ry1, b01), Dot2(rx1, ry1, b11));
        return Mix(sy, a, b);
    }

    public float Sample3(float x, float y, float z)
    {
        int bx0, bx1, by0, by1, bz0, bz1;
        float rx0, rx1, ry0, ry1, rz0, rz1;
        Split(x, out bx0, out bx1, out rx0, out rx1);
        Split(y, out by0, out by1, out ry0, out ry1);
        Split(z, out bz0, out bz1, out rz0, out rz1);
        int i = perm[bx0];
        int j = perm[bx1];
        int b00 = perm[i + by0];
        int b10 = perm[j + by0];
        int b01 = perm[i + by1];
        int b11 = perm[j + by1];
        float t = Fade(rx0);
        float sy = Fade(ry0);
        float sz = Fade(rz0);
        float a = Mix(t, Dot3(rx0, ry0, rz0, b00 + bz0), Dot3(rx1, ry0, rz0, b10 + bz0));
        float b = Mix(t, Dot3(rx0, ry1, rz0, b01 + bz0), Dot3(rx1, ry1, rz0, b11 + bz0));
        float c = Mix(sy, a, b);
        a = Mix(t, Dot3(rx0, ry0, rz1, b00 + bz1), Dot3(rx1, ry0, rz1, b10 + bz1));
        b = Mix(t, Dot3(rx0, ry1, rz1, b01 + bz1), Dot3(rx1, ry1, rz1, b11 + bz1));
        float d = Mix(sy, a, b);
        return Mix(sz, c, d);
    }
}
}
