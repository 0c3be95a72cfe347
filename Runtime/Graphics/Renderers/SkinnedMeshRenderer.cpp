/*
 * Skins a mesh by its bones into a dynamic vertex buffer and draws from it, and derives the
 * renderer's matrix and boxes from the root bone. Visibility messages decide which renderers sit
 * in a shared list; UpdateAllSkinnedMeshes prepares and submits those in one batch, and Render
 * skins on the spot when the buffer is not up to date. PrepareSkin fills the job record and
 * CalculateSkinMatrices its matrices, relative to the root without scale, which
 * UpdateTransformInfo answers with an equally unscaled world matrix. BakeMesh runs the same
 * preparation on the CPU into another mesh.
 */
#include "Graphics/Renderers/SkinnedMeshRenderer.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/SkinMeshInfo.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Settings/QualitySettings.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <cstring>

namespace
{
// The skinned renderers that are visible, enabled and active, in the order they became so.
List<SkinnedMeshRenderer>& VisibleSkinnedMeshList()
{
    // Built on first use, so it exists whenever the first renderer links itself.
    static List<SkinnedMeshRenderer> s_List;
    return s_List;
}

// What stream 0 of a skinned mesh may hold. PrepareSkin reports other channels found there, since
// the whole stream is the source and output layout of skinning.
constexpr std::uint32_t kSkinnableStreamChannels =
    (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelTangent);

Matrix4x4f LocalToWorld(const Transform& transform)
{
    Matrix4x4f matrix;
    transform.GetLocalToWorldMatrix(matrix);
    return matrix;
}

// Two opposite corners are enough to grow an axis-aligned box: center 2 and extent 1 on an axis
// add the points 1 and 3.
void WidenBox(MinMaxAABB& box, const AABB& part)
{
    box.Encapsulate(part.center - part.extent);
    box.Encapsulate(part.center + part.extent);
}
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label) : Super(label, RendererType::SkinnedMesh) {}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (IsGfxDevice())
    {
        if (m_GpuSkinningInfo != nullptr)
            GetGfxDevice().DeleteGpuSkinningInfo(m_GpuSkinningInfo);
        if (m_VBO != nullptr)
            GetGfxDevice().DeleteVBO(m_VBO);
    }
    m_VBO = nullptr;
}

void SkinnedMeshRenderer::InitializeClass()
{
    TransferNameConversions::Get().RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    TransferNameConversions::Get().RegisterFieldRename("SkinnedMeshRenderer", "m_Animation",
                                                       "m_DisableAnimationWhenOffscreen");
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterReceiver(kClassID, Messages::kOnBecameVisible,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 auto& renderer = static_cast<SkinnedMeshRenderer&>(object);
                                 renderer.m_SkinVisible = 1;
                                 // The box of such a renderer can change without its own transform
                                 // moving, so what was computed before it was last hidden may no
                                 // longer fit.
                                 if (renderer.NeedsEveryFrameBounds())
                                     renderer.m_TransformDirty = 1;
                                 const GameObject* gameObject = renderer.GetGameObject();
                                 renderer.UpdateVisibleList(gameObject != nullptr && gameObject->IsActive());
                                 // Outside the visible list the batch update passes this renderer
                                 // by, so its buffer may hold an old pose. The flag makes Render
                                 // skin first, unless the batch gets there before it.
                                 renderer.m_NeedsSkinning = true;
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnBecameInvisible,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 auto& renderer = static_cast<SkinnedMeshRenderer&>(object);
                                 renderer.m_SkinVisible = 0;
                                 const GameObject* gameObject = renderer.GetGameObject();
                                 renderer.UpdateVisibleList(gameObject != nullptr && gameObject->IsActive());
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshDelete,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 auto& renderer = static_cast<SkinnedMeshRenderer&>(object);
                                 // The cached pointer is a raw one and must not outlive the mesh.
                                 // Render, PrepareSkin and the bounds code all accept null here.
                                 renderer.m_CachedMesh = nullptr;
                                 renderer.m_MeshNode.RemoveFromList();
                                 renderer.m_BlendShapeWeights.clear();
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMesh,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 // Marking is enough: the next PrepareSkin that may fill a buffer
                                 // copies the mesh into it again.
                                 static_cast<SkinnedMeshRenderer&>(object).m_MeshChanged = true;
                             });
    handler.RegisterReceiver(kClassID, Messages::kOnDidModifyMeshBlendShapeCount,
                             [](Object& object, MessageID, const MessageArgument&) {
                                 static_cast<SkinnedMeshRenderer&>(object).ResizeBlendShapeWeights();
                             });
}

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    // The order of the calls below is the order of the stored data, and the Align after each
    // one-byte flag pads the stream before the next field, so neither can be moved freely.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", kMetaScriptField);
    transfer.TransferWithTypeName(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", "bool", kMetaScriptField);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kMetaHidden);
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.TransferWithTypeName(m_DirtyAABB, "m_DirtyAABB", "bool", kMetaHidden);
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(SkinnedMeshRenderer);

void SkinnedMeshRenderer::ResetDefaults()
{
    Super::ResetDefaults();
    m_Quality = 0;
    m_UpdateWhenOffscreen = 0;
    m_AABB = AABB{};
}

void SkinnedMeshRenderer::OnLoaded(LoadMode mode)
{
    // The null test keeps a repeated load from creating a second object; the destructor gives back
    // just the one.
    if (m_GpuSkinningInfo == nullptr && IsGfxDevice())
        m_GpuSkinningInfo = GetGfxDevice().CreateGpuSkinningInfo();
    Super::OnLoaded(mode);
    // Comes before the steps below because the blend shape weights, and through them
    // NeedsEveryFrameBounds, depend on the cached mesh.
    UpdateCachedMesh();
    const GameObject* gameObject = GetGameObject();
    UpdateVisibleList(gameObject != nullptr && gameObject->IsActive());
    SetTransformDirty();
    // Repeated here because UpdateCachedMesh returns early when the mesh is the same as before,
    // null included.
    ResizeBlendShapeWeights();
}

void SkinnedMeshRenderer::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    // Unlinks at once, so the batch update no longer visits this renderer even though no invisible
    // message has come.
    m_VisibleNode.RemoveFromList();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Get();
}

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

