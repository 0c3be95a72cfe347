// Binding an Animator: its avatar's skeleton to the transforms below it, the runtime records, the controller's clips
// to the skeleton's channels, and the release of all of it.
#include "Animation/Animator/Animator.h"

#include "Animation/Animator/AnimatorMemoryBlob.h"
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/HumanClip.h"
#include "Animation/Strovan/HumanPoseOps.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace strovan;

namespace
{
// Walks the tree depth first and tests each child before that child's own subtree, but not the
// given root itself. The first match wins when names repeat: with children A and Hand, where A has
// its own child Hand, the Hand below A is returned, because A's subtree is finished before the
// second child is looked at.
Transform* FindByName(Transform& root, const std::string& name)
{
    for (std::size_t i = 0; i < root.GetChildCount(); ++i)
    {
        Transform* child = root.GetChild(i);
        if (child == nullptr)
            continue;
        GameObject* owner = child->GetGameObject();
        if (owner != nullptr && name == owner->GetName())
            return child;
        if (Transform* found = FindByName(*child, name))
            return found;
    }
    return nullptr;
}

// The channel a transform curve drives: 0-2 translation, 4-7 rotation, 8-10 scale; -1 for other curves.
std::int32_t ChannelOf(std::uint32_t typeId)
{
    // Channels count in steps of four per group, so 3 is left out because translation has just
    // three components. The fourth entry, k = 3, therefore gives channel 4, the first rotation
    // component.
    constexpr std::int32_t kChannels[10] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (int k = 0; k < 10; ++k)
    {
        // The lookup steps through ten consecutive name constants from kPositionXName, which have
        // to stay in the same order as the table. Reordering them would send curves to the wrong
        // channels.
        if (typeId == GetValueId(kPositionXName + k))
            return kChannels[k];
    }
    return -1;
}
} // namespace

// Fills two parallel arrays: slot k of one holds a transform's instance ID and slot k of the other
// the skeleton node it stands for. The caller has to set m_AvatarConstant first, since the
// skeleton is read from it. WritePoseJob later walks both arrays together.
bool Animator::BindSkeleton()
{
    m_BoundTransforms.clear();
    m_BoundSkeletonIndices.clear();
    const Avatar* avatar = m_Avatar.Get();
    if (m_AvatarConstant == nullptr || avatar == nullptr)
    {
        LogError("Avatar binding is not valid", GetInstanceID());
        return false;
    }
    Transform* root = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    if (root == nullptr)
        return false;
    // The Animator's own transform takes slot 0 and node 0 without any name check. WritePoseJob
    // starts at slot 1, so this entry gets its position from root motion and not from the pose.
    m_BoundTransforms.push_back(root->GetInstanceID());
    m_BoundSkeletonIndices.push_back(0);
    const Skeleton& skeleton = *m_AvatarConstant->m_AvatarSkeleton;
    for (std::uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const std::string& name = avatar->GetNodeName(skeleton.m_ID[i]);
        // A node without a name fails the whole binding and leaves both arrays empty. A name that
        // merely has no transform below the root costs that one node and the binding goes on.
        if (name.empty())
        {
            LogError("Binding Skeleton to Avatar failed", GetInstanceID());
            m_BoundTransforms.clear();
            m_BoundSkeletonIndices.clear();
            return false;
        }
        if (Transform* found = FindByName(*root, name))
        {
            // Both arrays grow together or not at all, which keeps their slots paired. With four
            // nodes and no transform for node 2, the indices become 0, 1, 3, so a slot number must
            // not be taken for a node number.
            m_BoundTransforms.push_back(found->GetInstanceID());
            m_BoundSkeletonIndices.push_back(static_cast<std::int32_t>(i));
        }
        else
            LogInfo(Format("[strovan]: BindSkeleton: cannot find Transform '%s'", name.c_str()), GetInstanceID());
    }
    return true;
}

