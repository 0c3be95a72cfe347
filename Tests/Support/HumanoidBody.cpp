/*
 * Builds a skinned box figure on a humanoid skeleton and gives it a walk to play. Each skeleton
 * node becomes a transform, and each entry of a table of parts becomes a box bound to a single
 * node. The transforms are kept in node order, so a pose can be written onto them index by index.
 * One function of the phase supplies the walk's muscle values; the clip description samples it,
 * and the animator set-up copies the curves of that description into an animation clip and wraps a
 * controller around it.
 */
#include "Tests/Support/HumanoidBody.h"

#include "Animation/AnimationClip.h"
#include "Animation/Animator/AnimatorAssets.h"

#include "Animation/Strovan/HumanMath.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/SkinningKernels.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Object.h"

#include <array>
#include <cmath>

using namespace strovan;

namespace
{
// One box of the figure. MakeHumanoidBody multiplies the sizes by its height of 1.8, so the hips'
// half width of 0.075 becomes 0.135. The extent is read only when `toBone` is negative: the head's
// 0.13 puts the top of its box 0.234 above the joint.
struct Part
{
    int bone;
    // The box runs from the bone's joint to the joint of `toBone` (or the bone's own offset `extent` when -1).
    int toBone;
    float halfWidth;
    float halfDepth;
    Vector3f extent;
};

// Boxes in units of the body's height.
const Part kParts[] = {
    {kHips, kSpine, 0.075f, 0.06f, {}},
    {kSpine, kNeck, 0.09f, 0.06f, {}},
    {kNeck, kHead, 0.025f, 0.025f, {}},
    {kHead, -1, 0.055f, 0.06f, {0, 0.13f, 0.01f}},
    {kLeftUpperArm, kLeftLowerArm, 0.028f, 0.028f, {}},
    {kLeftLowerArm, kLeftHand, 0.022f, 0.022f, {}},
    {kLeftHand, -1, 0.02f, 0.01f, {-0.06f, 0, 0}},
    {kRightUpperArm, kRightLowerArm, 0.028f, 0.028f, {}},
    {kRightLowerArm, kRightHand, 0.022f, 0.022f, {}},
    {kRightHand, -1, 0.02f, 0.01f, {0.06f, 0, 0}},
    {kLeftUpperLeg, kLeftLowerLeg, 0.04f, 0.04f, {}},
    {kLeftLowerLeg, kLeftFoot, 0.03f, 0.03f, {}},
    {kLeftFoot, kLeftToes, 0.025f, 0.02f, {}},
    {kRightUpperLeg, kRightLowerLeg, 0.04f, 0.04f, {}},
    {kRightLowerLeg, kRightFoot, 0.03f, 0.03f, {}},
    {kRightFoot, kRightToes, 0.025f, 0.02f, {}},
};

Vector3f ToVector(float4 v)
{
    return {v.x, v.y, v.z};
}
float4 ToFloat4(const Vector3f& v)
{
    return {v.x, v.y, v.z, 0.0f};
}

// Appends a box around the segment a-b with the given half sizes across it, skinned to `bone`.
void AddBox(Vector3f a, Vector3f b, float halfWidth, float halfDepth, int bone, std::vector<Vector3f>& positions,
            std::vector<Vector3f>& normals, std::vector<BoneInfluence>& skin, std::vector<std::int32_t>& indices)
{
    // The two ends must differ, since the box takes its direction from their difference.
    const float4 along = Normalize3(ToFloat4(b - a));
    float4 side = Cross3(along, float4(0, 0, 1, 0));
    // The direction has length 1, so this length is the sine of its angle to the z axis. Near zero
    // the segment runs along z and gives no usable side, and the x axis is crossed instead.
    if (Length3(side) < 1e-3f)
        side = Cross3(along, float4(1, 0, 0, 0));
    side = Normalize3(side);
    const float4 depth = Normalize3(Cross3(side, along));
    const Vector3f u = ToVector(side * halfWidth);
    const Vector3f v = ToVector(depth * halfDepth);
    // Corners 0 to 3 go round the end at a, and 4 to 7 go round the end at b in the same order, so
    // corner i + 4 lies along the segment from corner i.
    const std::array<Vector3f, 8> corners = {a - u - v, a + u - v, a + u + v, a - u + v,
                                             b - u - v, b + u - v, b + u + v, b - u + v};
    // Six faces, each with its own four corners so the normals stay flat.
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    for (const auto& face : faces)
    {
        // Indices count from the start of the shared arrays, not of this box. A box adds 24
        // vertices, so the second box's first face has base 24 and the triangles 24, 25, 26 and
        // 24, 26, 27.
        const auto base = static_cast<std::int32_t>(positions.size());
        // The order of each face's corners makes this cross product point out of the box. For the
        // first face it is u cross v, which points from b towards a. Reversing a face would turn
        // both its normal and its winding.
        const Vector3f normal =
            NormalizeRobust(Cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]])).unit;
        for (const int corner : face)
        {
            positions.push_back(corners[corner]);
            normals.push_back(normal);
            BoneInfluence influence;
            // One influence at full weight makes the box follow its bone rigidly.
            influence.weight[0] = 1.0f;
            // This is a node index, not a human bone number: the caller has already mapped it, and
            // it selects both the bindpose and the renderer's bone.
            influence.boneIndex[0] = bone;
            skin.push_back(influence);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}
} // namespace

