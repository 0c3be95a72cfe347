/*
 * Keeps the active script filters of each game object and has the sources there refresh when that
 * set changes. OnFilterChanged, reached through the installed hook, edits the map and then calls
 * UpdateSources; GetAudioCustomFilterChain copies the current entries into a chain. Shared
 * ownership lets a chain already handed out keep its filters after the map drops them.
 */
#include "Audio/AudioCustomFilter.h"

#include "Audio/AudioSource.h"
#include "Objects/GameObject.h"
#include "Scripting/AudioFilterRead.h"

#include <map>
#include <vector>

namespace
{
class ScriptFilter final : public AudioVoiceFilter
{
public:
    explicit ScriptFilter(Behaviour& behaviour)
        : m_Call(behaviour, AudioMixer::kOutputChannels, AudioMixer::kBlockFrames)
    {
    }
    void Process(std::span<float> frames, int channels) override { m_Call.Call(frames, channels); }

private:
    AudioFilterReadCall m_Call;
};

class FilterChain final : public AudioVoiceFilter
{
public:
    explicit FilterChain(std::vector<std::shared_ptr<AudioVoiceFilter>> filters) : m_Filters(std::move(filters)) {}
    void Process(std::span<float> frames, int channels) override
    {
        // The filters work on the same buffer in turn, so each one hears the output of the one
        // before.
        for (const std::shared_ptr<AudioVoiceFilter>& filter : m_Filters)
            filter->Process(frames, channels);
    }

private:
    std::vector<std::shared_ptr<AudioVoiceFilter>> m_Filters;
};

struct ActiveFilter
{
    InstanceID behaviour;
    std::shared_ptr<AudioVoiceFilter> filter;
};

// By game object.
std::map<InstanceID, std::vector<ActiveFilter>> s_Filters;

void UpdateSources(const GameObject& gameObject)
{
    for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
        if (AudioSource* source = ObjectCast<AudioSource>(gameObject.GetComponentPtrAtIndex(index)))
            source->UpdateFilter();
}

void OnFilterChanged(Behaviour& behaviour, bool active)
{
    GameObject* gameObject = behaviour.GetGameObject();
    if (gameObject == nullptr)
        return;
    std::vector<ActiveFilter>& filters = s_Filters[gameObject->GetInstanceID()];
    const std::size_t before = filters.size();
    // Removing first prevents duplicates and moves a behaviour that is activated again to the end
    // of the order.
    std::erase_if(filters, [&](const ActiveFilter& filter) { return filter.behaviour == behaviour.GetInstanceID(); });
    if (active)
        filters.push_back({behaviour.GetInstanceID(), std::make_shared<ScriptFilter>(behaviour)});
    // The lookup above creates an entry even for a deactivation, so an empty one is dropped. The
    // reference dangles after this, which is why the test below uses the saved count.
    if (filters.empty())
        s_Filters.erase(gameObject->GetInstanceID());
    if (active || before != 0)
        UpdateSources(*gameObject);
}
} // namespace

void InstallAudioCustomFilterHook()
{
    SetAudioCustomFilterHook(OnFilterChanged);
}

void RemoveAudioCustomFilterHook()
{
    // Clears the hook only while it is still this one, so another hook set since then stays.
    if (GetAudioCustomFilterHook() == OnFilterChanged)
        SetAudioCustomFilterHook(nullptr);
    s_Filters.clear();
}

std::shared_ptr<AudioVoiceFilter> GetAudioCustomFilterChain(const GameObject& gameObject)
{
    const auto found = s_Filters.find(gameObject.GetInstanceID());
    if (found == s_Filters.end() || found->second.empty())
        return nullptr;
    std::vector<std::shared_ptr<AudioVoiceFilter>> filters;
    for (const ActiveFilter& active : found->second)
        filters.push_back(active.filter);
    return std::make_shared<FilterChain>(std::move(filters));
}
