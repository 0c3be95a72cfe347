/*
 * Keeps a renderer's node in the renderer scene in step with its enabled flag, its owner's switch,
 * its game object and its transform. Joining the scene is deferred: OnLoaded and SetVisible put
 * the renderer on the pending list, and UpdatePendingRenderers takes it off and lets
 * UpdateSceneRegistration add, refresh or remove it. Leaving through SetVisible or Deactivate
 * happens at once. The scene handle tells both paths whether a node exists. Transform and bounds
 * changes set dirty flags, from which UpdateTransformInfo derives matrix, bounds and inverse
 * scale.
 */
#include "Graphics/Renderers/Renderer.h"

#include "Graphics/Renderers/LODGroup.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
// The renderers whose registration is to be brought up to date; new ones join at the front.
List<Renderer>& PendingRenderers()
{
    static List<Renderer> s_Pending;
    return s_Pending;
}

// What statically batched renderers without a live root are drawn with.
PPtr<Transform> s_IdentityTransform;

bool IsFinite(const AABB& box)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!std::isfinite(box.center[axis]) || !std::isfinite(box.extent[axis]))
            return false;
    }
    return true;
}
} // namespace

Renderer::Renderer(MemoryLabel label, RendererType type) : Super(label), BaseRenderer(type) {}

Renderer::~Renderer()
{
    // Takes the node out directly instead of through RemoveFromScene, so that no invisible message
    // is sent from an object being destroyed.
    if (IsInScene())
        GetRendererScene().RemoveRenderer(m_SceneHandle);
}

void Renderer::WillDestroy()
{
    Super::WillDestroy();
    // While the renderer still has its instance ID, by which the group lists it.
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    m_LODGroup = nullptr;
}

void Renderer::InitializeClass()
{
    GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnTransformChanged,
                                         [](Object& renderer, MessageID, const MessageArgument&) {
                                             static_cast<Renderer&>(renderer).SetTransformDirty();
                                         });
    GetMessageHandler().RegisterReceiver(
        kClassID, Messages::kOnLayersChanged, [](Object& object, MessageID, const MessageArgument&) {
            auto& renderer = static_cast<Renderer&>(object);
            // The node holds a copy of the layer, so a registered renderer must update it here; an
            // unregistered one gets it in UpdateSceneNode.
            if (renderer.IsInScene())
                GetRendererScene().GetNode(renderer.m_SceneHandle).layer = renderer.GetLayer();
        });
}

void Renderer::PostInitializeClass()
{
    GameObject& holder = CreateGameObjectWithTransform("Renderer identity transform");
    holder.SetHideFlags(HideFlags::HideAndDontSave);
    s_IdentityTransform = holder.GetTransform();
}

void Renderer::CleanupClass()
{
    s_IdentityTransform = {};
}

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.TransferWithTypeName(m_Enabled, "m_Enabled", "bool", kMetaHidden);
    transfer.TransferWithTypeName(m_CastShadows, "m_CastShadows", "bool");
    transfer.TransferWithTypeName(m_ReceiveShadows, "m_ReceiveShadows", "bool");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", kMetaHidden);
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset", kMetaHidden);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kMetaHidden);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kMetaHidden);
    transfer.TransferWithTypeName(m_UseLightProbes, "m_UseLightProbes", "bool");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}

INSTANTIATE_OBJECT_TRANSFER(Renderer);

void Renderer::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if ((static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(LoadMode::FromFile)) == 0)
        SetVisible(m_VisibleSwitch);
    const GameObject* gameObject = GetGameObject();
    // The enabled flag is not looked at here. A disabled renderer on an active object is queued
    // too, and the pass then finds that it should not be in the scene.
    SetInGlobalList(gameObject != nullptr && gameObject->IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // The two lists are stored separately, so loaded data can hold a different number of sub-mesh
    // indices than materials.
    FitSubsetIndices();
}

void Renderer::ResetFromContext()
{
    Super::ResetFromContext();
    SetMaterialCount(1);
}

void Renderer::SetGameObjectMessageMask(std::uint32_t mask)
{
    // Without a node there is nothing to update: UpdateSceneNode reads the mask again from the
    // game object on registration.
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).wantsWillRenderObject = (mask & kWillRenderObjectBit) != 0;
}

void Renderer::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    // Leaving the scene can run callbacks that queue the renderer again, so the pending list is
    // left last.
    RemoveFromScene();
    SetInGlobalList(false);
}

void Renderer::BecameVisible()
{
    m_Visible = true;
    // The callbacks may destroy this renderer. The reference is looked up again afterwards, and
    // the message is sent only if the object still exists.
    const PPtr<Renderer> self(this);
    InvokeEventCallbacks(ObjectEvent::BecameVisible);
    if (Renderer* renderer = self.Get())
        renderer->SendMessageToGameObject(Messages::kOnBecameVisible);
}

