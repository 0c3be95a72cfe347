/*
 * Keeps the component on one of two update lists, answers messages about its assets, transform and
 * renderers, and reads or writes the state of a bound controller. Loading binds the runtime and
 * lists the component once it is enabled, active and has both assets. A change to either asset
 * releases the runtime, and IsReady binds it again on demand. The controller's state lives inside
 * the avatar memory blob, so the accessors find it through that blob and fail quietly while
 * nothing is bound. Visibility follows the renderers below the game object, which report through
 * OnRendererEvent.
 */
#include "Animation/Animator/Animator.h"

#include "Animation/Animator/AnimatorMemoryBlob.h"
#include "Animation/Animator/AnimatorRegistry.h"
#include "Animation/RendererWalk.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cstring>

using namespace strovan;

namespace
{
// Exists between InitializeClass and CleanupClass and is null otherwise, which adding and removing
// test for.
AnimatorRegistry* s_Registry = nullptr;

// Removes without a search or a shift, so the list does not keep its order. `indexOf` must be the
// index member that belongs to `list`. Removing A from A, B, C puts C in slot 0, sets C's index to
// 0 and leaves C, B.
void RemoveFrom(std::vector<Animator*>& list, std::int32_t Animator::*indexOf, Animator& animator)
{
    const std::int32_t index = animator.*indexOf;
    // A negative index means not listed, so a second removal does nothing.
    if (index < 0)
        return;
    // The last entry fills the hole.
    Animator* last = list.back();
    list[static_cast<std::size_t>(index)] = last;
    last->*indexOf = index;
    list.pop_back();
    // Has to follow the write to the moved entry's index: when the animator is itself the last
    // entry, both writes hit the same member and -1 must win.
    animator.*indexOf = -1;
}
} // namespace

AnimatorRegistry* GetAnimatorRegistry()
{
    return s_Registry;
}

Animator::Animator(MemoryLabel label)
    : Super(label), m_Allocator(label), m_BoundTransforms(MemoryLabel::DynamicArray),
      m_BoundSkeletonIndices(MemoryLabel::DynamicArray), m_Renderers(MemoryLabel::DynamicArray), m_AvatarUser(*this),
      m_ControllerUser(*this), m_Recorder(label)
{
}

Animator::~Animator()
{
    ReleaseRuntime();
    m_Recorder.ReleaseFrames();
}

// Speed, the warning switch and the recorder mode are not transferred, so they are not kept with
// the object. Align pads after the two flags so that whatever follows starts on a boundary.
template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion");
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Animator);

void Animator::InitializeClass()
{
    s_Registry = new AnimatorRegistry;
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterReceiver(kClassID, Messages::kOnTransformChanged,
                             [](Object& self, MessageID, const MessageArgument& argument) {
                                 static_cast<Animator&>(self).OnTransformChanged(argument.AsInt());
                             });
    // The runtime holds plain pointers to the constants of the controller and the avatar, so a
    // change to either drops the whole runtime instead of patching it.
    handler.RegisterReceiver(
        kClassID, Messages::kOnDidModifyAnimatorController,
        [](Object& self, MessageID, const MessageArgument&) { static_cast<Animator&>(self).ReleaseRuntime(); });
    handler.RegisterReceiver(
        kClassID, Messages::kOnDidModifyAvatar,
        [](Object& self, MessageID, const MessageArgument&) { static_cast<Animator&>(self).ReleaseRuntime(); });
    // A renderer added later has no listener yet, so the watched set is gathered again.
    handler.RegisterReceiver(kClassID, Messages::kOnDidAddComponent,
                             [](Object& self, MessageID, const MessageArgument& argument) {
                                 Object* added = argument.AsObject();
                                 if (added != nullptr && added->IsDerivedFrom(ClassID::Renderer))
                                     static_cast<Animator&>(self).UpdateCulling();
                             });
}

void Animator::CleanupClass()
{
    delete s_Registry;
    // With the pointer cleared, a later add or removal returns early instead of touching the
    // deleted lists.
    s_Registry = nullptr;
}

// Repeats the member initialisers of the class, so the two must be changed together. The avatar
// and controller references are left alone.
void Animator::ResetDefaults()
{
    Super::ResetDefaults();
    m_CullingMode = kCullBasedOnRenderers;
    m_ApplyRootMotion = true;
    m_AnimatePhysics = false;
}

void Animator::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (IsActiveInWorld())
        CreateRuntime();
    // Comparing the wanted with the present listing lets repeated loads leave the lists untouched
    // when nothing has changed. Only the references' ids are tested here, not whether the assets
    // can be resolved.
    const bool listed = m_UpdateIndex != -1 || m_FixedUpdateIndex != -1;
    const bool playable = IsEnabled() && IsActiveInWorld() && m_Avatar.GetInstanceID() != kNoInstanceID &&
                          m_Controller.GetInstanceID() != kNoInstanceID;
    if (playable && !listed)
        AddToManager();
    else if (!playable && listed)
        RemoveFromManager();
}