// Builds the runtime in dependent steps: skeleton binding, avatar records, controller records with
// their clips, then the copy of the memory graph into a single block. Without a usable avatar or
// skeleton it returns early with nothing built, and without a controller it still builds the
// avatar records.
void Animator::CreateRuntime()
{
    // Starting from a released state allows a second call on an Animator that is already bound;
    // the old records would otherwise lose their last pointers below.
    ReleaseRuntime();
    Avatar* avatar = m_Avatar.Get();
    if (avatar == nullptr || avatar->GetConstant() == nullptr)
        return;
    // Set before BindSkeleton, which reads the skeleton through it, and put back to null when the
    // binding fails.
    m_AvatarConstant = avatar->GetConstant();
    if (!BindSkeleton())
    {
        m_AvatarConstant = nullptr;
        return;
    }
    // Registration waits until the skeleton is bound, so a failed binding leaves no user entry
    // behind. ReleaseRuntime clears the entry again.
    avatar->GetUsers().AddUser(m_AvatarUser);
    m_AvatarMemory = NewAvatarMemory(*m_AvatarConstant, m_RecordAllocator);
    m_AvatarInput = NewAvatarInput(*m_AvatarConstant, m_RecordAllocator);
    m_AvatarWorkspace = NewAvatarWorkspace(*m_AvatarConstant, m_RecordAllocator);
    m_AvatarOutput = NewAvatarOutput(*m_AvatarConstant, m_RecordAllocator);

    AnimatorController* controller = m_Controller.Get();
    if (controller != nullptr && controller->GetConstant() != nullptr)
    {
        // This loop just warns about clips that have no curves. They stay in the list, because
        // BindClips matches clips to layer slots by their position in it.
        for (const PPtr<AnimationClip>& reference : controller->GetBoundClips())
        {
            const AnimationClip* clip = reference.Get();
            const ClipMuscleConstant* constant = clip != nullptr ? clip->GetMuscleClip() : nullptr;
            const Clip* data = constant != nullptr ? constant->m_Clip.Get() : nullptr;
            if (clip != nullptr && (data == nullptr || ClipCurveCount(*data) == 0))
                LogAnimatorWarning(Format("Animatorcontroller failed to load AnimationClip %s", clip->GetName()));
        }
        controller->GetUsers().AddUser(m_ControllerUser);
        m_ControllerConstant = controller->GetConstant();
        // The controller workspace has to exist before CreateControllerMemory runs, because
        // BindClips stores each clip's output in it.
        m_AvatarWorkspace->m_ControllerWorkspace =
            NewControllerWorkspace(*m_ControllerConstant, *m_AvatarConstant, m_RecordAllocator);
        CreateControllerMemory();
    }
    // The memory graph moves into one block that can be copied as it is.
    AvatarMemory* first = m_AvatarMemory;
    // ReplaceMemoryBlob changes m_AvatarMemory, so the old graph is remembered in `first` and can
    // still be freed after the copy has been made.
    ReplaceMemoryBlob(first);
    if (m_AvatarMemory != first)
        FreeAvatarMemory(first, m_RecordAllocator);
    if (m_ControllerMemory != nullptr)
    {
        // Only the blob's copy is evaluated, masks included; the first one goes.
        for (std::uint32_t i = 0;
             i < m_ControllerMemory->m_HumanLayerCount && !m_ControllerMemory->m_LayerSkeletonMask.IsNull(); ++i)
            FreeSkeletonMask(m_ControllerMemory->m_LayerSkeletonMask[i].Get(), m_RecordAllocator);
        FreeControllerMemory(m_ControllerMemory, m_RecordAllocator);
        // From here the controller's state is reached through the avatar memory's own pointer, and
        // m_ControllerMemory stays null until CreateControllerMemory runs again.
        m_ControllerMemory = nullptr;
    }
    SyncAvatarXWithTransform();
    UpdateCulling();
}

