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

AudioFilterReadCall::AudioFilterReadCall(Behaviour& scriptBehaviour)
    : m_Domain(mono_domain_get()), m_BehaviourID(scriptBehaviour.GetInstanceID())
{
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(scriptBehaviour);
    const ScriptingMethod* method = behaviour.GetMethod(ScriptMethod::OnAudioFilterRead);
    MonoObject* instance = behaviour.GetInstance();
    if (method == nullptr || instance == nullptr)
        return;
    m_Method = method->method;
    m_Instance = ScriptingGCHandleNew(instance);
}

AudioFilterReadCall::~AudioFilterReadCall()
{
    for (const auto& [length, array] : m_Arrays)
        ScriptingGCHandleFree(array);
    if (m_Instance != 0)
        ScriptingGCHandleFree(m_Instance);
}

namespace
{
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

bool AudioFilterReadCall::Call(std::span<float> samples, int channels)
{
    const bool onMainThread = Thread::IsMainThread();
    MonoDomain* domain = static_cast<MonoDomain*>(m_Domain);
    if (m_Method == nullptr || (!onMainThread && AttachCurrentThreadToScripting(domain) == nullptr))
    {
        if (m_Method != nullptr && !std::exchange(m_HasToldOfAttachment, true))
            LogError("OnAudioFilterRead cannot run: too many threads run scripts", m_BehaviourID);
        std::fill(samples.begin(), samples.end(), 0.0f);
        return false;
    }
    MonoArray* array = GetArray(m_Arrays, domain, samples.size());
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
        std::fill(samples.begin(), samples.end(), 0.0f);
    }
    else
    {
        std::memcpy(samples.data(), data, samples.size_bytes());
    }
    if (!onMainThread)
        DetachCurrentThreadFromScripting();
    return exception == nullptr;
}
