// The internal calls of VeltoEngine.AudioSource.
#include "Audio/AudioSource.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/object.h>

#include <cmath>

namespace
{
// Play's delay counts frames at this rate, whatever the output's.
constexpr double kDelayFramesPerSecond = 44100.0;

// Raises in script when the wrapper has no native source, so callers use the reference without a
// check. The calls below run it before they look at other arguments.
AudioSource& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<AudioSource>(self);
}

// A null array raises; otherwise the span covers the managed array's own memory, its length
// counted in floats. The data helpers below write straight into script's array this way, so the
// span must not be kept after the call.
std::span<float> Floats(MonoArray* array)
{
    if (array == nullptr)
        RaiseNullException();
    return {reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0)), mono_array_length(array)};
}

float AudioSource_get_volume(MonoObject* self)
{
    return Self(self).GetVolume();
}

void AudioSource_set_volume(MonoObject* self, float volume)
{
    Self(self).SetVolume(volume);
}

// An infinite or NaN pitch is dropped with a warning and the old pitch stays. Finite values,
// negative and zero ones included, go on to SetPitch as they are.
void AudioSource_set_pitch(MonoObject* self, float pitch)
{
    AudioSource& source = Self(self);
    if (std::isinf(pitch))
        LogWarning("Attempt to set pitch to infinite value from script ignored!", source.GetInstanceID());
    else if (std::isnan(pitch))
        LogWarning("Attempt to set pitch to NaN value from script ignored!", source.GetInstanceID());
    else
        source.SetPitch(pitch);
}

float AudioSource_get_time(MonoObject* self)
{
    // Script's property is a float, so long positions lose precision here; timeSamples gives a
    // whole number instead.
    return static_cast<float>(Self(self).GetTime());
}

void AudioSource_set_time(MonoObject* self, float seconds)
{
    Self(self).SetTime(seconds);
}

int AudioSource_get_timeSamples(MonoObject* self)
{
    // Script reads this property as a 32-bit int, hence the narrowing.
    return static_cast<int>(Self(self).GetSamplePosition());
}

MonoObject* AudioSource_get_clip(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetClip());
}

void AudioSource_set_clip(MonoObject* self, MonoObject* clip)
{
    // The wrapper is resolved to an AudioClip only after Self has accepted the source, as both are
    // needed for the call.
    Self(self).SetClip(ResolveWrapperTo<AudioClip>(clip));
}

// delay is a count of frames, not seconds, and is turned into seconds by the fixed rate: 22050
// gives 22050 / 44100 = 0.5 s, also when the output runs at 48000.
void AudioSource_Play(MonoObject* self, std::uint64_t delay)
{
    AudioSource& source = Self(self);
    // Any nonzero delay warns but is still honoured; zero starts without a warning.
    if (delay != 0)
        LogWarning("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                   source.GetInstanceID());
    source.Play(static_cast<double>(delay) / kDelayFramesPerSecond);
}

void AudioSource_Stop(MonoObject* self)
{
    Self(self).Stop();
}

void AudioSource_INTERNAL_CALL_Pause(MonoObject* self)
{
    Self(self).Pause();
}

bool AudioSource_get_isPlaying(MonoObject* self)
{
    return Self(self).IsPlaying();
}

// Plays nothing, and reports nothing, when the clip does not resolve to a native one. A missing
// source still raises, since Self comes first.
void AudioSource_PlayOneShot(MonoObject* self, MonoObject* clip, float volumeScale)
{
    AudioSource& source = Self(self);
    if (AudioClip* native = ResolveWrapperTo<AudioClip>(clip))
        source.PlayOneShot(*native, volumeScale);
}

void AudioSource_set_loop(MonoObject* self, bool loop)
{
    Self(self).SetLoop(loop);
}

void AudioSource_set_playOnAwake(MonoObject* self, bool playOnAwake)
{
    Self(self).SetPlayOnAwake(playOnAwake);
}

// Fills the array that script allocated, so its length decides how many values are asked for. The
// channel is passed on unchecked by this layer.
void AudioSource_GetOutputDataHelper(MonoObject* self, MonoArray* samples, int channel)
{
    Self(self).GetOutputData(Floats(samples), channel);
}

// Works like GetOutputDataHelper, with the window choice added.
void AudioSource_GetSpectrumDataHelper(MonoObject* self, MonoArray* samples, int channel, int window)
{
    // The cast does not check the value: an int that matches no FFTWindow enumerator reaches
    // GetSpectrumData as it is.
    Self(self).GetSpectrumData(Floats(samples), channel, static_cast<FFTWindow>(window));
}

// The strings are the names under which the runtime looks up the managed extern methods, so they
// must match those declarations exactly. That is why Pause keeps its INTERNAL_CALL_ prefix here
// while its neighbours have none.
const InternalCallTable kAudioSourceCalls("VeltoEngine.AudioSource",
                                          {
                                              INTERNAL_CALL("get_volume", AudioSource_get_volume),
                                              INTERNAL_CALL("set_volume", AudioSource_set_volume),
                                              INTERNAL_CALL("set_pitch", AudioSource_set_pitch),
                                              INTERNAL_CALL("get_time", AudioSource_get_time),
                                              INTERNAL_CALL("set_time", AudioSource_set_time),
                                              INTERNAL_CALL("get_timeSamples", AudioSource_get_timeSamples),
                                              INTERNAL_CALL("get_clip", AudioSource_get_clip),
                                              INTERNAL_CALL("set_clip", AudioSource_set_clip),
                                              INTERNAL_CALL("Play", AudioSource_Play),
                                              INTERNAL_CALL("Stop", AudioSource_Stop),
                                              INTERNAL_CALL("INTERNAL_CALL_Pause", AudioSource_INTERNAL_CALL_Pause),
                                              INTERNAL_CALL("get_isPlaying", AudioSource_get_isPlaying),
                                              INTERNAL_CALL("PlayOneShot", AudioSource_PlayOneShot),
                                              INTERNAL_CALL("set_loop", AudioSource_set_loop),
                                              INTERNAL_CALL("set_playOnAwake", AudioSource_set_playOnAwake),
                                              INTERNAL_CALL("GetOutputDataHelper", AudioSource_GetOutputDataHelper),
                                              INTERNAL_CALL("GetSpectrumDataHelper", AudioSource_GetSpectrumDataHelper),
                                          });
} // namespace
