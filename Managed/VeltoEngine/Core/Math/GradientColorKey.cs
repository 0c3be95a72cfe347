namespace VeltoEngine
{
// One colour key of a gradient: the colour (its alpha unused) and its time, 0..1.
public struct GradientColorKey
{
    public Color color;
    public float time;

    public GradientColorKey(Color color, float time)
    {
        this.color = color;
        this.time = time;
    }
}
}
