using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A sound asset. A script may make one of its own, whose samples it writes with SetData or produces on demand through
// a reader callback, which the engine may call from a thread of its own: a callback must not touch engine objects.
public sealed class AudioClip : Object
{
    public delegate void PCMReaderCallback(float[] data);

    public delegate void PCMSetPositionCallback(int position);

    private event PCMReaderCallback readerCallback;

    private event PCMSetPositionCallback positionCallback;

    public extern float length
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int samples
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int channels
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int frequency
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern bool isReadyToPlay
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The frame count is the array's length divided by the channel count.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void GetData(float[] data, int offsetSamples);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void SetData(float[] data, int offsetSamples);

    public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream)
    {
        return Create(name, lengthSamples, channels, frequency, _3D, stream, null, null);
    }

    public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                   PCMReaderCallback pcmreadercallback)
    {
        return Create(name, lengthSamples, channels, frequency, _3D, stream, pcmreadercallback, null);
    }

    public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                   PCMReaderCallback pcmreadercallback, PCMSetPositionCallback pcmsetpositioncallback)
    {
        if (name == null)
            throw new NullReferenceException();
        AudioClip clip = Construct_Internal();
        // The callbacks are in place before the sound exists, so the engine may call them at once.
        if (pcmreadercallback != null)
            clip.readerCallback += pcmreadercallback;
        if (pcmsetpositioncallback != null)
            clip.positionCallback += pcmsetpositioncallback;
        clip.Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
        return clip;
    }

    // Called by the engine by these names.
    private void InvokePCMReaderCallback_Internal(float[] data)
    {
        if (readerCallback != null)
            readerCallback(data);
    }

    private void InvokePCMSetPositionCallback_Internal(int position)
    {
        if (positionCallback != null)
            positionCallback(position);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern AudioClip Construct_Internal();

    [MethodImpl(MethodImplOptions.InternalCall)]
    private extern void Init_Internal(string name, int lengthSamples, int channels, int frequency, bool _3D,
                                      bool stream);
}
}