void Animator::AddToManager()
{
    if (s_Registry == nullptr || !IsEnabled() || !IsActiveInWorld() || m_Avatar.GetInstanceID() == kNoInstanceID ||
        m_Controller.GetInstanceID() == kNoInstanceID)
        return;
    // Keeps the animator in one list at most, even if the physics setting was switched since it
    // was last added.
    RemoveFromManager();
    if (m_AnimatePhysics)
    {
        m_FixedUpdateIndex = static_cast<std::int32_t>(s_Registry->fixedUpdate.size());
        s_Registry->fixedUpdate.push_back(this);
    }
    else
    {
        m_UpdateIndex = static_cast<std::int32_t>(s_Registry->update.size());
        s_Registry->update.push_back(this);
    }
}

// Tries both lists, because m_AnimatePhysics may no longer tell which one holds the animator.
void Animator::RemoveFromManager()
{
    if (s_Registry == nullptr)
        return;
    RemoveFrom(s_Registry->update, &Animator::m_UpdateIndex, *this);
    RemoveFrom(s_Registry->fixedUpdate, &Animator::m_FixedUpdateIndex, *this);
}

void Animator::SetCullingMode(std::int32_t mode)
{
    m_CullingMode = mode;
    UpdateCulling();
}

void Animator::LogAnimatorWarning(std::string_view text) const
{
    if (m_WarningsEnabled)
        LogWarning(text, GetInstanceID());
}

// Goes through the blob rather than a saved pointer, so the result stays right after the blob has
// moved. Do not keep the result across a relocation.
ControllerMemory* Animator::GetControllerMemory() const
{
    return m_AvatarMemory != nullptr ? m_AvatarMemory->m_ControllerMemory.Get() : nullptr;
}

bool Animator::IsActiveInWorld() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

bool Animator::HasHuman() const
{
    return m_AvatarConstant != nullptr && IsHumanAvatar(*m_AvatarConstant);
}

std::uint32_t Animator::GetLayerCount() const
{
    return m_ControllerConstant != nullptr ? m_ControllerConstant->m_LayerCount : 0;
}

namespace
{
// Finds a parameter and hands `write` the value array with the parameter's slot. GetFloat uses it
// as well, with a callback that reads. Returns false without calling `write` when nothing is
// bound, the id is unknown or the kind differs.
template <class Write>
bool WriteParameter(ControllerMemory* memory, const ControllerConstant* controller, std::uint32_t id,
                    std::uint32_t type, Write&& write)
{
    if (memory == nullptr || controller == nullptr)
        return false;
    const std::int32_t found = FindValueIndex(controller->m_Values.Get(), id);
    if (found < 0)
        return false;
    const ValueConstant& entry = controller->m_Values->m_ValueArray[static_cast<std::uint32_t>(found)];
    // m_Index counts within the array of the entry's own type, so a wrong type would reach an
    // unrelated slot. A float entry at position 5 with m_Index 2 means m_FloatValues[2].
    if (entry.m_Type != type)
        return false;
    write(*memory->m_Values, entry.m_Index);
    return true;
}
} // namespace

bool Animator::SetFloat(std::uint32_t id, float value)
{
    return WriteParameter(GetControllerMemory(), m_ControllerConstant, id, kFloatType,
                          [&](ValueArray& values, std::uint32_t index) { values.m_FloatValues[index] = value; });
}

bool Animator::SetInteger(std::uint32_t id, std::int32_t value)
{
    return WriteParameter(GetControllerMemory(), m_ControllerConstant, id, kIntType,
                          [&](ValueArray& values, std::uint32_t index) { values.m_IntValues[index] = value; });
}

bool Animator::SetBool(std::uint32_t id, bool value)
{
    return WriteParameter(GetControllerMemory(), m_ControllerConstant, id, kBoolType,
                          [&](ValueArray& values, std::uint32_t index) { values.m_BoolValues[index] = value; });
}

// Leaves `value` as it was when it returns false.
bool Animator::GetFloat(std::uint32_t id, float& value) const
{
    return WriteParameter(GetControllerMemory(), m_ControllerConstant, id, kFloatType,
                          [&](ValueArray& values, std::uint32_t index) { value = values.m_FloatValues[index]; });
}

std::int32_t Animator::GetCurrentStateIndex(std::uint32_t layer) const
{
    const ControllerMemory* memory = GetControllerMemory();
    // GetLayerCount is 0 without a controller constant, so this test also guards the dereference
    // below.
    if (memory == nullptr || layer >= GetLayerCount())
        return -1;
    // The memory is kept per state machine, not per layer, so the layer number must be translated
    // first.
    const std::uint32_t machine = GetLayer(*m_ControllerConstant, layer).m_StateMachineIndex;
    return static_cast<std::int32_t>(memory->m_StateMachineMemory[machine]->m_CurrentStateIndex);
}

