// The internal calls of VeltoEngine.AudioClip. A clip made by script with a reader callback is filled through the
// managed entry point InvokePCMReaderCallback_Internal, one reusable array for each block length and thread; a
// callback that throws is logged with the clip and leaves its block silent. A streamed one is read as it plays, on
// its stream's thread, which attaches to the runtime once, at its first call; its seeks reach
// InvokePCMSetPositionCallback_Internal.
#include "Audio/AudioClip.h"
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/ThreadAttachment.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
// Connects script clips to native AudioClip objects and feeds them from managed PCM callbacks.
// Construct_Internal makes a bare clip, and Init_Internal then gives it a format and picks one of
// two paths by its stream flag. Without streaming, ReadFromScript fills the clip's samples through
// arrays shared by all such clips. With streaming, the clip stores a factory for
// ScriptSoundProducer, and each producer keeps its own position, arrays and GC handles, so it
// shares none of them with the first path.
AudioClip& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<AudioClip>(self);
}

// Main thread only: a managed array cannot change its length, so each length keeps one.
MonoArray* GetReaderArray(std::size_t length)
{
    // The map stores GC handles, not array pointers, because the collector does not look into
    // native containers; the handle is what keeps an array alive between calls.
    static std::map<std::size_t, std::uint32_t> s_Arrays;
    auto found = s_Arrays.find(length);
    if (found == s_Arrays.end())
        found = s_Arrays
                    .emplace(length, ScriptingGCHandleNew(reinterpret_cast<MonoObject*>(
                                         mono_array_new(mono_domain_get(), mono_get_single_class(), length))))
                    .first;
    return reinterpret_cast<MonoArray*>(ScriptingGCHandleGetTarget(found->second));
}

// A streamed script clip's producer. It holds the clip's wrapper, which holds the callbacks.
class ScriptSoundProducer final : public SoundProducer
{
public:
    // Runs where the runtime is already attached: the domain is taken here because the worker has
    // none of its own until Call attaches it with this one.
    ScriptSoundProducer(MonoObject* wrapper, const AudioClip& clip, std::int64_t frames, int channels)
        : m_Wrapper(ScriptingGCHandleNew(wrapper)), m_Domain(mono_domain_get()), m_ClipID(clip.GetInstanceID()),
          m_Frames(frames), m_Channels(channels)
    {
    }
    // Main thread: the stream has joined its worker.
    ~ScriptSoundProducer() override
    {
        // m_Arrays is filled on the worker without a lock, so it may be walked here only once that
        // thread has ended.
        for (const auto& [length, handle] : m_Arrays)
            ScriptingGCHandleFree(handle);
        ScriptingGCHandleFree(m_Wrapper);
    }

    // The format is left as it was passed in; there is no header to read and nothing that can
    // fail.
    bool Open(SoundFormat&) override { return true; }

    // Fills whole frames only and returns their number, 0 at the end of the clip. With 4096
    // samples, 2 channels and 1000 frames left, it takes min(2048, 1000) = 1000 frames, writes
    // 2000 samples and leaves the rest of the span untouched.
    std::int64_t Read(std::span<float> samples) override
    {
        const std::int64_t frames =
            std::min<std::int64_t>(static_cast<std::int64_t>(samples.size()) / m_Channels, m_Frames - m_Position);
        if (frames <= 0)
            return 0;
        const std::span<float> block = samples.first(static_cast<std::size_t>(frames * m_Channels));
        // A failed callback still counts as a read block: the position moves on below, so the
        // stream reaches its end instead of asking for the same frames again.
        if (!Call([&] { return Fill(block); }))
            std::fill(block.begin(), block.end(), 0.0f);
        m_Position += frames;
        return frames;
    }

    // The result tells only whether the frame lies within the clip, its end included. A position
    // callback that throws is logged and does not fail the seek.
    bool Seek(std::int64_t frame) override
    {
        m_Position = frame;
        Call([&] {
            ScriptingInvocation invocation(mono_object_get_class(Wrapper()), "InvokePCMSetPositionCallback_Internal");
            invocation.object = Wrapper();
            // The managed callback takes a 32-bit int, so a larger frame is capped rather than
            // wrapped to a negative one.
            invocation.arguments.AddInt(static_cast<int>(std::min<std::int64_t>(frame, INT32_MAX)));
            return Invoke(invocation);
        });
        return frame <= m_Frames;
    }

private:
    // Resolves the handle anew at each use. On the worker, use it only inside a function passed to
    // Call, once the thread is attached.
    MonoObject* Wrapper() const { return ScriptingGCHandleGetTarget(m_Wrapper); }

