namespace VeltoEngine
{
// One alpha key of a gradient: the alpha and its time, both 0..1.
public struct GradientAlphaKey
{
    public float alpha;
    public float time;

    public GradientAlphaKey(float alpha, float time)
    {
        this.alpha = alpha;
        this.time = time;
    }
}
}