bool Animator::IsInTransition(std::uint32_t layer) const
{
    const ControllerMemory* memory = GetControllerMemory();
    if (memory == nullptr || layer >= GetLayerCount())
        return false;
    const std::uint32_t machine = GetLayer(*m_ControllerConstant, layer).m_StateMachineIndex;
    return memory->m_StateMachineMemory[machine]->m_InTransition;
}

// Copies only what changed: bit 1 is the position, bit 2 the rotation, so flags of 3 refresh both
// and other bits are ignored.
void Animator::OnTransformChanged(int flags)
{
    if (m_AvatarMemory == nullptr || GetControllerMemory() == nullptr)
        return;
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    if ((flags & 1) != 0)
    {
        const Vector3f position = transform->GetPosition();
        m_AvatarMemory->m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
    }
    if ((flags & 2) != 0)
    {
        const Quaternionf rotation = transform->GetRotation();
        m_AvatarMemory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
}

// Takes position and rotation together whatever has changed, and unlike OnTransformChanged does
// not need controller memory.
void Animator::SyncAvatarXWithTransform()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr || m_AvatarMemory == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_AvatarMemory->m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
    m_AvatarMemory->m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
}

bool Animator::IsReady()
{
    if (m_AvatarMemory != nullptr && GetControllerMemory() != nullptr)
        return true;
    // Binding can fail, for which reason the same test is repeated afterwards instead of assuming
    // success.
    CreateRuntime();
    return m_AvatarMemory != nullptr && GetControllerMemory() != nullptr;
}

// Packs the graph into one block and records its size, which RelocateMemoryBlob needs to copy it.
// If the copy fails, the present blob and size stay.
void Animator::ReplaceMemoryBlob(AvatarMemory* memory)
{
    std::uint32_t size = 0;
    AvatarMemory* blob = CopyMemoryGraph(*memory, m_Allocator, size);
    if (blob == nullptr)
        return;
    m_AvatarMemory = blob;
    m_AvatarMemorySize = size;
}

// A plain byte copy is enough only while the links inside the blob are relative to their own
// place; an absolute pointer into the blob would still lead to the old block.
void Animator::RelocateMemoryBlob()
{
    if (m_AvatarMemory == nullptr)
        return;
    void* block = m_Allocator.Allocate(m_AvatarMemorySize, 16);
    std::memcpy(block, m_AvatarMemory, m_AvatarMemorySize);
    // Fills the old block before giving it back, so that a stale pointer into it does not find
    // believable values.
    std::memset(static_cast<void*>(m_AvatarMemory), 0xCD, m_AvatarMemorySize);
    m_Allocator.Deallocate(m_AvatarMemory);
    m_AvatarMemory = static_cast<AvatarMemory*>(block);
}

void Animator::StopWatchingRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveListener(OnRendererEvent, this);
    m_Renderers.clear();
}

bool Animator::AnyRendererVisible() const
{
    return std::ranges::any_of(m_Renderers, [](const Renderer* renderer) { return renderer->IsVisible(); });
}

// Rebuilds the watched set from scratch. The old listeners go first, otherwise a renderer still
// below the object would be registered and listed twice.
void Animator::UpdateCulling()
{
    StopWatchingRenderers();
    if (m_CullingMode != kCullBasedOnRenderers)
    {
        SetVisible(true);
        return;
    }
    ForEachRendererBelow(GetGameObject(), [this](Renderer& renderer) {
        renderer.AddListener(OnRendererEvent, this);
        m_Renderers.push_back(&renderer);
    });
    // With no renderers below the object this gives false, so the animator counts as invisible in
    // this mode.
    SetVisible(AnyRendererVisible());
}

void Animator::OnRendererEvent(void* userData, Object* sender, ObjectEvent event)
{
    auto& animator = *static_cast<Animator*>(userData);
    switch (event)
    {
    case ObjectEvent::BecameVisible:
        // One visible renderer is enough, so the others need no check.
        animator.SetVisible(true);
        break;
    case ObjectEvent::BecameInvisible:
        // Another renderer may still be visible: if one of three disappears, the animator stays
        // visible while either of the other two is.
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    case ObjectEvent::WillBeDestroyed: {
        auto& renderers = animator.m_Renderers;
        // The dying renderer must leave the list before visibility is worked out again, or its
        // pointer would be read then and in later passes. The order of the list does not matter,
        // so the last entry takes its place.
        const auto found = std::ranges::find(renderers, static_cast<Renderer*>(sender));
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    }
    }
}