// Node 0 must be the root, and every parent must come before its children in `humanoid.nodes`,
// because a parent's transform and joint are looked up while the lists are still being filled.
HumanoidBody MakeHumanoidBody(const Humanoid& humanoid, const char* name, int materialID)
{
    HumanoidBody body;
    const SkeletonPose& rest = *humanoid.avatar->m_DefaultPose;
    for (std::size_t node = 0; node < humanoid.nodes.size(); ++node)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(node == 0 ? name : humanoid.nodes[node].name.c_str());
        Transform& transform = *gameObject.GetTransform();
        if (node == 0)
            body.root = &gameObject;
        else
        {
            // Keeping the local values leaves nothing to convert on reparenting; the rest offset
            // written next is relative to the parent as well.
            transform.SetParent(body.transforms[humanoid.nodes[node].parent], ReparentMode::KeepLocalValues);
            transform.SetLocalPosition(ToVector(rest.m_X[node].t));
        }
        body.transforms.push_back(&transform);
    }

    // Joint positions at rest in the character's space: every rest rotation is the identity.
    std::vector<Vector3f> joints(humanoid.nodes.size());
    // Node 0 stays at the origin, matching its transform, which was given no rest offset. A parent
    // at (0, 1, 0) and an offset of (0, 0.5, 0) put the child at (0, 1.5, 0).
    for (std::size_t node = 1; node < humanoid.nodes.size(); ++node)
        joints[node] = joints[humanoid.nodes[node].parent] + ToVector(rest.m_X[node].t);
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<BoneInfluence> skin;
    std::vector<std::int32_t> indices;
    const float height = 1.8f;
    for (const Part& part : kParts)
    {
        const int node = HumanoidNodeOf(humanoid, part.bone);
        const Vector3f from = joints[node];
        const Vector3f to =
            part.toBone >= 0 ? joints[HumanoidNodeOf(humanoid, part.toBone)] : from + part.extent * height;
        AddBox(from, to, part.halfWidth * height, part.halfDepth * height, node, positions, normals, skin, indices);
    }
    std::vector<Matrix4x4f> bindposes(humanoid.nodes.size());
    // Without rotations at rest, the inverse of a bone's rest matrix is just a translation by
    // minus its joint. At rest the two cancel, and the vertices stay where AddBox placed them.
    for (std::size_t node = 0; node < joints.size(); ++node)
        bindposes[node].SetTranslate(-joints[node]);

    Mesh& mesh = *CreateObject<Mesh>();
    mesh.ResetDefaults();
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetNormals(normals.data(), normals.size());
    mesh.SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
    mesh.SetBoneWeights(skin.data(), skin.size());
    mesh.SetBindposes(bindposes.data(), bindposes.size());
    // The mesh is told that it is loaded only after all its arrays are in place.
    mesh.OnLoaded(LoadMode::CreatedFromCode);
    body.mesh = &mesh;

    auto& renderer = *static_cast<SkinnedMeshRenderer*>(AddComponent(*body.root, ClassID::SkinnedMeshRenderer));
    renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(materialID, 0);
    renderer.SetUpdateWhenOffscreen(true);
    std::vector<PPtr<Transform>> bones;
    for (Transform* transform : body.transforms)
        bones.emplace_back(transform);
    // The bones are in node order, like the bindposes and the bone indices in the vertices. All
    // three must stay in step, or boxes will follow the wrong transforms.
    renderer.SetBones(bones);
    renderer.SetSharedMesh(&mesh);
    body.renderer = &renderer;
    return body;
}

