namespace VeltoEngine
{
// One key of an animation curve. Laid out as the engine's native key, so arrays of keys cross as raw memory.
public struct Keyframe
{
    public float time;
    public float value;
    public float inSlope;
    public float outSlope;

    public Keyframe(float time, float value)
    {
        this.time = time;
        this.value = value;
        inSlope = 0.0f;
        outSlope = 0.0f;
    }

    public Keyframe(float time, float value, float inSlope, float outSlope)
    {
        this.time = time;
        this.value = value;
        this.inSlope = inSlope;
        this.outSlope = outSlope;
    }
}
}
