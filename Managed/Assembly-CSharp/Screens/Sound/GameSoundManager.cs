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
        if (musicSource == null)
            return;
        if (musicSource.isPlaying && musicSource.clip == clip)
            return;
        musicSource.clip = clip;
        musicSource.Play();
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