// Runs in the reverse order of BecameVisible: the game object's message first, then the event
// callbacks, again only if the renderer outlived the first step.
void Renderer::BecameInvisible()
{
    m_Visible = false;
    const PPtr<Renderer> self(this);
    SendMessageToGameObject(Messages::kOnBecameInvisible);
    if (Renderer* renderer = self.Get())
        renderer->InvokeEventCallbacks(ObjectEvent::BecameInvisible);
}

std::uint32_t Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

void Renderer::UpdateTransformInfo()
{
    const Transform* transform = GetRenderingTransform();
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        // The matrix is read again only for a dirty transform. A renderer without a transform is
        // drawn with the identity matrix and no scale.
        m_TransformType = transform != nullptr ? transform->GetLocalToWorldMatrix(m_WorldMatrix) : kNoScaleTransform;
        if (transform == nullptr)
            m_WorldMatrix = Matrix4x4f::kIdentity;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // After a transform change this uses the matrix just read, before the split below overwrites
    // it and scales the local box.
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);

    if (m_TransformType != kNoScaleTransform && transform != nullptr)
    {
        Matrix4x4f scaleOnly;
        float uniformScale = 1.0f;
        m_TransformType = transform->GetLocalToWorldMatrixSplitScale(m_WorldMatrix, scaleOnly, uniformScale);
        // A uniform scale of 2 gives an inverse scale of 0.5.
        m_InverseScale = 1.0f / uniformScale;
        if (m_TransformType & kNonUniformScaleTransform)
        {
            // The local box is recomputed before it is scaled, because the result is stored back
            // in the same field. With a scale of (1, 3, 1), a y extent of 1 must become 3 on each
            // call; scaling the stored box again would give 9.
            UpdateLocalAABB();
            AABB scaled;
            TransformAABB(m_LocalAABB, scaleOnly, scaled);
            m_LocalAABB = scaled;
        }
    }
}

InstanceID Renderer::GetMaterialID(int index) const
{
    return index >= 0 && index < GetMaterialCount() ? m_Materials[static_cast<std::size_t>(index)].instanceID
                                                    : kNoInstanceID;
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    // Without a sub-mesh list, material n draws sub-mesh n. With the list {4, 7}, material 1 draws
    // sub-mesh 7, and an index outside the list is returned unchanged.
    if (m_SubsetIndices.empty() || materialIndex < 0 || materialIndex >= std::ssize(m_SubsetIndices))
        return materialIndex;
    return static_cast<int>(m_SubsetIndices[static_cast<std::size_t>(materialIndex)]);
}

void Renderer::SetMaterialCount(int count)
{
    count = std::max(count, 0);
    if (count == GetMaterialCount())
        return;
    m_Materials.resize(static_cast<std::size_t>(count));
    // Follows the resize, since it fits the sub-mesh list to the new number of materials.
    FitSubsetIndices();
    SetBoundsDirty();
}

void Renderer::SetMaterialAt(InstanceID material, int index)
{
    if (index >= 0 && index < GetMaterialCount())
        m_Materials[static_cast<std::size_t>(index)].instanceID = material;
}

Material* Renderer::GetMaterial(int index, bool quiet)
{
    if (index < 0)
        return nullptr;
    Material* shared = index < GetMaterialCount() ? PPtr<Material>(GetMaterialID(index)).Get() : nullptr;
    Material* instance = Material::GetInstantiatedMaterial(shared, GetInstanceID(), quiet);
    // An instance equal to the shared material is already in its slot, so only a new copy is
    // stored.
    if (instance != nullptr && instance != shared)
    {
        // The list grows but never shrinks here: index 3 on a list of one material makes four
        // entries, with 1 and 2 left as empty references.
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        SetMaterialAt(instance->GetInstanceID(), index);
    }
    return instance;
}

void Renderer::SetSubsetIndices(std::vector<std::uint32_t> indices)
{
    m_SubsetIndices = std::move(indices);
    FitSubsetIndices();
    SetBoundsDirty();
}

void Renderer::FitSubsetIndices()
{
    const std::size_t count = m_Materials.size();
    // An empty list means that the renderer is not statically batched, so it must not be filled.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == count)
        return;
    const std::size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(count);
    // Added entries map to their own index: {4, 7} fitted to four materials becomes {4, 7, 2, 3},
    // and fitted to one becomes {4}. With no materials the list becomes empty, which also ends
    // static batching.
    for (std::size_t index = oldSize; index < count; ++index)
        m_SubsetIndices[index] = static_cast<std::uint32_t>(index);
    SetBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    SetBoundsDirty();
}