// Replaces the clip tables and the controller memory, builds a skeleton mask for each layer that
// needs one, and then binds the clips. It needs the avatar constant, the controller constant, the
// avatar memory and the controller workspace in place.
void Animator::CreateControllerMemory()
{
    // Both releases come before the new allocations because they find the old outputs, workspaces
    // and masks through the old tables and the old controller memory. Once those pointers are
    // overwritten, nothing leads to the records any more.
    ReleaseClipBindings();
    ReleaseLayerMasks();
    m_ClipEntries = NewClipEntryTable(*m_ControllerConstant, m_RecordAllocator);
    m_ClipWorkspaces = NewClipWorkspaceTable(*m_ControllerConstant, m_RecordAllocator);
    FreeControllerMemory(m_ControllerMemory, m_RecordAllocator);
    m_ControllerMemory = NewControllerMemory(*m_ControllerConstant, *m_AvatarConstant, m_RecordAllocator);
    const Skeleton& skeleton = *m_AvatarConstant->m_AvatarSkeleton;
    for (std::uint32_t i = 0; i < m_ControllerConstant->m_LayerCount; ++i)
    {
        const BodyMask* body = GetLayer(*m_ControllerConstant, i).m_BodyMask.Get();
        if (body == nullptr)
            continue;
        std::vector<SkeletonMaskElement> pairs;
        bool whole = true;
        for (std::uint32_t e = 0; e < body->m_Count; ++e)
        {
            const BodyMaskElement& element = body->m_Data[e];
            std::int32_t node = -1;
            // Node 0 is accepted just for the first element with ID 0. Other elements need a
            // search result above 0, so no later element can land on the root, and an ID the
            // skeleton does not know is skipped.
            if (e == 0 && element.m_ID == 0)
                node = 0;
            else if (const std::int32_t found = FindSkeletonNode(skeleton, element.m_ID); found > 0)
                node = found;
            if (node < 0)
                continue;
            pairs.push_back({static_cast<std::uint32_t>(node), element.m_Weight});
            whole = whole && element.m_Weight >= 1.0f;
        }
        // A mask that covers the full skeleton at full weight changes nothing, so it is dropped
        // and the layer's pointer stays unset. With 50 nodes, 50 pairs of weight 1 are cleared,
        // while 49 pairs, or 50 with one weight of 0.5, are kept.
        if (pairs.size() == skeleton.m_Count && whole)
            pairs.clear();
        if (!pairs.empty() && !m_ControllerMemory->m_LayerSkeletonMask.IsNull())
            m_ControllerMemory->m_LayerSkeletonMask[i].Set(
                NewSkeletonMask(static_cast<std::uint32_t>(pairs.size()), pairs.data(), m_RecordAllocator));
    }
    // The blob writer starts at the avatar memory and follows its pointers. Without this link the
    // controller's state would be absent from the block.
    m_AvatarMemory->m_ControllerMemory.Set(m_ControllerMemory);
    BindClips();
}