// Brings everything derived from the mesh in line with m_Mesh. An unchanged mesh returns early,
// which keeps its buffer contents and avoids a needless copy.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    if (mesh == m_CachedMesh)
        return;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    SetBoundsDirty();
    m_TransformDirty = 1;
    // The node leaves the old mesh's user list before it joins the new one's; with a null mesh it
    // stays unlinked.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddObjectUser(m_MeshNode);
    ResizeBlendShapeWeights();
}

void SkinnedMeshRenderer::ResizeBlendShapeWeights()
{
    if (m_CachedMesh == nullptr)
    {
        m_BlendShapeWeights = {};
        return;
    }
    // Existing weights are kept and new ones start at zero: {50, 20} on a mesh that now has four
    // shapes becomes {50, 20, 0, 0}, and on one with a single shape {50}.
    m_BlendShapeWeights.resize(m_CachedMesh->GetBlendShapes().size(), 0.0f);
}

// True when the box can change while the renderer's own transform stands still: through bones,
// through a separate root, or through blend shape weights. The root is tested by its ID, so one
// that is set but cannot be resolved still counts.
bool SkinnedMeshRenderer::NeedsEveryFrameBounds() const
{
    return m_UpdateWhenOffscreen != 0 || m_RootBone.GetInstanceID() != kNoInstanceID || !m_BlendShapeWeights.empty();
}

// Links or unlinks to match the present state, so it can be called after any change. A renderer
// already linked keeps its place in the list. `active` is passed in because the callers work it
// out from a GameObject that may be null.
void SkinnedMeshRenderer::UpdateVisibleList(bool active)
{
    if (m_SkinVisible != 0 && IsRendererEnabled() && active)
    {
        if (!m_VisibleNode.IsInList())
            VisibleSkinnedMeshList().push_back(m_VisibleNode);
        return;
    }
    m_VisibleNode.RemoveFromList();
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    const GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (IsRendererEnabled() && active && NeedsEveryFrameBounds())
    {
        // Renderers whose box follows bones or weights are put in the global list and marked dirty
        // here, ahead of the base class's own registration.
        SetInGlobalList(true);
        SetTransformDirty();
    }
    UpdateVisibleList(active);
    Super::UpdateSceneRegistration();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    const GameObject* gameObject = GetGameObject();
    SetInGlobalList(gameObject != nullptr && gameObject->IsActive());
    // The flag also selects which box GetLocalBounds returns and how UpdateTransformInfo computes
    // it, so the old result no longer applies.
    SetBoundsDirty();
}

