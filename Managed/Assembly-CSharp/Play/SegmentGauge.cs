using VeltoEngine;

// A gauge drawn as a row of segment objects: the first floor(value / step) of them are shown. A value equal to the last
// one changes nothing.
public class SegmentGauge : MonoBehaviour
{
    public Component[] segments;
    public float maxValue = 100f;
    [System.NonSerialized] public float step;
    [System.NonSerialized] public float lastValue;

    public void Setup(float max, float value)
    {
        for (int i = 0; i < segments.Length; ++i)
            segments[i].gameObject.SetActive(false);
        maxValue = max;
        step = segments.Length == 0 ? 0f : maxValue / segments.Length;
        lastValue = float.NaN;
        SetValue(value);
    }

    public void SetValue(float value)
    {
        if (value == lastValue)
            return;
        int shown = step > 0f ? Mathf.FloorToInt(value / step) : 0;
        for (int i = 0; i < segments.Length; ++i)
            segments[i].gameObject.SetActive(i < shown);
        lastValue = value;
    }
}