// Gives each clip its entry, output, workspace and curve bindings. The controller's clip list is
// flat while the tables are per layer, so `next` runs on across layers: with 2 clips in layer 0
// and 3 in layer 1, layer 1 takes references 2 to 4.
void Animator::BindClips()
{
    AnimatorController* controller = m_Controller.Get();
    controller->RegisterWithClips();
    const bool hasHuman = HasHuman();
    const std::vector<PPtr<AnimationClip>>& references = controller->GetBoundClips();
    std::size_t next = 0;
    ControllerWorkspace& controllerWorkspace = *m_AvatarWorkspace->m_ControllerWorkspace;
    // The avatar nodes that carry a bone of the human skeleton; a generic clip may animate the others freely.
    const Skeleton& avatarSkeleton = *m_AvatarConstant->m_AvatarSkeleton;
    std::vector<bool> humanNode;
    if (hasHuman)
    {
        humanNode.assign(avatarSkeleton.m_Count, false);
        // The smaller of the two counts bounds the loop, so the index array is not read past its
        // end when it and the human skeleton differ in length. Bones without an avatar node carry
        // a negative index and are passed over below.
        const std::uint32_t count =
            std::min(m_AvatarConstant->m_HumanSkeletonIndexCount, m_AvatarConstant->m_Human->m_Skeleton->m_Count);
        for (std::uint32_t h = 0; h < count; ++h)
        {
            const std::int32_t node = m_AvatarConstant->m_HumanSkeletonIndexArray[h];
            if (node >= 0 && static_cast<std::uint32_t>(node) < avatarSkeleton.m_Count)
                humanNode[static_cast<std::size_t>(node)] = true;
        }
    }
    for (std::uint32_t i = 0; i < m_ControllerConstant->m_LayerCount && next < references.size(); ++i)
    {
        const LayerConstant& layer = GetLayer(*m_ControllerConstant, i);
        const bool additive = layer.m_LayerBlendingMode == kAdditiveLayer;
        const std::uint32_t count = m_ClipEntries->m_Counts[i];
        bool genericOnHuman = false;
        for (std::uint32_t c = 0; c < count && next < references.size(); ++c, ++next)
        {
            AnimationClip* clip = references[next].Get();
            const ClipMuscleConstant* constant = clip != nullptr ? clip->GetMuscleClip() : nullptr;
            if (constant == nullptr)
            {
                // A missing clip still uses up its slot. The loop header advances `next` on this
                // path too, so the clips behind it keep their places.
                m_ClipEntries->m_Layers[i][c] = {};
                continue;
            }
            m_ClipEntries->m_Layers[i][c] = {constant, clip->GetMuscleClipSize()};
            ClipOutput* output = NewClipOutput(*constant, m_RecordAllocator);
            controllerWorkspace.m_ClipOutputs[i][c] = output;
            // The skeleton is passed for additive layers alone, since those are the ones that need
            // a stored reference pose to measure the clip against.
            ClipWorkspace* workspace =
                NewClipWorkspace(*constant, additive && hasHuman,
                                 additive ? m_AvatarConstant->m_AvatarSkeleton.Get() : nullptr, m_RecordAllocator);
            m_ClipWorkspaces->m_Layers[i][c] = workspace;
            const Clip* data = constant->m_Clip.Get();
            const ValueArrayConstant* binding = data != nullptr ? data->m_Binding.Get() : nullptr;
            if (binding != nullptr && workspace->m_Memory != nullptr)
            {
                for (std::uint32_t j = 0; j < workspace->m_Memory->m_BindingCount && j < binding->m_Count; ++j)
                {
                    const ValueConstant& entry = binding->m_ValueArray[j];
                    const std::int32_t channel = ChannelOf(entry.m_TypeID);
                    if (channel < 0)
                        continue;
                    // Curve ID 0 stands for the root and maps straight to node 0. A curve whose ID
                    // is not in the skeleton is skipped and its binding keeps the value it was
                    // created with.
                    const std::int32_t node = entry.m_ID == 0 ? 0 : FindSkeletonNode(avatarSkeleton, entry.m_ID);
                    if (node < 0)
                        continue;
                    // Curve j now leads straight to a node and channel, with no name lookup during
                    // evaluation. The first rotation component of node 7 is stored as {7, 4}.
                    workspace->m_Memory->m_Bindings[j] = {node, channel};
                    // The flag leads to a warning below and does not undo the binding just stored.
                    if (hasHuman && !clip->IsHumanClip() && humanNode[static_cast<std::size_t>(node)])
                        genericOnHuman = true;
                }
                for (std::uint32_t a = 0; a < constant->m_AdditionalCurveIndexCount; ++a)
                {
                    const ValueConstant& curve =
                        binding->m_ValueArray[static_cast<std::uint32_t>(constant->m_AdditionalCurveIndexArray[a])];
                    // A curve marks a controller value as additional if both ID and type agree; a
                    // matching ID with another type is ignored. The marks go into the record
                    // graph, so this has to happen before CreateRuntime copies that graph into the
                    // block.
                    const std::int32_t found = FindValueIndex(m_ControllerConstant->m_Values.Get(), curve.m_ID);
                    if (found >= 0 &&
                        m_ControllerConstant->m_Values->m_ValueArray[static_cast<std::uint32_t>(found)].m_Type ==
                            curve.m_Type)
                        m_ControllerMemory->m_IsAdditionalArray[static_cast<std::uint32_t>(found)] = true;
                }
            }
            if (additive && output != nullptr && workspace->m_SkeletonPose != nullptr)
            {
                // The clip's pose at its start is its reference pose.
                ClipInput input;
                if (hasHuman)
                    EvaluateHumanClip(*constant, input, *output, *workspace);
                else
                {
                    EvaluateGenericClipMotion(*constant, input, *output, *workspace);
                    EvaluateClipValues(*constant, input, *output, *workspace);
                }
                // This reads the bindings filled in above, so it cannot move ahead of the curve
                // loop. It also uses the Animator's shared scratch poses and node masks, so clips
                // have to be prepared one after another.
                WriteClipToSkeletonPose(*m_AvatarConstant, *workspace->m_SkeletonPose,
                                        *m_AvatarWorkspace->m_ScratchPose, m_AvatarWorkspace->m_NodeMasks,
                                        m_AvatarWorkspace->m_BodySkeletonPose[1],
                                        m_AvatarWorkspace->m_BodySkeletonPose[2], *m_AvatarConstant->m_DefaultPose,
                                        *constant, *output, workspace->m_Memory->m_Bindings);
                if (hasHuman && workspace->m_HumanPose != nullptr)
                    HumanPoseCopy(*workspace->m_HumanPose, output->pose);
            }
            if (genericOnHuman)
                LogAnimatorWarning(Format("Human Animator [%s], has a generic AnimationClip [%s],  with animation on "
                                          "human transforms, animation on those transforms will be discarded",
                                          GetGameObject()->GetName(), clip->GetName()));
            else if (!hasHuman && clip->IsHumanClip())
                LogAnimatorWarning(Format("Generic Animator [%s] has a human AnimationClip [%s] that cannot be "
                                          "applied on non-human Animator",
                                          GetGameObject()->GetName(), clip->GetName()));
            // The flag belongs to a single clip; without the reset, one generic clip would cause
            // the same warning for those after it.
            genericOnHuman = false;
        }
    }
}