// Computes lazily: either dirty flag triggers one UpdateTransformInfo, which refreshes matrix and
// boxes together, so both flags are cleared. With off-screen updating the result is the box
// computed for the current pose, otherwise the stored m_AABB without blend shape growth.
AABB SkinnedMeshRenderer::GetLocalBounds()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }
    return m_UpdateWhenOffscreen ? m_LocalAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    // Without this, UpdateTransformInfo would replace the given box with one computed from the
    // mesh or the bones.
    m_DirtyAABB = 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= static_cast<int>(m_BlendShapeWeights.size()))
    {
        LogError(
            Format("Array index (%d) is out of bounds (size=%d)", index, static_cast<int>(m_BlendShapeWeights.size())),
            GetInstanceID());
        return;
    }
    m_BlendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

Transform* SkinnedMeshRenderer::GetRootBoneTransform() const
{
    if (Transform* root = m_RootBone.Get())
        return root;
    return GetRenderingTransform();
}

// A nonzero m_Quality wins; zero defers to the current quality level, and without quality settings
// one bone is used.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return m_Quality;
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().blendWeights : 1;
}

void SkinnedMeshRenderer::CollectBoneMatrices(const Matrix4x4f& base, std::vector<Matrix4x4f>& out) const
{
    out.resize(m_Bones.size());
    for (std::size_t index = 0; index < m_Bones.size(); ++index)
    {
        const Transform* bone = m_Bones[index].Get();
        // A missing bone still gets an entry, equal to `base`, because vertices, bind poses and
        // bone boxes refer to bones by index and leaving one out would shift all that follow.
        const Matrix4x4f world = bone != nullptr ? LocalToWorld(*bone) : Matrix4x4f::kIdentity;
        out[index] = base * world;
    }
}

// Each matrix takes a vertex from the mesh to its bone, on to the world and back to the root. With
// a bind pose of -1, the bone at x = 12 and the root at x = 10, a vertex at 1.5 becomes 0.5, then
// 12.5, then 2.5; the world matrix adds the 10 again when drawing. PrepareSkin must have checked
// the mesh and the bind pose count first.
bool SkinnedMeshRenderer::CalculateSkinMatrices(SkinMeshInfo& info)
{
    bool anyAlive = false;
    for (const PPtr<Transform>& bone : m_Bones)
        anyAlive = anyAlive || bone.Get() != nullptr;
    // One living bone is enough to go on; with none there is no pose to show.
    if (!anyAlive)
        return false;
    const Transform* root = GetRootBoneTransform();
    Matrix4x4f rootInverse = Matrix4x4f::kIdentity;
    if (root != nullptr)
    {
        // Scale is left out on purpose of the inverse: the bones' world matrices already carry it,
        // and m_WorldMatrix is likewise built from position and rotation alone for a skinned mesh.
        // The two must stay a matching pair.
        Vector3f position;
        Quaternionf rotation;
        root->GetPositionAndRotation(position, rotation);
        rootInverse.SetTRInverse(position, rotation);
    }
    std::vector<Matrix4x4f> bones;
    CollectBoneMatrices(rootInverse, bones);
    const std::vector<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindposes();
    // On success the matrices stay in `info` for the caller; PrepareSkin frees them on its failure
    // paths and BakeMesh after its CPU skinning.
    AllocateSkinMatrices(info, static_cast<std::int32_t>(bones.size()));
    if (info.skinMatrices == nullptr)
        return false;
    for (std::size_t index = 0; index < bones.size(); ++index)
        info.skinMatrices[index] = bones[index] * bindPoses[index];
    return true;
}