// Node 0 is skipped, so the figure stays where its root object was put. The shorter of body and
// pose sets the limit, and transforms beyond it keep their values. Scale in the pose is not
// applied.
void PoseHumanoidBody(const HumanoidBody& body, const SkeletonPose& local)
{
    for (std::size_t node = 1; node < body.transforms.size() && node < local.m_Count; ++node)
    {
        const xform& x = local.m_X[node];
        body.transforms[node]->SetLocalPosition(ToVector(x.t));
        body.transforms[node]->SetLocalRotation(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
    }
}

// Writes only the muscles named here, so the caller passes an array of kBodyDoFCount values that
// is already zeroed. The phase counts cycles. At 0.25 the sine is 1: the upper legs get -0.35 on
// the left and 0.35 on the right, the left lower leg 0.25 + 0.05 = 0.3, and the right lower leg
// 0.05.
void HumanoidWalkMuscles(float phase, float* muscles)
{
    const float s = std::sin(phase * 6.2831853f);
    auto muscle = [&](int bone, int lane) -> float& { return muscles[kBoneMuscleIndex[bone][lane]]; };
    muscle(kLeftUpperLeg, 2) = -0.35f * s;
    muscle(kRightUpperLeg, 2) = 0.35f * s;
    // Clamping at zero makes the lower legs take turns: each one swings in its own half of the
    // cycle and rests at 0.05 in the other.
    muscle(kLeftLowerLeg, 2) = 0.25f * std::fmax(0.0f, s) + 0.05f;
    muscle(kRightLowerLeg, 2) = 0.25f * std::fmax(0.0f, -s) + 0.05f;
    muscle(kLeftUpperArm, 2) = 0.9f;
    muscle(kRightUpperArm, 2) = 0.9f;
    muscle(kLeftUpperArm, 1) = 0.6f * s;
    muscle(kRightUpperArm, 1) = 0.6f * s;
    muscle(kLeftLowerArm, 2) = 0.2f;
    muscle(kRightLowerArm, 2) = 0.2f;
}

build::ClipDesc HumanoidWalkClip(float stride, float height, build::ClipEncoding encoding)
{
    build::ClipDesc desc;
    desc.encoding = encoding;
    desc.loopBlend = true;
    desc.keepOriginalPositionY = true;
    // Nine keys are spaced 1/8 apart over one cycle of one second. The last, at phase 1, repeats
    // the muscle values of the first, so the loop closes without a jump.
    constexpr int kKeys = 9;
    AnimationCurve rootZ;
    AnimationCurve rootY;
    AnimationCurve muscleCurves[kBodyDoFCount];
    for (int key = 0; key < kKeys; ++key)
    {
        const float time = float(key) / float(kKeys - 1);
        // As the clip lasts one second, `stride` is both the distance covered and the slope. With
        // that slope at both sides of every key, the root moves at a constant speed.
        rootZ.AddKey({time, stride * time, stride, stride});
        rootY.AddKey({time, height, 0.0f, 0.0f});
        float muscles[kBodyDoFCount] = {};
        HumanoidWalkMuscles(time, muscles);
        // Flat slopes make the curve ease from key to key, so it meets the sine at the keys but
        // does not follow it exactly between them.
        for (int m = 0; m < kBodyDoFCount; ++m)
            muscleCurves[m].AddKey({time, muscles[m], 0.0f, 0.0f});
    }
    desc.curves.push_back({"", "RootT.y", rootY});
    desc.curves.push_back({"", "RootT.z", rootZ});
    // Muscles that the walk leaves alone get no curve. Key 0 alone would not tell: the upper legs
    // are at 0 there and reach their peak at key 2, which is phase 0.25.
    for (int m = 0; m < kBodyDoFCount; ++m)
        if (muscleCurves[m].GetKeys()[0].value != 0.0f || muscleCurves[m].GetKeys()[2].value != 0.0f)
            desc.curves.push_back({"", MuscleCurveName(m), muscleCurves[m]});
    return desc;
}

// Gives null when the avatar has no constant or when a clip or the controller cannot be built. The
// animator is added only after all of that has succeeded, so on failure the body has none.
Animator* AddWalkAnimator(const HumanoidBody& body, const Humanoid& humanoid, bool ikPass, float stride,
                          const build::LayerDesc* holdLayer)
{
    auto* avatar = CreateObject<Avatar>();
    avatar->ResetDefaults();
    HumanoidBlob blob = MakeHumanoidBlob();
    avatar->SetConstant(std::move(blob.constant), blob.names);

    auto* clip = CreateObject<AnimationClip>();
    clip->ResetDefaults();
    clip->SetName("Walk");
    clip->SetAnimationType(AnimationClip::kHumanType);
    clip->SetWrapMode(2);
    clip->SetSampleRate(30.0f);
    const auto animator = static_cast<std::int32_t>(ClassID::Animator);
    // Only the curves of the description are used; its encoding and loop settings do not reach
    // this clip. The height of 0 does not matter either, since that curve is skipped and replaced
    // below.
    for (const build::ClipCurveDesc& curve : HumanoidWalkClip(stride, 0.0f, build::ClipEncoding::Streamed).curves)
        if (curve.attribute != "RootT.y")
            clip->SetCurve("", animator, {}, curve.attribute, &curve.curve);
    // The body's height is that of the avatar's rest pose.
    AnimationCurve height;
    height.AddKey({0.0f, humanoid.human->m_RootX.t.y, 0.0f, 0.0f});
    height.AddKey({1.0f, humanoid.human->m_RootX.t.y, 0.0f, 0.0f});
    clip->SetCurve("", animator, {}, "RootT.y", &height);

    build::ControllerDesc desc;
    build::StateDesc walk;
    build::BlendNodeDesc leaf;
    // This is a position in `clips`: the walk is 0, and the hold clip, when there is one, is 1.
    leaf.clip = 0;
    walk.motions.push_back({leaf});
    build::StateMachineDesc machine;
    machine.states.push_back(walk);
    desc.stateMachines.push_back(machine);
    build::LayerDesc layer;
    layer.ikPass = ikPass;
    desc.layers.push_back(layer);
    std::vector<PPtr<AnimationClip>> clips{PPtr<AnimationClip>(clip)};
    // The optional second layer plays a clip of constant curves. It holds lane 2 of both upper
    // arms at kHeldArm, where the walk itself has 0.9.
    if (holdLayer != nullptr)
    {
        auto* hold = CreateObject<AnimationClip>();
        hold->ResetDefaults();
        hold->SetName("Hold");
        hold->SetAnimationType(AnimationClip::kHumanType);
        hold->SetWrapMode(2);
        hold->SetSampleRate(30.0f);
        hold->SetCurve("", animator, {}, "RootT.y", &height);
        AnimationCurve arm;
        arm.AddKey({0.0f, kHeldArm, 0.0f, 0.0f});
        arm.AddKey({1.0f, kHeldArm, 0.0f, 0.0f});
        for (const int bone : {kLeftUpperArm, kRightUpperArm})
            hold->SetCurve("", animator, {}, MuscleCurveName(kBoneMuscleIndex[bone][2]), &arm);
        // The hold clip has to be built before the controller is made from it.
        if (!hold->BuildMuscleClip(false))
            return nullptr;
        build::StateDesc held;
        build::BlendNodeDesc holdLeaf;
        holdLeaf.clip = 1;
        held.motions.push_back({holdLeaf});
        build::StateMachineDesc holdMachine;
        holdMachine.states.push_back(held);
        desc.stateMachines.push_back(holdMachine);
        // The caller's layer is copied and keeps its settings, except that it is pointed at the
        // state machine just added, which is number 1.
        build::LayerDesc second = *holdLayer;
        second.stateMachine = 1;
        desc.layers.push_back(second);
        clips.emplace_back(hold);
    }
    auto* controller = CreateObject<AnimatorController>();
    controller->ResetDefaults();
    // The order counts: the walk's muscle clip is built before the controller that uses it, and
    // the first failure skips the rest.
    if (avatar->GetConstant() == nullptr || !clip->BuildMuscleClip(false) || !controller->Build(desc, clips))
        return nullptr;

    auto& player = *static_cast<Animator*>(AddComponent(*body.root, ClassID::Animator));
    player.SetCullingMode(0);
    player.SetAvatar(PPtr<Avatar>(avatar));
    player.SetController(PPtr<AnimatorController>(controller));
    // The avatar and the controller are assigned before the animator is told that it is loaded.
    player.OnLoaded(LoadMode::CreatedFromCode);
    return &player;
}
