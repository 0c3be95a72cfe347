using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A component that plays clips through the mixer. Its time is the sound's own clock: the position of what is heard.
public sealed class AudioSource : AudioBehaviour
{
    public extern float volume
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // An infinite or NaN pitch is ignored with a warning.
    public extern float pitch
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // In seconds.
    public extern float time
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // In frames of the clip.
    public extern int timeSamples
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern AudioClip clip
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    // The delay counts frames at 44100 a second.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Play(ulong delay);

    public void Play()
    {
        Play(0);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void Stop();

    public void Pause()
    {
        INTERNAL_CALL_Pause(this);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern void INTERNAL_CALL_Pause(AudioSource self);

    public extern bool isPlaying
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void PlayOneShot(AudioClip clip, float volumeScale);

    public extern bool loop
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern bool playOnAwake
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void GetOutputDataHelper(float[] samples, int channel);

    public void GetOutputData(float[] samples, int channel)
    {
        GetOutputDataHelper(samples, channel);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void GetSpectrumDataHelper(float[] samples, int channel, FFTWindow window);

    public void GetSpectrumData(float[] samples, int channel, FFTWindow window)
    {
        GetSpectrumDataHelper(samples, channel, window);
    }
}
}
