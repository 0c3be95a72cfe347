// The component that drives a game object's transform hierarchy from an animator controller and an avatar. Once
// bound it owns the runtime records of one character (memory blob, input, output, workspaces, clip tables), made
// through its own allocator; the frame passes (AnimatorRegistry.h) evaluate it as jobs and apply its root motion on
// the main thread. It keeps a recorder that can store its states and play them back. Binding, release and
// messages happen on the main thread; jobs touch only this Animator's records and bound transforms.
#pragma once

#include "Animation/Animator/AnimatorAssets.h"
#include "Animation/Animator/AnimatorRecorder.h"
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/StrovanAllocator.h"
#include "Animation/Strovan/RuntimeMemory.h"
#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector3f.h"
#include "Objects/Behaviour.h"
#include "Objects/EventManager.h"
#include "Objects/InstanceID.h"
#include "Objects/PPtr.h"
#include "Objects/UserList.h"

#include <cstdint>
#include <string_view>

class Renderer;

class Animator final : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animator, Behaviour)

public:
    static constexpr std::int32_t kCullBasedOnRenderers = 1;
    static constexpr std::uint32_t kRecordBlockSize = 64 * 1024;
    enum RecorderMode : std::int32_t
    {
        kRecorderOff = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2,
    };

    explicit Animator(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(LoadMode mode) override;
    void ResetDefaults() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void SetAvatar(PPtr<Avatar> avatar) { m_Avatar = avatar; }
    void SetController(PPtr<AnimatorController> controller) { m_Controller = controller; }
    PPtr<Avatar> GetAvatar() const { return m_Avatar; }
    PPtr<AnimatorController> GetController() const { return m_Controller; }
    void SetCullingMode(std::int32_t mode);
    std::int32_t GetCullingMode() const { return m_CullingMode; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    void SetAnimatePhysics(bool animatePhysics) { m_AnimatePhysics = animatePhysics; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    void SetWarningsEnabled(bool enabled) { m_WarningsEnabled = enabled; }

    // Parameters by id; false when the controller has no parameter of that id and kind.
    bool SetFloat(std::uint32_t id, float value);
    bool SetInteger(std::uint32_t id, std::int32_t value);
    bool SetBool(std::uint32_t id, bool value);
    bool GetFloat(std::uint32_t id, float& value) const;
    // The current state of a layer's state machine, -1 when not bound.
    std::int32_t GetCurrentStateIndex(std::uint32_t layer) const;
    bool IsInTransition(std::uint32_t layer) const;

    void CreateRuntime();
    void ReleaseRuntime();
    bool IsReady();
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    void UpdateCulling();
    void LogAnimatorWarning(std::string_view text) const;

    // The root motion of the last evaluation.
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }

    // The recorder: set a mode, give it frames to keep (0 or fewer keeps all), read its recording.
    void SetRecorderMode(RecorderMode mode) { m_RecorderMode = mode; }
    RecorderMode GetRecorderMode() const { return m_RecorderMode; }
    void AllocateRecorderFrames(std::int32_t capacity) { m_Recorder.AllocateFrames(capacity); }
    const AnimatorRecorder& GetRecorder() const { return m_Recorder; }
    float GetRecorderPlayTime() const { return m_RecorderPlayTime; }

    // The runtime records, for the passes and for tests.
    strovan::AvatarMemory* GetAvatarMemory() const { return m_AvatarMemory; }
    std::uint32_t GetAvatarMemorySize() const { return m_AvatarMemorySize; }
    strovan::ControllerMemory* GetControllerMemory() const;
    strovan::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }
    strovan::AvatarWorkspace* GetAvatarWorkspace() const { return m_AvatarWorkspace; }
    const strovan::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    const strovan::ControllerConstant* GetControllerConstant() const { return m_ControllerConstant; }
    // Moves the memory blob to a fresh block, as a copy of its bytes; the old block is given back.
    void RelocateMemoryBlob();
    const dynamic_array<InstanceID>& GetBoundTransforms() const { return m_BoundTransforms; }

    // Frame pass steps (AnimatorPasses.cpp).
    void PrepareInput(float deltaTime);
    void EvaluateControllerJob();
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void WritePoseJob();
    void EvaluateHumanPoseJob();
    void HumanIKJob();
    void NotifyTransformsChanged();
    void RecordFrame(float deltaTime);
    void PlaybackFrame(float time);
    bool HasHuman() const;
    bool IsActiveInWorld() const;
    std::uint32_t GetLayerCount() const;

    std::int32_t m_UpdateIndex = -1;
    std::int32_t m_FixedUpdateIndex = -1;

protected:
    ~Animator() override;

private:
    void OnTransformChanged(int flags);
    bool BindSkeleton();
    void BindClips();
    void CreateControllerMemory();
    void ReleaseClipBindings();
    void ReleaseLayerMasks();
    void ReplaceMemoryBlob(strovan::AvatarMemory* memory);
    void StopWatchingRenderers();
    bool AnyRendererVisible() const;
    void SyncAvatarXWithTransform();
    static void OnRendererEvent(void* userData, Object* sender, ObjectEvent event);

    bool m_Visible = false;
    std::int32_t m_CullingMode = kCullBasedOnRenderers;
    PPtr<Avatar> m_Avatar;
    PPtr<AnimatorController> m_Controller;
    // The memory blob comes from the heap; every other runtime record from one arena of large blocks, so that the
    // offsets between the records of a graph stay short.
    strovan::memory::StrovanAllocator m_Allocator;
    strovan::memory::ChainedAllocator m_RecordAllocator{kRecordBlockSize};
    const strovan::AvatarConstant* m_AvatarConstant = nullptr;
    strovan::AvatarInput* m_AvatarInput = nullptr;
    strovan::AvatarOutput* m_AvatarOutput = nullptr;
    strovan::AvatarMemory* m_AvatarMemory = nullptr;
    strovan::AvatarWorkspace* m_AvatarWorkspace = nullptr;
    const strovan::ControllerConstant* m_ControllerConstant = nullptr;
    strovan::ControllerMemory* m_ControllerMemory = nullptr;
    strovan::ClipEntryTable* m_ClipEntries = nullptr;
    strovan::ClipWorkspaceTable* m_ClipWorkspaces = nullptr;
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation = Quaternionf::kIdentity;
    bool m_ApplyRootMotion = true;
    bool m_AnimatePhysics = false;
    float m_Speed = 1.0f;
    bool m_OneShot = false;
    float m_Parameter = 0.0f;
    bool m_WarningsEnabled = true;
    dynamic_array<InstanceID> m_BoundTransforms;
    dynamic_array<std::int32_t> m_BoundSkeletonIndices;
    dynamic_array<Renderer*> m_Renderers;
    UserListNode m_AvatarUser;
    UserListNode m_ControllerUser;
    AnimatorRecorder m_Recorder;
    RecorderMode m_RecorderMode = kRecorderOff;
    float m_RecorderTimeRemainder = 0.0f;
    float m_RecorderPlayTime = 0.0f;
    std::uint32_t m_AvatarMemorySize = 0;
};