// Fills `info` with all that skinning needs and brings the vertex buffer up to date. False means
// that nothing is to be submitted, and the matrices are already freed. The source pointer leads
// into the mesh's own data, so the mesh must not change before the record is used.
bool SkinnedMeshRenderer::PrepareSkin(SkinMeshInfo& info, std::uint32_t channelMask, int flags)
{
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || mesh->GetVertexData().GetDataPtr() == nullptr)
        return false;
    const auto boneCount = static_cast<std::int32_t>(m_Bones.size());
    const bool hasSkin = !mesh->GetBoneWeights().empty();
    // CalculateSkinMatrices indexes bones and bind poses in step, and influences index the
    // matrices. With 20 bones the mesh must have 20 bind poses and no bone index above 19.
    if (boneCount > 0 && hasSkin &&
        (boneCount != static_cast<std::int32_t>(mesh->GetBindposes().size()) || mesh->GetMaxBoneIndex() >= boneCount))
    {
        LogError("Number of bind poses doesn't match number of bones in skinned mesh.", GetInstanceID());
        return false;
    }
    info.bonesPerVertex = GetBonesPerVertex();
    info.vertexCount = static_cast<std::int32_t>(mesh->GetVertexCount());
    // Bones on a mesh without a skin move nothing: its vertices are copied as they are.
    if (boneCount > 0 && hasSkin)
    {
        // Influences are requested for the bone count chosen above, so that count has to be
        // settled first.
        info.influences = mesh->GetSkinInfluences(info.bonesPerVertex);
        if (info.influences == nullptr || !CalculateSkinMatrices(info))
        {
            FreeSkinMatrices(info);
            return false;
        }
    }

    GfxDevice& device = GetGfxDevice();
    bool recreated = false;
    // Stream 0 is rewritten whenever the pose is skinned, so a buffer set up for any other mode is
    // replaced by a dynamic one.
    if (m_VBO != nullptr && m_VBO->GetVertexStreamMode(0) != kStreamModeDynamic)
    {
        device.DeleteVBO(m_VBO);
        m_VBO = nullptr;
    }
    if (m_VBO == nullptr && (flags & kNoVertexBufferCreation) == 0)
    {
        m_VBO = device.CreateVBO();
        m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(false);
        // The new buffer holds no skinned vertices yet; Render will not draw from it until
        // SubmitSkin reports success.
        m_OutputWritten = false;
        recreated = true;
    }

    // Runs before the channels, stream layout and data pointer are read, so that those describe
    // the mesh as this call leaves it.
    mesh->EnsureColorChannel(channelMask);
    m_AvailableChannels = mesh->GetAvailableChannels();

    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStream(0);
    info.source = vertices.GetDataPtr() + stream.offset;
    info.sourceStride = stream.stride;
    // Output has the same layout as the source, so the normal and tangent offsets below hold for
    // both.
    info.destinationStride = stream.stride;
    if ((stream.channelMask & ~kSkinnableStreamChannels) != 0)
        LogError(Format("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %lx",
                        static_cast<unsigned long>(stream.channelMask)));

    // The full copy is made just when the mesh changed or the buffer is new or lost; a mere change
    // of pose skips it. Under kNoVertexBufferCreation `recreated` stays false, so BakeMesh never
    // copies here.
    if (m_VBO != nullptr && ((flags & kNoVertexBufferCreation) == 0 || recreated) &&
        (m_MeshChanged || recreated || m_VBO->IsVertexBufferLost()))
    {
        m_VBO->BeforeVertexUpdate(true);
        if (!mesh->CopyToVBO(m_AvailableChannels, *m_VBO))
        {
            FreeSkinMatrices(info);
            return false;
        }
        m_MeshChanged = false;
    }
    const ChannelInfo& normal = vertices.GetChannel(kChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kChannelTangent);
    // Only stream 0 is handed over as the source, so a normal or tangent in another stream counts
    // as absent and its offset is set to 0.
    info.hasNormals = normal.IsValid() && normal.stream == 0;
    info.hasTangents = tangent.IsValid() && tangent.stream == 0;
    info.normalOffset = info.hasNormals ? normal.offset : 0;
    info.tangentOffset = info.hasTangents ? tangent.offset : 0;
    info.passThroughOffset = 0;
    info.passThroughSize = 0;
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinForFrame(SkinMeshInfo& info, std::uint32_t channelMask, int flags)
{
    if (!PrepareSkin(info, channelMask, flags))
        return false;
    m_MeshChanged = false;
    return true;
}

void SkinnedMeshRenderer::SubmitSkin(SkinMeshInfo& info, bool, std::uintptr_t marker)
{
    if (m_CachedMesh != nullptr)
        m_CachedMesh->SetDeviceMeshResource(marker);
    // The device's answer is remembered: when it is false, Render tries again and otherwise draws
    // nothing.
    m_OutputWritten = GetGfxDevice().SkinMesh(info, m_VBO);
}

