using VeltoEngine;

public static class NumberUtil
{
    // The value rounded to a number of decimals (tens and hundreds for negative counts), halves as Mathf.Round has them.
    public static float Round(float value, int digits)
    {
        double scale = Mathf.Pow(10f, digits);
        float scaled = (float)(value * scale);
        return (float)(Mathf.Round(scaled) / scale);
    }
}
