// The internal calls of VeltoEngine.AudioClip. A clip made by script with a reader callback is filled through the
// managed entry point InvokePCMReaderCallback_Internal, one reusable array for each block length; a callback that
// throws is logged with the clip and leaves its block silent.
#include "Audio/AudioClip.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/object.h>

#include <cstring>
#include <map>

namespace
{
AudioClip& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<AudioClip>(self);
}

// Main thread only: a managed array cannot change its length, so each length keeps one.
MonoArray* GetReaderArray(std::size_t length)
{
    static std::map<std::size_t, std::uint32_t> s_Arrays;
    auto found = s_Arrays.find(length);
    if (found == s_Arrays.end())
        found = s_Arrays
                    .emplace(length, ScriptingGCHandleNew(reinterpret_cast<MonoObject*>(
                                         mono_array_new(mono_domain_get(), mono_get_single_class(), length))))
                    .first;
    return reinterpret_cast<MonoArray*>(ScriptingGCHandleGetTarget(found->second));
}

bool ReadFromScript(MonoObject* self, const AudioClip& clip, std::span<float> samples)
{
    MonoArray* array = GetReaderArray(samples.size());
    float* data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
    std::memset(data, 0, samples.size_bytes());
    ScriptingInvocation invocation(mono_object_get_class(self), "InvokePCMReaderCallback_Internal");
    invocation.object = self;
    invocation.context = &clip;
    invocation.arguments.AddArray(array);
    MonoObject* exception = nullptr;
    invocation.Invoke(&exception);
    if (exception != nullptr)
        return false;
    std::memcpy(samples.data(), data, samples.size_bytes());
    return true;
}

float AudioClip_get_length(MonoObject* self)
{
    return Self(self).GetLengthSeconds();
}

int AudioClip_get_samples(MonoObject* self)
{
    return Self(self).GetSampleCount();
}

int AudioClip_get_channels(MonoObject* self)
{
    return Self(self).GetChannelCount();
}

int AudioClip_get_frequency(MonoObject* self)
{
    return Self(self).GetFrequency();
}

bool AudioClip_get_isReadyToPlay(MonoObject* self)
{
    return Self(self).IsReadyToPlay();
}

std::span<float> Floats(MonoArray* array)
{
    if (array == nullptr)
        RaiseNullException();
    return {reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0)), mono_array_length(array)};
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Self(self);
    if (!clip.GetData(Floats(data), offsetSamples) && offsetSamples < 0)
        LogError("AudioClip.GetData: the offset must not be negative", clip.GetInstanceID());
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Self(self);
    if (!clip.SetData(Floats(data), offsetSamples) && offsetSamples < 0)
        LogError("AudioClip.SetData: the offset must not be negative", clip.GetInstanceID());
}

MonoObject* AudioClip_Construct_Internal()
{
    AudioClip* clip = CreateObject<AudioClip>();
    clip->OnLoaded(LoadMode::CreatedFromCode);
    return ObjectToScriptingWrapper(clip);
}

void AudioClip_Init_Internal(MonoObject* self, MonoString* name, int lengthSamples, int channels, int frequency,
                             bool is3D, bool stream)
{
    AudioClip& clip = Self(self);
    clip.SetName(ScriptingStringToStdString(name));
    clip.InitFromScript(lengthSamples, channels, frequency, is3D, stream);
    clip.FillFromReader([&](std::span<float> samples) { return ReadFromScript(self, clip, samples); });
}

const InternalCallTable kAudioClipCalls("VeltoEngine.AudioClip",
                                        {
                                            INTERNAL_CALL("get_length", AudioClip_get_length),
                                            INTERNAL_CALL("get_samples", AudioClip_get_samples),
                                            INTERNAL_CALL("get_channels", AudioClip_get_channels),
                                            INTERNAL_CALL("get_frequency", AudioClip_get_frequency),
                                            INTERNAL_CALL("get_isReadyToPlay", AudioClip_get_isReadyToPlay),
                                            INTERNAL_CALL("GetData", AudioClip_GetData),
                                            INTERNAL_CALL("SetData", AudioClip_SetData),
                                            INTERNAL_CALL("Construct_Internal", AudioClip_Construct_Internal),
                                            INTERNAL_CALL("Init_Internal", AudioClip_Init_Internal),
                                        });
} // namespace