// Works in two passes because BeginSkinning needs the count, which is known once each visible
// renderer has been prepared. `kept` and `records` grow together, so one index names a renderer
// and its job. Modes other than kUpdateVisible do nothing, and the renderers are appended to
// `output` without clearing it.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int mode, std::vector<SkinnedMeshRenderer*>* output)
{
    if (mode != kUpdateVisible)
        return;
    std::vector<SkinnedMeshRenderer*> kept;
    std::vector<SkinMeshInfo> records;
    for (SkinnedMeshRenderer& renderer : VisibleSkinnedMeshList())
    {
        SkinMeshInfo info{};
        if (renderer.PrepareSkinForFrame(info, renderer.m_AvailableChannels, kAllowGpuSkinning))
        {
            kept.push_back(&renderer);
            records.push_back(info);
        }
    }
    // With nothing prepared, neither the hooks nor the skinning bracket is opened.
    if (!kept.empty())
    {
        GfxDevice& device = GetGfxDevice();
        const std::uintptr_t marker = device.BeforeSkinningHook();
        device.BeginSkinning(static_cast<int>(kept.size()));
        for (std::size_t index = 0; index < kept.size(); ++index)
            kept[index]->SubmitSkin(records[index], false, marker);
        device.EndSkinning();
        device.AfterSkinningHook();
    }
    if (output != nullptr)
        output->insert(output->end(), kept.begin(), kept.end());
}

// A batch of one for a renderer about to be drawn. Here the bracket opens before the preparation,
// so the end calls below run on failure too and keep it balanced. Flags of 0 leave out
// kAllowGpuSkinning, unlike the batch update.
bool SkinnedMeshRenderer::SkinImmediately(std::uint32_t channelMask)
{
    GfxDevice& device = GetGfxDevice();
    const std::uintptr_t marker = device.BeforeSkinningHook();
    device.BeginSkinning(1);
    SkinMeshInfo info{};
    const bool prepared = PrepareSkinForFrame(info, channelMask, 0);
    if (prepared)
        SubmitSkin(info, false, marker);
    device.EndSkinning();
    device.AfterSkinningHook();
    return prepared;
}

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBindings& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    // Either bone weights or blend shapes will do; a mesh with neither is refused with an error.
    if (mesh->GetBoneWeights().empty() && mesh->GetBlendShapes().empty())
    {
        LogError("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", GetInstanceID());
        return;
    }
    // Any of these means that the buffer lacks the current vertices: hidden since the last
    // skinning, mesh edited, no buffer, contents lost, or an earlier submit that failed.
    if (m_NeedsSkinning || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferLost() || !m_OutputWritten)
    {
        if (!SkinImmediately(channels.GetSourceMask()))
            return;
    }
    // Tested again because SkinImmediately reports that the preparation worked, not that the
    // device wrote the output.
    if (m_VBO == nullptr || !m_OutputWritten)
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetRendererPropertyBlock(GetCustomProperties());
    DrawSubMeshFromVBO(*mesh, *m_VBO, subsetIndex, channels);
    // The block is device state, so it is cleared after the draw to keep it from applying to the
    // next renderer.
    device.SetRendererPropertyBlock(nullptr);
}

// Moves each bone's box by that bone's matrix and joins the results, in whatever space the
// matrices lead to. Boxes of -1 to 1 on bones at x = 5 and x = 8 become 4 to 6 and 7 to 9,
// together 4 to 9. False means mesh and matrices do not match; true can still leave `out` empty
// when no bone has a box, so the callers test for that too.
bool SkinnedMeshRenderer::CalculateBoneBounds(const std::vector<Matrix4x4f>& boneMatrices, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetMaxBoneIndex() >= static_cast<std::int32_t>(boneMatrices.size()))
        return false;
    const std::vector<BoneBounds>& bounds = mesh->GetCachedBonesBounds();
    if (bounds.size() != boneMatrices.size())
        return false;
    out = MinMaxAABB{};
    for (std::size_t index = 0; index < bounds.size(); ++index)
    {
        const MinMaxAABB box{bounds[index].min, bounds[index].max};
        // An empty box has no meaningful center and extent, and joining it would spoil the result.
        if (box.IsEmpty())
            continue;
        AABB moved;
        TransformAABB(box.ToAABB(), boneMatrices[index], moved);
        WidenBox(out, moved);
    }
    return true;
}

