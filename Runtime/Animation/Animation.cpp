/*
 * Plays legacy clips on a game object through a list of weighted AnimationStates. The list is
 * built from m_Animations when a lookup first needs it; play, fade and blend calls then set
 * enabled flags and weights, or put a clone in m_Queue. UpdateAnimation does the work of a frame:
 * it advances the times, gathers dirty bits, deletes marked states, starts queued clones that are
 * due and applies the poses. The queue points into m_States, so DeleteState and DeleteMarkedStates
 * purge it before they destroy a state. While m_UpdateDepth is above zero, DeleteState only marks.
 */
#include "Animation/Animation.h"

#include "Animation/AnimationManager.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// SyncLayerTimes leaves a layer alone when its weights add up to no more than this, which also
// keeps it from dividing by zero.
constexpr float kActiveWeight = 0.0001f;
// In seconds. CrossFadeState sets the weights at once for a fade of this length or shorter.
constexpr float kShortestFade = 0.001f;
constexpr int kAllLayersBit = 4;
const std::string kQueuedCloneSuffix = " - Queued Clone";

// Tells whether a play request for target reaches this state. The target is in its own scope
// whatever the mode, since its layer equals itself.
bool InScope(const AnimationState& state, const AnimationState& target, int mode)
{
    return (mode & kAllLayersBit) != 0 || state.GetLayer() == target.GetLayer();
}

void LogNotAttached(const std::string& name)
{
    LogError(Format("The animation state %s could not be played because it is not attached to the animation "
                    "component!\nYou have to provide an animation state that is attached to the same animation "
                    "component.",
                    name.c_str()));
}

void LogNotFound(std::string_view name)
{
    const std::string text(name);
    LogError(Format("The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                    "animation clip with the name '%s' or call this function only for existing animations.",
                    text.c_str(), text.c_str()));
}

// Only the two sentinel frames together, without a loop frame, mean the whole clip. AddClip can
// then use the clip's curves as they are.
bool IsWhole(int firstFrame, int lastFrame, bool addLoopFrame)
{
    return firstFrame == Animation::kWholeFirstFrame && lastFrame == Animation::kWholeLastFrame && !addLoopFrame;
}
} // namespace

Animation::Animation(MemoryLabel label) : Super(label) {}

Animation::~Animation()
{
    ClearCachedRenderers();
    GetRendererScene().RemoveAnimationForCulling(*this);
    // The manager may already be gone when the component is destroyed, so it is looked up and
    // tested here.
    if (AnimationManager* manager = GetAnimationManager())
        manager->Remove(*this);
    m_States.clear();
}

void Animation::InitializeClass()
{
    AnimationClip::SetClipChangedCallback(AnimationState::OnClipChanged);
}

// The order of these calls is the stored layout, so fields cannot be moved freely. Align pads
// after the two flags, before the culling type is read or written.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation");
    transfer.Transfer(m_Animations, "m_Animations");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    transfer.Transfer(m_UserAABB, "m_UserAABB");
}

INSTANTIATE_OBJECT_TRANSFER(Animation);

void Animation::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    SetUpCulling();
    // The mode is tested as a bit mask. A load for some other reason sets up culling but does not
    // start the default clip.
    constexpr auto kStartingModes = static_cast<std::uint32_t>(LoadMode::FromFile) |
                                    static_cast<std::uint32_t>(LoadMode::CreatedFromCode) |
                                    static_cast<std::uint32_t>(LoadMode::Activated);
    GameObject* gameObject = GetGameObject();
    if (m_PlayAutomatically && (static_cast<std::uint32_t>(mode) & kStartingModes) != 0 && gameObject != nullptr &&
        gameObject->IsActive() && IsPlayingFlagSet())
        PlayDefaultAnimation(kStopAll);
}

// Stopping comes first, so no state is left enabled when the bindings are dropped. The states
// themselves stay in the list.
void Animation::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    StopAll();
    if (!m_BoundCurves.empty())
        DropBindings();
}

// Files the component with the manager afresh, or leaves it out. It always removes first, so it
// can be called again after the culling type, visibility or physics flag has changed.
void Animation::AddToManager()
{
    AnimationManager* manager = GetAnimationManager();
    if (manager == nullptr)
        return;
    manager->Remove(*this);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Outside play the component is added whatever its enabled flag, culling and states, and never
    // to the physics side.
    if (!IsPlayingFlagSet())
    {
        manager->Add(*this, false);
        return;
    }
    // A component without states stays out. That is why BuildAnimationStates calls this method
    // again once it has filled the list.
    if (IsEnabled() && (m_CullingType == kAlwaysAnimate || m_Visible) && !m_States.empty())
        manager->Add(*this, m_AnimatePhysics);
}

