using System.Collections.Generic;
using VeltoEngine;

// Bars that follow the magnitude of the newest output samples of a source, one bar per sample, averaged over three
// frames and updated on every third frame, only while the source plays.
public class WaveformMeter : MonoBehaviour
{
    public List<UISpriteWidget> bars = new List<UISpriteWidget>();
    public AudioSource source;
    [System.NonSerialized] public float[] samples;
    [System.NonSerialized] public float[] smoothed;
    public int sampleCount = 10;
    public int framesPerUpdate = 2;
    [System.NonSerialized] public int frame;

    void Start()
    {
        samples = new float[sampleCount];
        smoothed = new float[sampleCount];
        for (int i = 0; i < bars.Count; ++i)
        {
            if (bars[i] != null)
                bars[i].amount = 0f;
        }
    }

    void Update()
    {
        if (source != null && source.isPlaying)
            Step();
    }

    public void Step()
    {
        source.GetOutputData(samples, 0);
        int count = Mathf.Min(bars.Count, sampleCount);
        for (int i = 0; i < count; ++i)
        {
            float level = Mathf.Abs(samples[i] * 2f);
            if (frame > 0)
                level = (smoothed[i] + level) / 2f;
            if (frame < framesPerUpdate)
            {
                smoothed[i] = level;
            }
            else
            {
                if (bars[i] != null)
                    bars[i].amount = level;
                smoothed[i] = 0f;
            }
        }
        frame = frame < 2 ? frame + 1 : 0;
    }
}