// Computes the world matrix, the transform type and both boxes from the root bone in one go, so
// they always belong to the same pose. Bone boxes are used for off-screen updating when they are
// available; otherwise the stored box, widened by the blend shapes, is moved with the root.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    const Transform* root = GetRootBoneTransform();
    Vector3f position = Vector3f::kZero;
    Quaternionf rotation = Quaternionf::kIdentity;
    TransformType rootType = kNoScaleTransform;
    if (root != nullptr)
        rootType = root->GetPositionRotationAndType(position, rotation);
    Mesh* mesh = m_CachedMesh;
    const bool hasSkin = mesh == nullptr || !mesh->GetBoneWeights().empty();
    const Matrix4x4f full = root != nullptr ? LocalToWorld(*root) : Matrix4x4f::kIdentity;
    // A skinned mesh gets its scale through the bones, so scale in this matrix would count twice.
    // A missing mesh is treated as skinned.
    if (hasSkin || rootType == kNoScaleTransform)
    {
        m_WorldMatrix.SetTR(position, rotation);
        m_TransformType = rootType & kOddNegativeScaleTransform;
        m_InverseScale = 1.0f;
    }
    else
    {
        // Without a skin no bone brings in the scale, so the full matrix is needed. A uniform
        // scale of 2 gives an inverse scale of 0.5.
        m_WorldMatrix = full;
        float uniformScale = 1.0f;
        const MatrixScale scale = ClassifyMatrixScale(full, uniformScale, 1e-5f);
        m_TransformType = static_cast<std::uint32_t>(scale) | (rootType & kOddNegativeScaleTransform);
        m_InverseScale = 1.0f / uniformScale;
    }
    // Saved before the flag below is added: the flag concerns how blended vertices are drawn,
    // while the choice of box calculation at the end depends on the root's own transform.
    const std::uint32_t stepTwoType = m_TransformType;
    // A weighted blend of several rotations is in general not a rotation, so even an unscaled root
    // can yield stretched normals.
    if (GetBonesPerVertex() != 1)
        m_TransformType |= kNonUniformScaleTransform;

    if (m_UpdateWhenOffscreen && hasSkin)
    {
        std::vector<Matrix4x4f> bones;
        CollectBoneMatrices(Matrix4x4f::kIdentity, bones);
        MinMaxAABB world;
        if (CalculateBoneBounds(bones, world) && !world.IsEmpty())
        {
            m_WorldAABB = world.ToAABB();
            // The world box comes first and is then brought into the root's unscaled space.
            // Returning here leaves m_AABB, its dirty flag and the blend shape deltas untouched.
            InverseTransformAABBByPositionRotation(m_WorldAABB, position, rotation, m_LocalAABB);
            return;
        }
    }

    // The stored box is computed once and then kept. If the bones give none, it falls back to a
    // default box and the flag stays set, so the next update tries again.
    if (m_DirtyAABB)
    {
        if (mesh != nullptr && mesh->GetBoneWeights().empty())
        {
            m_AABB = mesh->GetBounds();
            m_DirtyAABB = 0;
        }
        else
        {
            std::vector<Matrix4x4f> bones;
            // Uses the root's full inverse, scale included, because a scaled root's full matrix is
            // applied to this box further down.
            CollectBoneMatrices(root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f::kIdentity, bones);
            MinMaxAABB local;
            if (CalculateBoneBounds(bones, local) && !local.IsEmpty())
            {
                m_AABB = local.ToAABB();
                m_DirtyAABB = 0;
            }
            else
                m_AABB = AABB{};
        }
    }

    // Works on a copy, so that the deltas do not pile up in m_AABB from one update to the next. A
    // box of -1 to 1 with deltas -0.01 and 0.02 at weight 50 becomes -1.5 to 2.
    MinMaxAABB box{m_AABB.center - m_AABB.extent, m_AABB.center + m_AABB.extent};
    if (mesh != nullptr)
    {
        const std::vector<MeshBlendShape>& shapes = mesh->GetBlendShapes();
        // Both sizes are checked, as the weights may not have been resized yet after the mesh's
        // shapes changed.
        for (std::size_t index = 0; index < m_BlendShapeWeights.size() && index < shapes.size(); ++index)
        {
            box.min += shapes[index].aabbMinDelta * m_BlendShapeWeights[index];
            box.max += shapes[index].aabbMaxDelta * m_BlendShapeWeights[index];
        }
    }
    const AABB local = box.ToAABB();
    if (stepTwoType == kNoScaleTransform)
    {
        m_LocalAABB = local;
        TransformAABBByPositionRotation(local, position, rotation, m_WorldAABB);
    }
    else
    {
        TransformAABB(local, full, m_WorldAABB);
        Matrix4x4f inverse;
        inverse.SetTRInverse(position, rotation);
        // The inverse takes away position and rotation and leaves the scale: under a uniform scale
        // of 2 an extent of 1 becomes 2 in m_LocalAABB.
        TransformAABB(local, inverse * full, m_LocalAABB);
    }
}