void Animation::RemoveFromManager()
{
    if (AnimationManager* manager = GetAnimationManager())
        manager->Remove(*this);
}

// Returns the clip only if it is a legacy one. A null clip gives null silently and another type
// gives null with a warning, so callers need only test for null.
AnimationClip* Animation::CheckLegacyClip(AnimationClip* clip) const
{
    if (clip == nullptr)
        return nullptr;
    if (clip->GetAnimationType() == AnimationClip::kLegacyType)
        return clip;
    LogWarning(Format("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                      clip->GetName(), GetName()));
    return nullptr;
}

// Fills m_States once; later calls return at once while the list holds anything. The lookups call
// it first, so states appear on first use and not on loading.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double now = GetAnimationGlobalTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = CheckLegacyClip(reference.Get());
        if (clip == nullptr)
            continue;
        auto state = std::make_unique<AnimationState>();
        // A clip's own wrap mode wins; 0 means that it has none and the component's mode is used.
        state->Init(clip->GetName(), clip, now, clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_States.push_back(std::move(state));
    }
    if (m_CullingType == kBasedOnRenderers)
        CollectRenderers();
    m_DirtyFlags |= kRebindDirty;
    if (IsRegistered())
        AddToManager();
}

// Finds the first state of that exact name. A queued clone is not found by its source's name,
// because its own name carries the suffix.
AnimationState* Animation::GetState(std::string_view name)
{
    BuildAnimationStates();
    for (const auto& state : m_States)
        if (state->GetName() == name)
            return state.get();
    return nullptr;
}

// Queued clones are counted too, and so are states marked for removal until they are deleted.
int Animation::GetStateCount()
{
    BuildAnimationStates();
    return static_cast<int>(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && index < static_cast<int>(m_States.size()) ? m_States[index].get() : nullptr;
}

AnimationState* Animation::GetStateForClip(const AnimationClip* clip)
{
    BuildAnimationStates();
    for (const auto& state : m_States)
        if (state->GetClip() == clip)
            return state.get();
    return nullptr;
}

// Compares addresses only and reads nothing from the state passed in, which UpdateAnimation relies
// on.
bool Animation::HasState(const AnimationState& state) const
{
    return std::ranges::any_of(m_States, [&](const auto& own) { return own.get() == &state; });
}

// Brings target to full weight and takes the other states in scope to zero, over fadeLength or at
// once. With purgeQueue, the queued clones in scope are dropped as well. States out of scope keep
// playing.
void Animation::CrossFadeState(AnimationState& target, float fadeLength, int mode, bool purgeQueue)
{
    bool found = false;
    for (const auto& state : m_States)
    {
        if (!InScope(*state, target, mode))
            continue;
        if (state.get() == &target)
        {
            found = true;
            target.SetEnabled(true);
            if (fadeLength > kShortestFade)
                target.FadeTo(1.0f, fadeLength, false);
            else
                target.SetWeightImmediate(1.0f, false);
            target.SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > kShortestFade)
        {
            state->FadeTo(0.0f, fadeLength, true);
        }
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (purgeQueue)
    {
        // The clones leave the queue now but stay in m_States, only marked, because this can run
        // from a handler while UpdateAnimation walks that list. DeleteMarkedStates destroys them
        // in a later step.
        std::erase_if(m_Queue, [&](const QueuedState& entry) {
            if (!InScope(*entry.state, target, mode))
                return false;
            entry.state->Stop();
            entry.state->MarkForRemoval();
            return true;
        });
    }
    if (!found)
        LogNotAttached(target.GetName());
}

// Unlike CrossFadeState, this leaves the other states and the queue as they are, so the target
// plays along with them.
void Animation::BlendState(AnimationState& target, float targetWeight, float fadeLength)
{
    if (!HasState(target))
    {
        LogNotAttached(target.GetName());
        return;
    }
    target.SetEnabled(true);
    target.FadeTo(targetWeight, fadeLength, false);
    target.SetFadeOutLength(fadeLength);
}

// Appends a second state for the same clip, so that a clip can be queued while its source still
// plays. A source named Run gives a clone named "Run - Queued Clone", with Run as its parent name.
// Returns null if the source is not attached.
AnimationState* Animation::CloneStateForQueue(AnimationState& source)
{
    BuildAnimationStates();
    if (!HasState(source))
        return nullptr;
    auto clone = std::make_unique<AnimationState>();
    clone->Init(source.GetName() + kQueuedCloneSuffix, source.GetClip(), GetAnimationGlobalTime(), source.GetWrapMode(),
                true);
    clone->SetParentName(source.GetName());
    clone->SetLayer(source.GetLayer());
    clone->ShareCurveTable(source);
    // It shares the source's curves, so it needs no rebinding.
    clone->TakeDirtyBits();
    // The list owns its states through pointers, so growing it does not move the states that
    // others point to.
    m_States.push_back(std::move(clone));
    m_DirtyFlags |= kSortDirty;
    m_ActiveCount = 0;
    return m_States.back().get();
}

AnimationState* Animation::QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneStateForQueue(state);
    if (clone == nullptr)
    {
        LogNotAttached(state.GetName());
        return nullptr;
    }
    clone->SetQueuedClone();
    // A clone that starts at once is never in m_Queue, so the purge cannot hit it; it only clears
    // clones queued earlier. With kCompleteOthers the clone waits for ProcessQueue.
    if (queueMode != kCompleteOthers)
        CrossFadeState(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

bool Animation::Play(std::string_view name, int mode)
{
    AnimationState* state = GetState(name);
    // A name without a state answers false besides the error: a failed play is not reported as done.
    if (state == nullptr)
    {
        LogNotFound(name);
        return false;
    }
    if (mode == kQueuePlay)
        QueueState(*state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(*state, 0.0f, mode, true);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, int mode)
{
    if (AnimationState* state = GetState(name))
        CrossFadeState(*state, fadeLength, mode, true);
    else
        LogNotFound(name);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        BlendState(*state, targetWeight, fadeLength);
    else
        LogNotFound(name);
}

AnimationState* Animation::PlayQueued(std::string_view name, int queueMode, int playMode)
{
    return CrossFadeQueued(name, 0.0f, queueMode, playMode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return nullptr;
    }
    return QueueState(*state, fadeLength, queueMode, playMode);
}

// Returns false without a default clip, or when no state was made for it, for instance because it
// is missing from m_Animations or is not legacy.
bool Animation::PlayDefaultAnimation(int mode)
{
    AnimationClip* clip = m_Animation.Get();
    if (clip == nullptr)
        return false;
    AnimationState* state = GetStateForClip(clip);
    if (state == nullptr)
    {
        LogInfo("Default clip could not be found in attached animations list.");
        return false;
    }
    if (mode == kQueuePlay)
        QueueState(*state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(*state, 0.0f, mode, true);
    return true;
}

void Animation::StopAll()
{
    for (const auto& state : m_States)
        state->Stop();
    m_Queue.clear();
}

void Animation::StopByName(std::string_view name)
{
    // A clone is matched through its parent name: stopping Run also stops "Run - Queued Clone".
    // The queue is filtered the same way, or a waiting clone would start later.
    for (const auto& state : m_States)
        if (state->GetName() == name || (state->IsClone() && state->GetParentName() == name))
            state->Stop();
    std::erase_if(m_Queue, [&](const QueuedState& entry) { return entry.state->GetParentName() == name; });
}

void Animation::RewindAll()
{
    for (const auto& state : m_States)
        state->SetTime(0.0);
}

void Animation::RewindByName(std::string_view name)
{
    for (const auto& state : m_States)
        if (state->GetName() == name)
            state->SetTime(0.0);
}

// Playing means enabled here, whatever the weight, so a state that is fading out still counts.
bool Animation::IsPlayingAny() const
{
    return std::ranges::any_of(m_States, [](const auto& state) { return state->IsEnabled(); });
}

bool Animation::IsPlayingByName(std::string_view name) const
{
    return std::ranges::any_of(m_States, [&](const auto& state) {
        return state->IsEnabled() && (state->GetName() == name || (state->IsClone() && state->GetParentName() == name));
    });
}

// Keeps m_SyncLayers sorted and free of duplicates: adding 1 to {0, 2} gives {0, 1, 2}, and adding
// 2 again changes nothing.
void Animation::SyncLayer(int layer)
{
    const auto at = std::ranges::lower_bound(m_SyncLayers, layer);
    if (at == m_SyncLayers.end() || *at != layer)
        m_SyncLayers.insert(at, layer);
}

// Overrides all existing states, even those that took their mode from their clip when they were
// built.
void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    for (const auto& state : m_States)
        state->SetWrapMode(mode);
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    AnimationManager* manager = GetAnimationManager();
    // The manager is given the physics flag when the component is added, so a registered component
    // has to be added again.
    if (manager != nullptr && manager->Contains(*this))
        AddToManager();
}

// Destroys the state at once, or only stops and marks it while UpdateAnimation is walking the
// list. Outside an update the caller's pointer is dead afterwards.
void Animation::DeleteState(AnimationState* state)
{
    PurgeQueueOf(state);
    if (m_UpdateDepth > 0)
    {
        state->Stop();
        state->MarkForRemoval();
        return;
    }
    std::erase_if(m_States, [&](const auto& own) { return own.get() == state; });
    m_DirtyFlags |= kSortDirty;
    m_ActiveCount = 0;
}

void Animation::PurgeQueueOf(const AnimationState* state)
{
    std::erase_if(m_Queue, [&](const QueuedState& entry) { return entry.state == state; });
}

void Animation::DeleteMarkedStates()
{
    // The queue is purged while the states still exist; after the erase its entries would point to
    // freed ones.
    for (const auto& state : m_States)
        if (state->IsMarkedForRemoval())
            PurgeQueueOf(state.get());
    if (std::erase_if(m_States, [](const auto& state) { return state->IsMarkedForRemoval(); }) != 0)
    {
        m_DirtyFlags |= kSortDirty;
        m_ActiveCount = 0;
    }
}

void Animation::AddClip(AnimationClip& source, std::string_view name, int firstFrame, int lastFrame, bool addLoopFrame)
{
    AnimationClip* clip = CheckLegacyClip(&source);
    if (clip == nullptr)
        return;
    if (name != clip->GetName() || !IsWhole(firstFrame, lastFrame, addLoopFrame))
    {
        // A new name or a part of the clip needs a copy, so that the source keeps its own name and
        // curves.
        auto* made = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        CopySerializedState(*clip, *made);
        if (!IsWhole(firstFrame, lastFrame, addLoopFrame))
        {
            const float rate = clip->GetSampleRate();
            made->ClearCurves();
            // CopyRange takes seconds: at 60 samples a second, frames 30 to 60 become 0.5 to 1.0.
            // The curves copied above are cleared first, or the full range would remain.
            AnimationClip::CopyRange(*clip, *made, static_cast<float>(firstFrame) / rate,
                                     static_cast<float>(lastFrame) / rate, addLoopFrame);
        }
        made->SetName(name);
        clip = made;
    }
    const std::string clipName = clip->GetName();
    auto same = std::ranges::find_if(m_Animations, [&](const PPtr<AnimationClip>& reference) {
        const AnimationClip* own = reference.Get();
        return own != nullptr && clipName == own->GetName();
    });
    // A clip of the same name is replaced in its slot; otherwise the clip goes to the end.
    if (same != m_Animations.end())
        *same = clip;
    else
        m_Animations.emplace_back(clip);
    // If no states are built yet, nothing is done here: BuildAnimationStates will pick up the new
    // clip from m_Animations.
    if (!m_States.empty())
    {
        m_DirtyFlags |= kRebindDirty;
        const auto old =
            std::ranges::find_if(m_States, [&](const auto& state) { return state->GetName() == clipName; });
        if (old != m_States.end())
            DeleteState(old->get());
        auto state = std::make_unique<AnimationState>();
        state->Init(clipName, clip, GetAnimationGlobalTime(),
                    clip->GetWrapMode() != 0 ? clip->GetWrapMode() : m_WrapMode, false);
        m_States.push_back(std::move(state));
    }
    if (m_CullingType == kBasedOnClipBounds)
        ComputeClipBounds();
}

void Animation::RemoveClip(const AnimationClip& clip)
{
    if (std::erase_if(m_Animations, [&](const PPtr<AnimationClip>& reference) { return reference.Get() == &clip; }) ==
        0)
        return;
    // The states are collected first because DeleteState can erase from m_States, which would
    // break a loop over it. Queued clones hold the same clip, so they are found too.
    std::vector<AnimationState*> doomed;
    for (const auto& state : m_States)
        if (state->GetClip() == &clip)
            doomed.push_back(state.get());
    for (AnimationState* state : doomed)
        DeleteState(state);
    m_DirtyFlags |= kRebindDirty;
    if (m_CullingType == kBasedOnClipBounds)
        ComputeClipBounds();
}

void Animation::RemoveClip(std::string_view name)
{
    std::vector<const AnimationClip*> removed;
    std::erase_if(m_Animations, [&](const PPtr<AnimationClip>& reference) {
        const AnimationClip* clip = reference.Get();
        if (clip == nullptr || name != clip->GetName())
            return false;
        removed.push_back(clip);
        return true;
    });
    if (removed.empty())
        return;
    // The queued clones of the clip go with it.
    std::vector<AnimationState*> doomed;
    for (const auto& state : m_States)
        if (state->GetName() == name || std::ranges::find(removed, state->GetClip()) != removed.end())
            doomed.push_back(state.get());
    for (AnimationState* state : doomed)
        DeleteState(state);
    m_DirtyFlags |= kRebindDirty;
    if (m_CullingType == kBasedOnClipBounds)
        ComputeClipBounds();
}

void Animation::CollectDirtyBits()
{
    for (const auto& state : m_States)
        m_DirtyFlags |= state->TakeDirtyBits();
}

// Brings the enabled states of a layer to one shared phase and pace, as weighted averages of time
// and speed over length. With equal weights, speeds of 1, times of 1 and lengths 2 and 4, both
// averages are (1/2 + 1/4) / 2 = 0.375. The states then get times 0.75 and 1.5 and the same values
// as speeds, so they finish a cycle together.
void Animation::SyncLayerTimes(int layer)
{
    float total = 0.0f;
    float speedSum = 0.0f;
    float timeSum = 0.0f;
    for (const auto& state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetRangeEnd();
        total += weight;
        // A clip of no length sits at its start.
        if (length > 0.0f)
        {
            speedSum += weight * state->GetSpeed() / length;
            timeSum += weight * static_cast<float>(state->GetTime()) / length;
        }
    }
    if (total <= kActiveWeight)
        return;
    for (const auto& state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetRangeEnd();
        state->SetEffectiveSpeed(length * speedSum / total);
        state->SetTime(length * timeSum / total);
    }
}

// The longest clip time left among the enabled states in scope, and 0 if there are none. A state
// of another wrap mode than Default or Once counts as endless, so it holds back a queued clone of
// finite fade. Speed is not considered.
double Animation::ComputeRemainingTime(int layer, bool allLayers) const
{
    double remaining = 0.0;
    for (const auto& state : m_States)
    {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer) || state->IsMarkedForRemoval())
            continue;
        const auto mode = static_cast<AnimationWrapMode>(state->GetWrapMode());
        const double left = mode == AnimationWrapMode::Default || mode == AnimationWrapMode::Once
                                ? state->GetRangeEnd() - state->GetTime()
                                : kInfinity;
        remaining = std::max(remaining, left);
    }
    return remaining;
}

void Animation::ProcessQueue(bool& needsSampling)
{
    for (std::size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased before its values are used.
        const QueuedState entry = m_Queue[i];
        const bool allLayers = entry.playMode == kStopAll;
        const double remaining = ComputeRemainingTime(entry.state->GetLayer(), allLayers);
        if (entry.fadeLength >= remaining)
        {
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            // The queue is not purged here, so the entries behind this one survive. The started
            // clone is now enabled and counts in the remaining time that they wait for.
            CrossFadeState(*entry.state, entry.fadeLength, entry.playMode, false);
            needsSampling = true;
            continue;
        }
        ++i;
    }
}

void Animation::UpdateAnimation(double globalTime)
{
    // Read up front, because a handler may destroy this component during the loop and the lookup
    // needs an ID that does not come from a dead object.
    const InstanceID self = GetInstanceID();
    for (const int layer : m_SyncLayers)
        SyncLayerTimes(layer);
    std::vector<AnimationState*> stopped;
    bool needsSampling = false;
    ++m_UpdateDepth;
    // Handlers may append states; index, never iterate.
    for (std::size_t i = 0; i < m_States.size(); ++i)
    {
        AnimationState* state = m_States[i].get();
        if (state->IsEnabled() && !state->IsMarkedForRemoval())
        {
            if (state->UpdateTime(globalTime, *this) && !state->IsMarkedForRemoval())
                stopped.push_back(state);
            if (FindObjectInMemory(self) != this)
                return;
        }
        if (state->IsActive())
            needsSampling = true;
    }
    --m_UpdateDepth;
    // Dirty bits are gathered before the marked states go, or those of a deleted state would be
    // lost.
    CollectDirtyBits();
    DeleteMarkedStates();
    // DeleteMarkedStates may just have destroyed some of these, so they are dropped by address
    // before ApplyFinalPoses gets the list.
    std::erase_if(stopped, [&](AnimationState* state) { return !HasState(*state); });
    ProcessQueue(needsSampling);
    // Final poses take precedence when a state has stopped in this update. With no stopped, active
    // or newly started state, nothing is applied.
    if (!stopped.empty())
        ApplyFinalPoses(stopped);
    else if (needsSampling)
        ApplyStates();
}

// Applies the states at their present times and weights without advancing them, starting queued
// clones or building missing states.
void Animation::Sample()
{
    CollectDirtyBits();
    if (std::ranges::any_of(m_States, [](const auto& state) { return state->IsActive(); }))
        ApplyStates();
}
