using System.Collections;
using VeltoEngine;

// The music and sound effects of the menu screens, on an object that survives scene changes. The menu music is the
// default clip or a song of the player's, fetched from the asset server when needed; every failure on the way ends
// in the default music. Each operation does nothing without its audio source. Main thread only.
public partial class GameSoundManager : MonoBehaviour
{
    public const string ObjectName = "GameSoundManager";
    public const string NoManagerLine = "No sound manager in the scene";
    const string JingleCoroutine = "PlayJingleThenResume";
    const string TablesLoadedMessage = "OnTablesLoadedForSong";
    const float UnsetVolume = -1f;

    public AudioClip defaultClip;
    public AudioSource musicSource;
    public AudioSource effectSource;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public int songId;
    [System.NonSerialized] public bool cachedOnly;
    // Music loaded for this manager alone (a preview, a menu song): it is destroyed as soon as other music takes its
    // place, so that previews heard one after another hold one clip between them, not one each.
    [System.NonSerialized] AudioClip ownedClip;

    static GameSoundManager instance;

    public static GameSoundManager Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (GameSoundManager)FindObjectOfType(typeof(GameSoundManager));
            if (instance == null)
                instance = new GameObject(ObjectName).AddComponent<GameSoundManager>();
            return instance;
        }
    }

    void Awake()
    {
        if (FindObjectsOfType(typeof(GameSoundManager)).Length >= 2)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
        if (FindObjectOfType(typeof(AudioListener)) == null)
            gameObject.AddComponent<AudioListener>();
    }

    void Start()
    {
        if (musicSource == null)
            return;
        float saved = SaveData.GetMusicVolume();
        if (saved >= 0f)
            musicSource.volume = saved;
    }

    public void SetSourcesEnabled(bool enabled)
    {
        if (musicSource != null)
            musicSource.enabled = enabled;
        if (effectSource != null)
            effectSource.enabled = enabled;
        var listener = GetComponent<AudioListener>();
        if (listener != null)
            listener.enabled = enabled;
    }

    public void PlayDefaultMusic()
    {
        PlayMusic(defaultClip);
    }

    public void PlayMusic(AudioClip clip)
    {
        PlayMusic(clip, false);
    }

    // With `owned`, the clip was loaded for this manager alone, which destroys it once other music replaces it.
    public void PlayMusic(AudioClip clip, bool owned)
    {
        if (musicSource == null)
        {
            if (owned && clip != null)
                Destroy(clip);
            return;
        }
        if (musicSource.isPlaying && musicSource.clip == clip)
            return;
        musicSource.clip = clip;
        musicSource.Play();
        if (ownedClip != null && ownedClip != clip)
            Destroy(ownedClip);
        if (owned)
            ownedClip = clip;
        else if (ownedClip != clip)
            ownedClip = null;
    }

    public void StopMusic()
    {
        if (musicSource != null)
            musicSource.Stop();
    }

    public void SetMusicVolume(float volume)
    {
        if (musicSource != null)
            musicSource.volume = volume;
    }

    public float GetMusicVolume()
    {
        return musicSource != null ? musicSource.volume : 0f;
    }

    public bool IsMusicPlaying()
    {
        return musicSource != null && musicSource.isPlaying;
    }

    public void PlayEffect(AudioClip clip)
    {
        if (effectSource == null)
            return;
        effectSource.Stop();
        effectSource.clip = clip;
        effectSource.Play();
    }

    public void PlayJingle(AudioClip clip)
    {
        if (musicSource != null)
            StartCoroutine(JingleCoroutine, clip);
    }

    // The jingle plays once in place of the music, which then starts again from its beginning, unless other music
    // took over meanwhile.
    IEnumerator PlayJingleThenResume(AudioClip jingle)
    {
        AudioClip resumed = musicSource.clip;
        musicSource.Stop();
        musicSource.clip = jingle;
        musicSource.loop = false;
        musicSource.Play();
        while (musicSource.isPlaying)
        {
            if (musicSource.clip != jingle)
            {
                musicSource.loop = true;
                yield break;
            }
            yield return null;
        }
        musicSource.clip = resumed;
        musicSource.loop = true;
        musicSource.Play();
    }
}
