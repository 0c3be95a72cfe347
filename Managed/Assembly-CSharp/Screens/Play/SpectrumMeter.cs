using VeltoEngine;

// Bars that follow the spectrum of what a source plays, each at its own frequency, in fill steps of `fillStep`. Levels
// are averaged over three frames and the bars change on every third frame, only while the source plays.
public class SpectrumMeter : MonoBehaviour
{
    const int kFramesPerUpdate = 2;

    public SpectrumBand[] bands = new SpectrumBand[0];
    public AudioSource source;
    [System.NonSerialized] public float[] spectrum;
    [System.NonSerialized] public float[] smoothed;
    public float fillStep = 0.2f;
    public int binCount = 128;
    [System.NonSerialized] public float nyquist;
    [System.NonSerialized] public int frame;
    public bool active = true;

    void Start()
    {
        spectrum = new float[binCount];
        smoothed = new float[binCount];
        nyquist = AudioSettings.outputSampleRate / 2;
        ClearBars();
    }

    void Update()
    {
        if (active && source != null && source.isPlaying)
            Step();
    }

    public void SetActive(bool on)
    {
        active = on;
        if (!on)
            ClearBars();
    }

    public int FrequencyToBin(int frequency)
    {
        int bin = (int)System.Math.Round(frequency / nyquist * binCount, System.MidpointRounding.ToEven);
        return Mathf.Min(Mathf.Max(bin, 0), binCount - 1);
    }

    public void Step()
    {
        source.GetSpectrumData(spectrum, 0, FFTWindow.Hamming);
        for (int i = 0; i < bands.Length; ++i)
        {
            int bin = FrequencyToBin(bands[i].frequency);
            float level = spectrum[bin] * 10f;
            if (frame > 0)
                level = (smoothed[bin] + level) / 2f;
            if (frame < kFramesPerUpdate)
            {
                smoothed[bin] = level;
            }
            else
            {
                float steps = (float)System.Math.Round(10f * level / (10f * fillStep), System.MidpointRounding.ToEven);
                if (bands[i].bar != null)
                    bands[i].bar.amount = steps * fillStep;
                smoothed[bin] = 0f;
            }
        }
        frame = frame < kFramesPerUpdate ? frame + 1 : 0;
    }

    void ClearBars()
    {
        for (int i = 0; i < bands.Length; ++i)
        {
            if (bands[i] != null && bands[i].bar != null)
                bands[i].bar.amount = 0f;
        }
    }
}
