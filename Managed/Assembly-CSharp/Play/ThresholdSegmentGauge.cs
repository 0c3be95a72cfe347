using VeltoEngine;

// The life gauge: the first ceil(value / step) segments are shown, in their normal look above the threshold and in
// their low look at or below it. The two arrays are two renderings of the same segments. A gauge with no normal
// segments shows nothing.
public class ThresholdSegmentGauge : MonoBehaviour
{
    public Component[] normalSegments;
    public Component[] lowSegments;
    public int threshold = 50;
    public int maxValue = 200;
    [System.NonSerialized] public float step;
    [System.NonSerialized] public int lastValue;

    public void Setup(int max, int threshold)
    {
        ShowSegments(normalSegments, 0);
        ShowSegments(lowSegments, 0);
        maxValue = max;
        this.threshold = threshold;
        step = normalSegments.Length == 0 ? 0f : (float)(maxValue / normalSegments.Length);
        lastValue = int.MinValue;
        SetValue(maxValue);
    }

    public void SetValue(int value)
    {
        if (value == lastValue)
            return;
        int shown = step > 0f ? Mathf.CeilToInt(value / step) : 0;
        if (value > threshold)
        {
            ShowSegments(normalSegments, shown);
            ShowSegments(lowSegments, 0);
        }
        else
        {
            ShowSegments(normalSegments, 0);
            ShowSegments(lowSegments, shown);
        }
        lastValue = value;
    }

    static void ShowSegments(Component[] segments, int shown)
    {
        for (int i = 0; i < segments.Length; ++i)
            segments[i].gameObject.SetActive(i < shown);
    }
}