    // Every managed call of the producer goes through here. It returns false if the thread cannot
    // be attached, without running the function, and otherwise the function's own result.
    template <class Function>
    bool Call(Function&& function)
    {
        // The stream's worker runs nothing but this producer, again and again: it stays attached until it ends.
        const ScopedScriptingThreadCall scriptingCall;
        if (!KeepCurrentThreadAttachedToScripting(m_Domain))
        {
            // exchange returns the old flag, so the error is logged at the first failure only and
            // not again for each block.
            if (!std::exchange(m_ToldOfAttachment, true))
                LogError("A streamed clip's reader cannot run: too many threads run scripts", m_ClipID);
            return false;
        }
        return function();
    }

    // Runs the reader callback on a managed array of exactly this block's length and copies the
    // result out. A shorter last block therefore gets an array of its own, kept beside the one for
    // full blocks.
    bool Fill(std::span<float> samples)
    {
        auto found = m_Arrays.find(samples.size());
        if (found == m_Arrays.end())
            found = m_Arrays
                        .emplace(samples.size(), ScriptingGCHandleNew(reinterpret_cast<MonoObject*>(mono_array_new(
                                                     m_Domain, mono_get_single_class(), samples.size()))))
                        .first;
        MonoArray* array = reinterpret_cast<MonoArray*>(ScriptingGCHandleGetTarget(found->second));
        float* data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
        // The array still holds the previous block. Clearing it makes samples that the callback
        // does not write silent instead of repeating old sound.
        std::memset(data, 0, samples.size_bytes());
        ScriptingInvocation invocation(mono_object_get_class(Wrapper()), "InvokePCMReaderCallback_Internal");
        invocation.object = Wrapper();
        invocation.arguments.AddArray(array);
        // Nothing is copied after an exception, so a half-written block is never heard; Read
        // silences it.
        if (!Invoke(invocation))
            return false;
        std::memcpy(samples.data(), data, samples.size_bytes());
        return true;
    }

    // The clip may be gone by the time a call throws: it is named by its instance ID only.
    bool Invoke(ScriptingInvocation& invocation)
    {
        // Turned off so that the exception comes back here and is logged once, under the clip's
        // ID.
        invocation.logException = false;
        MonoObject* exception = nullptr;
        invocation.Invoke(&exception);
        if (exception != nullptr)
            LogException(exception, m_ClipID);
        return exception == nullptr;
    }

    std::uint32_t m_Wrapper;
    MonoDomain* m_Domain;
    int m_ClipID;
    std::int64_t m_Frames;
    int m_Channels;
    // In frames, not samples: the next frame to read, moved by Read and set by Seek.
    std::int64_t m_Position = 0;
    std::map<std::size_t, std::uint32_t> m_Arrays;
    bool m_ToldOfAttachment = false;
};

// The main-thread counterpart of Fill, on the shared arrays. The clip is passed as the
// invocation's context and logException keeps its default, so nothing is logged here. On an
// exception it returns false and leaves samples unwritten.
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

// Views the managed array's own memory, with no copy, so what is written to the span appears in
// script's array. Use it only during the call that received the array.
std::span<float> Floats(MonoArray* array)
{
    if (array == nullptr)
        RaiseNullException();
    return {reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0)), mono_array_length(array)};
}

void AudioClip_GetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Self(self);
    // Only a negative offset is reported; a call that fails for another reason returns to script
    // without a message.
    if (!clip.GetData(Floats(data), offsetSamples) && offsetSamples < 0)
        LogError("AudioClip.GetData: the offset must not be negative", clip.GetInstanceID());
}

void AudioClip_SetData(MonoObject* self, MonoArray* data, int offsetSamples)
{
    AudioClip& clip = Self(self);
    if (!clip.SetData(Floats(data), offsetSamples) && offsetSamples < 0)
        LogError("AudioClip.SetData: the offset must not be negative", clip.GetInstanceID());
}

// The clip has no length, channels or frequency from script yet; Init_Internal must follow.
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
    // Must come before either path below: the streamed one reads the sample and channel counts
    // back from the clip.
    clip.InitFromScript(lengthSamples, channels, frequency, is3D, stream);
    if (!stream)
    {
        // The lambda refers to locals of this function, so it is good only until this call
        // returns.
        clip.FillFromReader([&](std::span<float> samples) { return ReadFromScript(self, clip, samples); });
        return;
    }
    // Each play asks on the main thread, where the clip's wrapper is at hand.
    clip.SetScriptProducer([&clip] {
        // clip is a reference to the native object, not a local one, so the stored factory can run
        // after this function has returned. A new producer for each play starts at frame 0.
        return std::make_unique<ScriptSoundProducer>(ObjectToScriptingWrapper(&clip), clip, clip.GetSampleCount(),
                                                     clip.GetChannelCount());
    });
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
