/*
 * Runs blocks of sound through a script method by way of managed arrays kept in a map by length.
 * The constructor looks the method up and makes the arrays; Call cuts a block into pieces, and
 * CallPiece copies each one into its array, invokes the script and copies the result back. GC
 * handles keep the arrays and the script instance alive between calls, until the destructor frees
 * them. The hook is just stored here for others to fetch and call.
 */
#include "Scripting/AudioFilterRead.h"

#include "Core/Log/Log.h"
#include "Core/Threads/Thread.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ScriptingWrapper.h"
#include "Scripting/ThreadAttachment.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace
{
AudioCustomFilterHook s_Hook = nullptr;
} // namespace

void SetAudioCustomFilterHook(AudioCustomFilterHook hook)
{
    s_Hook = hook;
}

AudioCustomFilterHook GetAudioCustomFilterHook()
{
    return s_Hook;
}

namespace
{
// Makes and keeps an array when the length is new. Lengths prepared by the constructor are found
// without allocation; a Call with another channel count may add one on the calling thread.
MonoArray* GetArray(std::map<std::size_t, std::uint32_t>& arrays, MonoDomain* domain, std::size_t length)
{
    auto found = arrays.find(length);
    if (found == arrays.end())
        found = arrays
                    .emplace(length, ScriptingGCHandleNew(reinterpret_cast<MonoObject*>(
                                         mono_array_new(domain, mono_get_single_class(), length))))
                    .first;
    return reinterpret_cast<MonoArray*>(ScriptingGCHandleGetTarget(found->second));
}
} // namespace

AudioFilterReadCall::AudioFilterReadCall(Behaviour& scriptBehaviour, int channels, int maxFrames)
    : m_Domain(mono_domain_get()), m_BehaviourID(scriptBehaviour.GetInstanceID()),
      m_MaxFrames(std::bit_floor(static_cast<std::size_t>(std::max(maxFrames, 1))))
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(scriptBehaviour);
    const ScriptingMethod* method = behaviour.GetMethod(ScriptMethod::OnAudioFilterRead);
    MonoObject* instance = behaviour.GetInstance();
    // m_Method stays null here, which makes each Call answer false with silence.
    if (method == nullptr || instance == nullptr)
        return;
    m_Method = method->method;
    m_Instance = ScriptingGCHandleNew(instance);
    // For `maxFrames` 1000 and two channels, m_MaxFrames is 512 and the arrays hold 2, 4, 8 and so
    // on up to 1024 samples.
    for (std::size_t frames = 1; frames <= m_MaxFrames; frames *= 2)
        GetArray(m_Arrays, static_cast<MonoDomain*>(m_Domain),
                 frames * static_cast<std::size_t>(std::max(channels, 1)));
}

AudioFilterReadCall::~AudioFilterReadCall()
{
    for (const auto& [length, array] : m_Arrays)
        ScriptingGCHandleFree(array);
    if (m_Instance != 0)
        ScriptingGCHandleFree(m_Instance);
}

bool AudioFilterReadCall::Call(std::span<float> samples, int channels)
{
    MonoDomain* domain = static_cast<MonoDomain*>(m_Domain);
    const ScopedScriptingThreadCall scriptingCall;
    if (m_Method == nullptr || channels < 1 || !KeepCurrentThreadAttachedToScripting(domain))
    {
        // The exchange comes last in the condition, so the flag is set just when the message is
        // logged: once for this object, not at each block.
        if (m_Method != nullptr && channels >= 1 && !std::exchange(m_HasToldOfAttachment, true))
            LogError("OnAudioFilterRead cannot run: too many threads run scripts", m_BehaviourID);
        std::fill(samples.begin(), samples.end(), 0.0f);
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(channels);
    bool called = true;
    for (std::size_t done = 0; done < samples.size() / width && called;)
    {
        // A block of 1000 frames with m_MaxFrames 512 goes out as 512, 256, 128, 64, 32 and 8. The
        // loop condition leaves at least one frame here, so `frames` is never 0 and the loop
        // advances.
        const std::size_t frames = std::min(std::bit_floor(samples.size() / width - done), m_MaxFrames);
        called = CallPiece(samples.subspan(done * width, frames * width), channels);
        done += frames;
    }
    // A failure in a later piece also silences the earlier ones, which were already filtered.
    if (!called)
        std::fill(samples.begin(), samples.end(), 0.0f);
    return called;
}

bool AudioFilterReadCall::CallPiece(std::span<float> samples, int channels)
{
    MonoArray* array = GetArray(m_Arrays, static_cast<MonoDomain*>(m_Domain), samples.size());
    float* data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
    std::memcpy(data, samples.data(), samples.size_bytes());
    ScriptingArguments arguments;
    arguments.AddArray(array);
    arguments.AddInt(channels);
    MonoObject* exception = nullptr;
    InvokeScriptingMethod(static_cast<MonoMethod*>(m_Method), ScriptingGCHandleGetTarget(m_Instance), arguments,
                          &exception);
    if (exception != nullptr)
    {
        LogException(exception, m_BehaviourID);
        return false;
    }
    std::memcpy(samples.data(), data, samples.size_bytes());
    return true;
}
