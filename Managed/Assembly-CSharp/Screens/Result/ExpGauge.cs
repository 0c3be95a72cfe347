using System.Collections;
using System.Globalization;
using VeltoEngine;

// The player's experience bar after a song: it runs from the old level and fill to the new ones at half a bar a
// second, with a sound each time the bar wraps to the next level, and calls back once its last sound has ended.
public class ExpGauge : MonoBehaviour
{
    public delegate void Done();

    public UIValueSlider slider;
    public UITextWidget levelLabel;
    public AudioClip levelUpClip;
    [System.NonSerialized] public Done onDone;
    public float stepInterval = 0.05f;
    public float stepSize = 0.025f;
    [System.NonSerialized] public float elapsed;
    [System.NonSerialized] public int level;
    [System.NonSerialized] public int targetLevel;
    [System.NonSerialized] public int startLevel;
    [System.NonSerialized] public float targetRatio;
    [System.NonSerialized] public bool finished = true;
    [System.NonSerialized] public bool firstStep = true;
    [System.NonSerialized] public bool raising;
    [System.NonSerialized] public bool soundDone;
    [System.NonSerialized] public int soundsPlayed;
    AudioSource source;
    float fillValue;

    public bool SoundDone
    {
        get { return soundDone; }
        set { soundDone = value; }
    }

    void Start()
    {
        finished = true;
        PrepareSource();
    }

    void PrepareSource()
    {
        if (source != null)
            return;
        source = GetComponent<AudioSource>();
        if (source == null)
            source = gameObject.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
    }

    public void Play(int fromLevel, int toLevel, float fromRatio, float toRatio, Done callback)
    {
        PrepareSource();
        elapsed = 0f;
        level = 0;
        targetLevel = 0;
        targetRatio = 0f;
        firstStep = true;
        finished = false;
        startLevel = fromLevel;
        SetLevelText(fromLevel);
        SetFill(fromRatio >= 1f ? 0f : fromRatio);
        level = fromLevel;
        targetLevel = toLevel;
        targetRatio = toRatio >= 1f ? 0f : toRatio;
        raising = fromLevel < toLevel;
        onDone = callback;
        if (fromLevel >= toLevel && fromRatio >= toRatio)
        {
            // Nothing gained: there is nothing to animate, yet whoever waits for the gauge must hear that it is done.
            finished = true;
            soundDone = true;
            if (onDone != null)
                onDone();
            return;
        }
        if (source != null)
            source.clip = levelUpClip;
        PlaySound();
    }

    void Update()
    {
        if (!finished)
            Step();
    }

    public void Step()
    {
        elapsed += Time.deltaTime;
        if (elapsed < stepInterval)
            return;
        float value = firstStep ? Fill() : Fill() + stepSize;
        elapsed = 0f;
        if (value >= 1f)
        {
            level += 1;
            PlaySound();
            value = 0f;
        }
        if (level > targetLevel)
        {
            level = targetLevel;
            value = targetRatio;
        }
        if (level == targetLevel && value >= targetRatio)
        {
            StartCoroutine(Finish());
            finished = true;
        }
        SetLevelText(level);
        SetFill(value);
        firstStep = false;
    }

    void PlaySound()
    {
        if (source == null || source.clip == null)
            return;
        source.Stop();
        source.Play();
        soundsPlayed += 1;
    }

    IEnumerator Finish()
    {
        if (levelUpClip != null)
        {
            while (source != null && source.isPlaying)
                yield return null;
        }
        soundDone = true;
        if (onDone != null)
            onDone();
    }

    float Fill()
    {
        return slider == null ? fillValue : slider.value;
    }

    void SetFill(float value)
    {
        fillValue = value;
        if (slider != null)
            slider.value = value;
    }

    void SetLevelText(int shown)
    {
        if (levelLabel != null)
            levelLabel.text = shown.ToString(CultureInfo.InvariantCulture);
    }
}
