using VeltoEngine;

// Plays the song on one audio source and is the play screen's clock: the song time is the source's sample position
// over the clip's rate, so it follows what is heard rather than the frame clock. A path or clip that names nothing
// plays nothing and reports a length of 0, so the caller can end the song at once. Main thread only.
public class MusicPlayer : MonoBehaviour
{
    public const string PlayLogText = "Music started; length ";
    public const string MissingClipText = "No music clip at ";

    public AudioSource source;
    public string clipPath = string.Empty;
    public bool destroyWhenDone;
    public float startTime;

    void Start()
    {
    }

    void Update()
    {
    }

    public float GetVolume()
    {
        return source.volume;
    }

    public void SetVolume(float volume)
    {
        source.volume = volume;
    }

    public bool IsPlaying()
    {
        return source.isPlaying;
    }

    public float GetSongTime()
    {
        AudioClip clip = source.clip;
        if (clip == null || clip.frequency <= 0)
            return 0f;
        return (float)((double)(float)source.timeSamples / (double)(float)clip.frequency);
    }

    public float GetStartTime()
    {
        return startTime;
    }

    public void SetStartTime(float time)
    {
        startTime = time;
        source.time = time;
    }

    public void Stop()
    {
        source.Stop();
    }

    public float PlayPath(string path, bool destroyWhenDone)
    {
        clipPath = path;
        this.destroyWhenDone = destroyWhenDone;
        var clip = (AudioClip)Resources.Load(path, typeof(AudioClip));
        if (clip == null)
        {
            DebugLog.LogError(MissingClipText + path);
            return 0f;
        }
        return Begin(clip);
    }

    public float PlayClip(AudioClip clip, bool destroyWhenDone)
    {
        clipPath = string.Empty;
        this.destroyWhenDone = destroyWhenDone;
        if (clip == null)
        {
            DebugLog.LogError(MissingClipText + "a clip that is gone");
            return 0f;
        }
        return Begin(clip);
    }

    // Relies on the source resuming a paused clip where it stopped.
    public void SetPaused(bool paused)
    {
        if (paused)
            source.Pause();
        else
            source.Play();
    }

    float Begin(AudioClip clip)
    {
        source.clip = clip;
        source.time = startTime;
        source.Play();
        float length = clip.length;
        DebugLog.Log(PlayLogText + length);
        if (destroyWhenDone)
            Destroy(gameObject, length);
        return length;
    }
}
