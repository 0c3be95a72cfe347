// The component that plays legacy animation clips on its game object and the transforms below it. It owns a list of
// clips with a default one, makes one AnimationState for each on first need, and offers play, cross-fade, blend,
// queued play, stop, rewind, sample and layer synchronisation. Each frame (each fixed step when it animates physics)
// the animation manager hands it the global time: it advances its states, starts queued clones when their turn comes,
// and writes the blended curve values into transforms, component and script fields and material values.
//
// Event handlers may call back into it, remove clips or destroy objects: states are then marked and deleted once the
// update is over. Main thread only.
#pragma once

#include "Animation/AnimationClip.h"
#include "Animation/AnimationState.h"
#include "Animation/BoundCurve.h"
#include "Core/Math/AABB.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Objects/Behaviour.h"
#include "Objects/PPtr.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Renderer;
class Transform;

class Animation final : public Behaviour, public CulledAnimation
{
    DECLARE_OBJECT_CLASS(Animation, Behaviour)

public:
    // Play modes. Any value with the all-layers bit widens a same-layer test to every state.
    static constexpr int kStopSameLayer = 0;
    static constexpr int kStopAll = 4;
    static constexpr int kQueuePlay = 1;
    // Queue modes.
    static constexpr int kCompleteOthers = 0;
    static constexpr int kPlayNow = 2;
    // Culling types.
    static constexpr int kAlwaysAnimate = 0;
    static constexpr int kBasedOnRenderers = 1;
    static constexpr int kBasedOnClipBounds = 2;
    static constexpr int kBasedOnUserBounds = 3;
    // What AddClip takes for the whole clip.
    static constexpr int kWholeFirstFrame = std::numeric_limits<int>::min();
    static constexpr int kWholeLastFrame = std::numeric_limits<int>::max();
    static constexpr std::size_t kMaxActiveStates = 32;

    explicit Animation(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();

    void OnLoaded(LoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;

    // Name-based play operations; a missing name logs an error. Play answers whether the state was found.
    bool Play(std::string_view name, int mode);
    void CrossFade(std::string_view name, float fadeLength, int mode);
    void Blend(std::string_view name, float targetWeight, float fadeLength);
    AnimationState* PlayQueued(std::string_view name, int queueMode, int playMode);
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength, int queueMode, int playMode);
    bool PlayDefaultAnimation(int mode);

    void CrossFadeState(AnimationState& target, float fadeLength, int mode, bool purgeQueue);
    void BlendState(AnimationState& target, float targetWeight, float fadeLength);
    AnimationState* QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode);

    void StopAll();
    void StopByName(std::string_view name);
    void RewindAll();
    void RewindByName(std::string_view name);
    void Sample();
    bool IsPlayingAny() const;
    bool IsPlayingByName(std::string_view name) const;
    void SyncLayer(int layer);

    // Null when no state has the name.
    AnimationState* GetState(std::string_view name);
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    AnimationState* GetStateForClip(const AnimationClip* clip);

    void AddClip(AnimationClip& clip, std::string_view name, int firstFrame, int lastFrame, bool addLoopFrame);
    void AddClip(AnimationClip& clip) { AddClip(clip, clip.GetName(), kWholeFirstFrame, kWholeLastFrame, false); }
    void RemoveClip(const AnimationClip& clip);
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(m_Animations.size()); }

    AnimationClip* GetClip() const { return m_Animation.Get(); }
    void SetClip(AnimationClip* clip) { m_Animation = clip; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible; }
    // Called by whatever judges visibility. A component that becomes visible catches up at once.
    void SetVisible(bool visible) override;
    // The user box for culling by it, the clip box for culling by that, else the zero box.
    AABB GetLocalBounds() const;
    // Stores the user box and culls by it.
    void SetLocalBounds(const AABB& bounds);
    // The local bounds through the transform, as the cameras test them.
    AABB GetWorldBounds() const override;
    std::uint32_t GetCullingLayer() const override;

    void UpdateAnimation(double globalTime);

    // Calls the event's function on the scripts of the game object. Immediate destruction is refused meanwhile.
    void FireEvent(const AnimationEvent& event, AnimationState& state);
    // The scripting side of firing: calls `event` on every script of `gameObject` that has its function.
    using EventSender = void (*)(GameObject& gameObject, const AnimationEvent& event, AnimationState& state);
    static void SetEventSender(EventSender sender);

    const std::vector<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }

protected:
    ~Animation() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    static constexpr int kRebindDirty = AnimationState::kRebindDirty;
    static constexpr int kSortDirty = AnimationState::kSortDirty;

    struct QueuedState
    {
        int playMode = 0;
        float fadeLength = 0.0f;
        AnimationState* state = nullptr;
    };

    void BuildAnimationStates();
    // Renderer culling: the first renderer of each game object of the hierarchy, each telling this component when
    // it becomes visible, invisible or destroyed.
    void CollectRenderers();
    void ClearCachedRenderers();
    void RecomputeVisibility();
    static void OnRendererEvent(void* userData, Object* sender, ObjectEvent event);
    // The union of the bounds of the clips, or the zero box when no clip resolves.
    void ComputeClipBounds();
    bool IsBoxCulled() const { return m_CullingType == kBasedOnClipBounds || m_CullingType == kBasedOnUserBounds; }
    // The culling set-up of a loaded component.
    void SetUpCulling();
    AnimationClip* CheckLegacyClip(AnimationClip* clip) const;
    AnimationState* CloneStateForQueue(AnimationState& state);
    bool HasState(const AnimationState& state) const;
    void ProcessQueue(bool& needsSampling);
    double ComputeRemainingTime(int layer, bool allLayers) const;
    void SyncLayerTimes(int layer);
    void ApplyStates();
    // One more pass that writes each just-stopped state at its stop time, nearly without weight.
    void ApplyFinalPoses(const std::vector<AnimationState*>& stopped);
    void SortStates();
    void RebuildBindings();
    void ValidateBoundTargets();
    bool BuildActiveStateList();
    void BlendStates(bool allStates);
    void NotifyBoundTransforms();
    void DropBindings();
    // Deletes now, or marks when an update is running, so that callers up the stack keep valid states.
    void DeleteState(AnimationState* state);
    void DeleteMarkedStates();
    void PurgeQueueOf(const AnimationState* state);
    void CollectDirtyBits();

    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kAlwaysAnimate;
    std::vector<PPtr<Renderer>> m_CachedRenderers;
    std::vector<PPtr<Transform>> m_BoundTransforms;
    int m_TransformChangeMask = 0;
    std::vector<BoundCurve> m_BoundCurves;
    std::vector<BoundMaterial> m_BoundMaterials;
    std::vector<std::unique_ptr<AnimationState>> m_States;
    std::array<AnimationState*, kMaxActiveStates> m_ActiveStates{};
    std::size_t m_ActiveCount = 0;
    int m_DirtyFlags = 0;
    std::vector<int> m_SyncLayers;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<QueuedState> m_Queue;
    AABB m_ClipBounds{};
    AABB m_UserAABB{};
    // Above zero while states are advanced; deletions wait until it falls back.
    int m_UpdateDepth = 0;
};
