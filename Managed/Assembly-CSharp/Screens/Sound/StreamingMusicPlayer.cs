using System.Collections;
using VeltoEngine;

// Plays a music file from a web address through the audio source on its object while the file is still arriving:
// playback starts once the clip can play and a few seconds of frames have passed. With `loop`, once the whole file
// is in, playback starts again whenever the source has stopped or has played only silence for a few seconds.
public class StreamingMusicPlayer : MonoBehaviour
{
    const float kPollSeconds = 0.1f;
    const float kEarliestStart = 4.0f;
    const float kSilenceLimit = 3.0f;
    const int kMpegAudio = 13;

    public string url = "http://127.0.0.1:8080/bundles/stream/music.mp3";
    [System.NonSerialized] public AudioSource source;
    [System.NonSerialized] public float[] leftSample;
    [System.NonSerialized] public float[] rightSample;
    public int audioType = kMpegAudio;
    public bool loop;
    [System.NonSerialized] public bool downloaded;
    [System.NonSerialized] public float silentTime;
    // The download while it may still be arriving: let go at its deadline, or when the player is destroyed first.
    WWW m_Download;

    public StreamingMusicPlayer()
    {
        leftSample = new float[1];
        rightSample = new float[1];
    }

    void Awake()
    {
        source = GetComponent<AudioSource>();
    }

    void Start()
    {
        StartCoroutine(Download());
    }

    // A player destroyed while its file arrives cancels the download, which closes its connection; the finalizer
    // would only let it go.
    void OnDestroy()
    {
        if (m_Download != null && !m_Download.isDone)
            m_Download.Dispose();
        m_Download = null;
    }

    void Update()
    {
        if (source.clip != null && downloaded && loop && ShouldRestart())
            source.Play();
    }

    IEnumerator Download()
    {
        var request = new WWW(url);
        m_Download = request;
        source.clip = request.GetAudioClip(false, true, (AudioType)audioType);
        // A stream that trickles in is let go at its deadline, as a failed one is; no message reaches the player. Its
        // download is cancelled then, which closes the connection; the clip keeps what came.
        var deadline = new DownloadDeadline(request, ServerConfig.BundleSizeLimit);
        float elapsed = 0f;
        while (!request.isDone)
        {
            if (deadline.IsPast)
            {
                DebugLog.Log(deadline.LateText + url);
                request.Dispose();
                m_Download = null;
                break;
            }
            AudioClip clip = source.clip;
            DebugLog.Log("download " + request.progress + " upload " + request.uploadProgress + " ready " +
                         (clip != null && clip.isReadyToPlay));
            DebugLog.Log(clip == null ? "no clip" : clip.length + " s, samples " + clip.samples);
            yield return new WaitForSeconds(kPollSeconds);
            if (request.error != null)
            {
                DebugLog.Log("The music stream failed.");
                break;
            }
            elapsed += Time.deltaTime;
            if (!source.isPlaying && elapsed > kEarliestStart && source.clip != null && source.clip.isReadyToPlay)
            {
                source.Play();
                DebugLog.Log("The music stream plays.");
            }
        }
        DebugLog.Log("The music stream has ended.");
        if (!source.isPlaying)
            source.Play();
        downloaded = true;
        DebugLog.Log("playing " + source.isPlaying + " at " + source.time + " s, sample " + source.timeSamples +
                     " of a clip of " + (source.clip == null ? 0f : source.clip.length) + " s");
    }

    // True when the source has stopped, or has given only exact zeros on both channels for more than the limit.
    public bool ShouldRestart()
    {
        if (!source.isPlaying)
            return true;
        source.GetOutputData(leftSample, 0);
        source.GetOutputData(rightSample, 1);
        if (leftSample[0] != 0f || rightSample[0] != 0f)
            silentTime = 0f;
        else
            silentTime += Time.deltaTime;
        if (silentTime > kSilenceLimit)
        {
            silentTime = 0f;
            return true;
        }
        return false;
    }
}
