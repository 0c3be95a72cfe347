using System.Collections;
using System.Collections.Generic;
using VeltoEngine;

// The process-wide pool of audio sources for short sounds. Each clip has its own list of sources on this player's
// object; a source is made only when every source of that clip is playing, and idle ones are released when a play
// ends. Fades lower a playing source's volume in 0.02 s steps, then stop it and restore its volume. Main thread only.
public class SoundEffectPlayer : MonoBehaviour
{
    // Shared with the effect spawner: a pool entry that exists without its list.
    public const string MissingPoolText = " has a pool entry without a list";
    public const string ObjectName = "SoundEffectPlayer";
    const float kFadeStep = 0.02f;

    static SoundEffectPlayer instance;

    public Dictionary<AudioClip, List<AudioSource>> pools;
    public List<AudioSource> fadingSources;

    public static SoundEffectPlayer Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (SoundEffectPlayer)FindObjectOfType(typeof(SoundEffectPlayer));
            if (instance == null)
                instance = new GameObject(ObjectName).AddComponent<SoundEffectPlayer>();
            instance.EnsureCollections();
            return instance;
        }
    }

    void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
        EnsureCollections();
    }

    void EnsureCollections()
    {
        if (fadingSources == null)
            fadingSources = new List<AudioSource>();
        if (pools == null)
            pools = new Dictionary<AudioClip, List<AudioSource>>();
    }

    public AudioSource GetSource(AudioClip clip)
    {
        if (clip == null)
            return null;
        List<AudioSource> list;
        if (!pools.TryGetValue(clip, out list))
        {
            pools[clip] = new List<AudioSource>();
            return CreateSource(clip);
        }
        if (list == null)
        {
            DebugLog.LogError(clip + MissingPoolText);
            return null;
        }
        for (int i = 0; i < list.Count; ++i)
        {
            if (!list[i].isPlaying)
                return list[i];
        }
        return CreateSource(clip);
    }

    AudioSource CreateSource(AudioClip clip)
    {
        AudioSource source = gameObject.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        pools[clip].Add(source);
        return source;
    }

    public void FadeOut(AudioSource source, float duration)
    {
        if (source == null || !source.isPlaying || fadingSources.Contains(source))
            return;
        fadingSources.Add(source);
        StartCoroutine(Fade(source, duration));
    }

    IEnumerator Fade(AudioSource source, float duration)
    {
        float t = 0f;
        float startVolume = source.volume;
        while (t < duration)
        {
            source.volume = Mathf.Lerp(startVolume, 0f, t / duration);
            yield return new WaitForSeconds(kFadeStep);
            t += kFadeStep;
        }
        source.Stop();
        source.volume = startVolume;
        fadingSources.Remove(source);
    }

    public void ReleaseIdleSources()
    {
        foreach (List<AudioSource> list in pools.Values)
        {
            if (list == null)
                continue;
            for (int i = list.Count - 1; i >= 0; --i)
            {
                if (list[i].isPlaying)
                    continue;
                Destroy(list[i]);
                list.RemoveAt(i);
            }
        }
    }
}