void Renderer::SetRendererEnabled(bool enabled)
{
    if (enabled == IsRendererEnabled())
        return;
    m_Enabled = enabled;
    // Passes the owner's switch unchanged, so that SetVisible weighs it against the new enabled
    // flag.
    SetVisible(m_VisibleSwitch);
}

void Renderer::SetVisible(bool visible)
{
    m_VisibleSwitch = visible;
    const bool wanted = ShouldBeInScene();
    // Compares with actual registration, not with the pending list. A renderer that is queued but
    // no longer wanted stays queued, and the next pass leaves it out of the scene.
    if (wanted == IsInScene())
        return;
    if (wanted)
    {
        SetInGlobalList(true);
        return;
    }
    // RemoveFromScene may send the invisible message, whose receivers can destroy this renderer,
    // so no member may be touched before the check.
    const PPtr<Renderer> self(this);
    RemoveFromScene();
    if (self.Get() == nullptr)
        return;
    SetInGlobalList(false);
    InvokeEventCallbacks(ObjectEvent::BecameInvisible);
}

Transform* Renderer::GetRenderingTransform() const
{
    if (m_SubsetIndices.empty())
    {
        const GameObject* gameObject = GetGameObject();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }
    // The batch root comes before the shared identity transform, which stands in when the
    // reference no longer resolves.
    if (Transform* root = m_StaticBatchRoot.Get())
        return root;
    return s_IdentityTransform.Get();
}

void Renderer::SetTransformDirty()
{
    m_TransformDirty = 1;
    // World bounds depend on the matrix, so a moved renderer needs new bounds as well.
    SetBoundsDirty();
}

void Renderer::SetBoundsDirty()
{
    m_BoundsDirty = 1;
    // Tells the scene that the node's bounds are stale; an unregistered renderer has its bounds
    // fetched when it is added.
    if (IsInScene())
        GetRendererScene().SetDirty(m_SceneHandle);
}

Vector3f Renderer::GetLightProbeInterpolationPosition(const SceneNode* node)
{
    if (const Transform* anchor = m_LightProbeAnchor.Get())
        return anchor->GetPosition();
    // A caller that has the scene node saves a bounds update by passing it.
    const AABB& bounds = node != nullptr ? node->worldAABB : GetWorldAABB();
    return IsFinite(bounds) ? bounds.center : Vector3f();
}

bool Renderer::ShouldBeInScene() const
{
    const GameObject* gameObject = GetGameObject();
    return m_Enabled && m_VisibleSwitch && gameObject != nullptr && gameObject->IsActive();
}

void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    // Visibility is read before the node goes, because it decides whether BecameInvisible is due.
    const bool wasVisible = IsVisible();
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // Cleared before the callbacks run, so that they see an unregistered renderer and cannot reach
    // the removed node through the old handle.
    m_SceneHandle = RendererScene::kInvalidHandle;
    if (wasVisible)
        BecameInvisible();
}

void Renderer::UpdateSceneRegistration()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (!IsInScene())
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
    // Runs for new and existing nodes alike, so queuing a registered renderer refreshes its node.
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (!IsInScene())
        return;
    SceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
    node.worldAABB = GetWorldAABB();
    node.dirty = false;
    const GameObject* gameObject = GetGameObject();
    node.wantsWillRenderObject =
        gameObject != nullptr && (gameObject->GetSupportedMessages() & kWillRenderObjectBit) != 0;
    node.layer = GetLayer();
    node.lodGroupIndex = m_LODGroup != nullptr ? static_cast<std::uint16_t>(m_LODGroup->GetGroupIndex()) : 0;
    node.lodLevelMask = m_LODGroup != nullptr ? m_LODGroup->GetLevelMask(*this) : 0;
}

void Renderer::SetInGlobalList(bool in)
{
    // Keeps a node from being linked twice and makes repeated requests harmless.
    if (in == IsOnPendingList())
        return;
    if (in)
        PendingRenderers().push_front(m_PendingNode);
    else
        m_PendingNode.RemoveFromList();
}

void Renderer::UpdatePendingRenderers()
{
    // The pass works on a list of its own, so that renderers queued during it wait for the next pass and a
    // renderer destroyed during it simply leaves the list.
    List<Renderer> pass;
    pass.append(PendingRenderers());
    while (!pass.empty())
    {
        // Unlinked before its update, so that a callback queuing it again puts it on the pending
        // list for the next pass. One still waiting in this pass counts as queued and is not
        // moved.
        Renderer& renderer = *pass.pop_front()->GetOwner();
        renderer.UpdateSceneRegistration();
    }
}