// Outputs are stored in the controller workspace and workspaces in their own table, but both use
// the same layer and clip indices. This has to run while both owners still exist. The tables end
// up null, so a second call skips the loop.
void Animator::ReleaseClipBindings()
{
    if (m_ClipWorkspaces != nullptr && m_AvatarWorkspace != nullptr)
    {
        ControllerWorkspace* controllerWorkspace = m_AvatarWorkspace->m_ControllerWorkspace;
        for (std::uint32_t i = 0; i < m_ClipWorkspaces->m_LayerCount; ++i)
        {
            for (std::uint32_t c = 0; c < m_ClipWorkspaces->m_Counts[i]; ++c)
            {
                if (controllerWorkspace != nullptr)
                {
                    FreeClipOutput(controllerWorkspace->m_ClipOutputs[i][c], m_RecordAllocator);
                    // The controller workspace can outlive this call when CreateControllerMemory
                    // binds again. BindClips leaves the slot of a missing clip untouched, so an
                    // old pointer would stay there and dangle.
                    controllerWorkspace->m_ClipOutputs[i][c] = nullptr;
                }
                FreeClipWorkspace(m_ClipWorkspaces->m_Layers[i][c], m_RecordAllocator);
            }
        }
    }
    FreeClipEntryTable(m_ClipEntries, m_RecordAllocator);
    FreeClipWorkspaceTable(m_ClipWorkspaces, m_RecordAllocator);
    m_ClipEntries = nullptr;
    m_ClipWorkspaces = nullptr;
}

// Clears the masks in both possible places, the separately allocated controller memory and the one
// inside the block. Masks in the first were allocated one by one and are freed; those in the
// second are just unlinked.
void Animator::ReleaseLayerMasks()
{
    for (ControllerMemory* memory : {m_ControllerMemory, GetControllerMemory()})
    {
        if (memory == nullptr || memory->m_LayerSkeletonMask.IsNull())
            continue;
        for (std::uint32_t i = 0; i < memory->m_HumanLayerCount; ++i)
        {
            // The blob holds copies of the masks, which go with the blob.
            SkeletonMask* mask = memory->m_LayerSkeletonMask[i].Get();
            if (memory == m_ControllerMemory)
                FreeSkeletonMask(mask, m_RecordAllocator);
            memory->m_LayerSkeletonMask[i].Set(nullptr);
        }
    }
}

// Tears everything down from the leaves up: clip records and masks first, while the tables and
// memories that lead to them exist, then the owners. It copes with a runtime that was built partly
// or not at all, which is why CreateRuntime can begin with it.
void Animator::ReleaseRuntime()
{
    ReleaseClipBindings();
    ReleaseLayerMasks();
    // The block comes from m_Allocator, while the other records here come from m_RecordAllocator,
    // so each has to go back to its own.
    if (m_AvatarMemory != nullptr)
        m_Allocator.Deallocate(m_AvatarMemory);
    m_AvatarMemory = nullptr;
    m_AvatarMemorySize = 0;
    FreeControllerMemory(m_ControllerMemory, m_RecordAllocator);
    m_ControllerMemory = nullptr;
    FreeAvatarInput(m_AvatarInput, m_RecordAllocator);
    FreeAvatarOutput(m_AvatarOutput, m_RecordAllocator);
    // The controller workspace is reached through the avatar workspace and therefore has to be
    // freed before it.
    if (m_AvatarWorkspace != nullptr)
        FreeControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_RecordAllocator);
    FreeAvatarWorkspace(m_AvatarWorkspace, m_RecordAllocator);
    StopWatchingRenderers();
    m_AvatarConstant = nullptr;
    m_ControllerConstant = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarWorkspace = nullptr;
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
    // The record allocator is released last, because the frees above still hand their memory back
    // to it.
    m_RecordAllocator.Release();
}