// Writes the current pose into `target` as a plain mesh, relative to the renderer's own transform
// without its scale. The target must be another mesh, since it is overwritten while the source is
// still being read.
void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* source = m_CachedMesh;
    if (source == nullptr)
        return;
    if (&target == source)
    {
        LogError("SkinnedMeshRenderer.BakeMesh: the renderer's own mesh cannot take the baked pose.", GetInstanceID());
        return;
    }
    const PPtr<Transform> savedRoot = m_RootBone;
    // With no root bone set, GetRootBoneTransform falls back to the renderer's own transform,
    // which is the space the baked mesh needs. Each way out from here on must put the saved root
    // back.
    m_RootBone = {};
    SkinMeshInfo info{};
    if (!PrepareSkin(info, source->GetAvailableChannels(), kNoVertexBufferCreation))
    {
        m_RootBone = savedRoot;
        return;
    }
    // Skinned into a copy of stream 0, then written into the target channel by channel, so the target's own
    // layout (which loses the skin's streams) is never guessed.
    const auto count = static_cast<std::size_t>(info.vertexCount);
    std::vector<std::uint8_t> skinned(count * static_cast<std::size_t>(info.destinationStride) + 16);
    info.destination = skinned.data();
    SkinMeshCPU(info);
    // The matrices are done with, but the strides, offsets and flags in `info` are still read
    // below.
    FreeSkinMatrices(info);

    target.ReleaseDeviceResources();
    // Brings over the rest of the source, so it has to come before the skinned channels are
    // written on top.
    target.CopyTransformed(*source, Matrix4x4f::kIdentity);
    // The pose is now in the vertices; weights left on the target would let it be skinned a second
    // time.
    target.SetBoneWeights(nullptr, 0);
    std::vector<Vector3f> positions(count);
    // Left empty when the source has no normals in stream 0; the target then keeps what
    // CopyTransformed gave it. Tangents are handled the same way.
    std::vector<Vector3f> normals(info.hasNormals ? count : 0);
    std::vector<Vector4f> tangents(info.hasTangents ? count : 0);
    const VertexData& vertices = source->GetVertexData();
    const std::size_t positionOffset = vertices.GetChannel(kChannelPosition).offset;
    for (std::size_t vertex = 0; vertex < count; ++vertex)
    {
        const std::uint8_t* at = skinned.data() + vertex * static_cast<std::size_t>(info.destinationStride);
        // Copied as bytes because a vertex inside the raw buffer need not be aligned for a
        // Vector3f.
        std::memcpy(&positions[vertex], at + positionOffset, sizeof(Vector3f));
        if (info.hasNormals)
            std::memcpy(&normals[vertex], at + info.normalOffset, sizeof(Vector3f));
        if (info.hasTangents)
            std::memcpy(&tangents[vertex], at + info.tangentOffset, sizeof(Vector4f));
    }
    target.SetVertices(positions.data(), count);
    if (info.hasNormals)
        target.SetNormals(normals.data(), count);
    if (info.hasTangents)
        target.SetTangents(tangents.data(), count);

    const Transform* own = GetRenderingTransform();
    Matrix4x4f inverse = Matrix4x4f::kIdentity;
    if (own != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        own->GetPositionAndRotation(position, rotation);
        // The same unscaled inverse that the skin matrices used while the root was cleared, so the
        // box lies in the space of the baked vertices.
        inverse.SetTRInverse(position, rotation);
    }
    std::vector<Matrix4x4f> bones;
    CollectBoneMatrices(inverse, bones);
    MinMaxAABB bounds;
    // When the bones give no box, the bounds the target already has are left alone.
    if (CalculateBoneBounds(bones, bounds) && !bounds.IsEmpty())
        target.SetBounds(bounds.ToAABB());
    m_RootBone = savedRoot;
}
