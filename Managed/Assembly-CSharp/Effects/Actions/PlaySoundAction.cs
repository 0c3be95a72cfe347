using VeltoEngine;

namespace Glimmer
{
// Plays a sound once the start time has passed, once per play of the effect, from the audio source beside the
// scene's listener (one is added where needed). Sounds of several effects overlap.
public class PlaySoundAction : TimedAction
{
    static AudioListener listener;

    public bool fired;

    public PlaySoundAction(TimedActionComponent owner) : base(TimedActionKind.Sound, owner)
    {
    }

    public override void Update(float deltaTime)
    {
        Tick(deltaTime);
        if (fired || !HasStarted)
            return;
        fired = true;
        PlaySound(owner.soundClip, owner.soundVolume, owner.soundPitch);
    }

    public override void Reset()
    {
        elapsed = 0f;
        fired = false;
        stopped = false;
    }

    public static void PlaySound(AudioClip clip, float volume, float pitch)
    {
        if (clip == null)
            return;
        AudioListener heard = FindListener();
        if (heard == null)
            return;
        AudioSource source = heard.gameObject.GetComponent<AudioSource>();
        if (source == null)
            source = heard.gameObject.AddComponent<AudioSource>();
        source.pitch = pitch;
        source.PlayOneShot(clip, volume);
    }

    // The scene's first listener, found once; without one the main camera, or else any camera, gets one.
    static AudioListener FindListener()
    {
        if (listener != null)
            return listener;
        listener = Object.FindObjectOfType(typeof(AudioListener)) as AudioListener;
        if (listener != null)
            return listener;
        Camera hearing = Camera.main;
        if (hearing == null)
            hearing = Object.FindObjectOfType(typeof(Camera)) as Camera;
        if (hearing != null)
            listener = hearing.gameObject.AddComponent<AudioListener>();
        return listener;
    }
}
}
