/*
 * Generates a complete humanoid from one table of bones, with no imported asset. MakeHumanoid
 * allocates the records, walks the table once to fill nodes, ids, axes, rest offsets and the human
 * bone lookup, then links them and computes the reference body from the rest pose. A table row, a
 * skeleton node, an axes entry and an entry of the node list share one index, and much of the code
 * relies on that. MakeHumanoidBlob wraps the result in its own block and adds a name lookup by
 * node id.
 */
#include "Animation/Animator/HumanoidMaker.h"

#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/Axes.h"
#include "Animation/Strovan/HumanMath.h"

#include <cmath>

namespace strovan
{
namespace
{
// One joint of the generated body. Offsets add up along the parents: for LeftToes, 0.53 - 0.03 -
// 0.24 - 0.24 - 0.02 = 0, which puts the toes on the ground. Arm bend axes are mirrored between
// the sides, +y for LeftLowerArm and -y for RightLowerArm, so both sides can share the same
// limits.
struct BoneRow
{
    const char* name;
    int bone;
    // A row index into kRows, not a human bone number.
    int parent;
    // Offset from the parent in units of the body's height.
    float x, y, z;
    // The axis the joint bends about (its swing z axis), in the rest frame.
    float bendX, bendY, bendZ;
    // Limits of the bend in radians.
    float bendMin, bendMax;
    float mass;
};

constexpr int kNone = -1;
// Parents are rows above; row 0 is the character root.
constexpr BoneRow kRows[] = {
    {"Root", kNone, -1, 0, 0, 0, 1, 0, 0, -1, 1, 0},
    {"Hips", kHips, 0, 0, 0.53f, 0, 1, 0, 0, -1, 1, 0.145f},
    {"Spine", kSpine, 1, 0, 0.06f, 0, 1, 0, 0, -0.7f, 0.7f, 0.1f},
    {"Chest", kChest, 2, 0, 0.14f, 0, 1, 0, 0, -0.5f, 0.5f, 0.14f},
    {"Neck", kNeck, 3, 0, 0.15f, 0, 1, 0, 0, -0.6f, 0.6f, 0.02f},
    {"Head", kHead, 4, 0, 0.05f, 0.01f, 1, 0, 0, -0.7f, 0.7f, 0.07f},
    {"LeftEye", kLeftEye, 5, -0.017f, 0.06f, 0.05f, 0, 1, 0, -0.4f, 0.4f, 0},
    {"RightEye", kRightEye, 5, 0.017f, 0.06f, 0.05f, 0, 1, 0, -0.4f, 0.4f, 0},
    {"LeftShoulder", kLeftShoulder, 3, -0.03f, 0.12f, 0, 0, 0, 1, -0.3f, 0.3f, 0.025f},
    {"LeftUpperArm", kLeftUpperArm, 8, -0.07f, 0, 0, 0, 0, 1, -1.6f, 1.6f, 0.025f},
    {"LeftLowerArm", kLeftLowerArm, 9, -0.16f, 0, 0, 0, 1, 0, -0.1f, 2.5f, 0.018f},
    {"LeftHand", kLeftHand, 10, -0.14f, 0, 0, 0, 1, 0, -1.0f, 1.0f, 0.006f},
    {"RightShoulder", kRightShoulder, 3, 0.03f, 0.12f, 0, 0, 0, -1, -0.3f, 0.3f, 0.025f},
    {"RightUpperArm", kRightUpperArm, 12, 0.07f, 0, 0, 0, 0, -1, -1.6f, 1.6f, 0.025f},
    {"RightLowerArm", kRightLowerArm, 13, 0.16f, 0, 0, 0, -1, 0, -0.1f, 2.5f, 0.018f},
    {"RightHand", kRightHand, 14, 0.14f, 0, 0, 0, -1, 0, -1.0f, 1.0f, 0.006f},
    {"LeftUpperLeg", kLeftUpperLeg, 1, -0.055f, -0.03f, 0, 1, 0, 0, -1.5f, 1.0f, 0.1f},
    {"LeftLowerLeg", kLeftLowerLeg, 16, 0, -0.24f, 0, 1, 0, 0, -0.1f, 2.4f, 0.05f},
    {"LeftFoot", kLeftFoot, 17, 0, -0.24f, 0, 1, 0, 0, -0.8f, 0.8f, 0.015f},
    {"LeftToes", kLeftToes, 18, 0, -0.02f, 0.07f, 1, 0, 0, -0.5f, 0.5f, 0.002f},
    {"RightUpperLeg", kRightUpperLeg, 1, 0.055f, -0.03f, 0, 1, 0, 0, -1.5f, 1.0f, 0.1f},
    {"RightLowerLeg", kRightLowerLeg, 20, 0, -0.24f, 0, 1, 0, 0, -0.1f, 2.4f, 0.05f},
    {"RightFoot", kRightFoot, 21, 0, -0.24f, 0, 1, 0, 0, -0.8f, 0.8f, 0.015f},
    {"RightToes", kRightToes, 22, 0, -0.02f, 0.07f, 1, 0, 0, -0.5f, 0.5f, 0.002f},
};
constexpr int kRowCount = sizeof(kRows) / sizeof(kRows[0]);

// The rotation whose matrix has the columns x, y and z (a right-handed orthonormal frame).
float4 FrameRotation(float4 x, float4 y, float4 z)
{
    const float trace = x.x + y.y + z.z;
    // The trace equals 4w² - 1, so here |w| is above one half and s, which is 4w, is a good
    // divisor. Otherwise the branches below divide by the largest of x, y and z, which is then at
    // least one half. A half turn about x has trace -1 and takes the next branch with s = 4,
    // giving (1, 0, 0, 0).
    if (trace > 0.0f)
    {
        const float s = 2.0f * std::sqrt(1.0f + trace);
        return Normalize4(float4((y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, 0.25f * s));
    }
    if (x.x >= y.y && x.x >= z.z)
    {
        const float s = 2.0f * std::sqrt(1.0f + x.x - y.y - z.z);
        return Normalize4(float4(0.25f * s, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s));
    }
    if (y.y >= z.z)
    {
        const float s = 2.0f * std::sqrt(1.0f + y.y - x.x - z.z);
        return Normalize4(float4((y.x + x.y) / s, 0.25f * s, (z.y + y.z) / s, (z.x - x.z) / s));
    }
    const float s = 2.0f * std::sqrt(1.0f + z.z - x.x - y.y);
    return Normalize4(float4((z.x + x.z) / s, (z.y + y.z) / s, 0.25f * s, (x.y - y.x) / s));
}

// The direction each bone points in at rest: towards its first child, or on along its own offset for an end.
float4 BoneDirection(int row)
{
    // An eye's axis points back out of the head, so its look axis (-x) looks forward.
    if (kRows[row].bone == kLeftEye || kRows[row].bone == kRightEye)
        return float4(0, 0, -1, 0);
    // Children stand below their parent, so the search can start at the next row, and table order
    // decides which child counts: Chest points to Neck, not to a shoulder. Head has only eyes as
    // children and so falls through to its own offset.
    for (int child = row + 1; child < kRowCount; ++child)
        if (kRows[child].parent == row && kRows[child].bone != kLeftEye && kRows[child].bone != kRightEye)
            return Normalize3(float4(kRows[child].x, kRows[child].y, kRows[child].z, 0));
    const float4 own = Normalize3(float4(kRows[row].x, kRows[row].y, kRows[row].z, 0));
    return Length3(own) > 0.0f ? own : float4(0, 1, 0, 0);
}

Axes MakeAxes(int row)
{
    const BoneRow& r = kRows[row];
    const float4 along = BoneDirection(row);
    float4 bend = Normalize3(float4(r.bendX, r.bendY, r.bendZ, 0));
    // Removes the part of the bend axis that lies along the bone, since FrameRotation needs
    // columns at right angles. The present rows already meet this; a new row may lean, but its
    // bend axis must not be parallel to the bone.
    bend = Normalize3(bend - along * Dot3(bend, along));
    // Bend cross along, in this order, makes the frame right-handed. For LeftLowerArm, along is -x
    // and bend is +y, so side is +z.
    const float4 side = Cross3(bend, along);
    Axes axes;
    // Rest rotations are the identity: the axes frame turns the bone's x axis onto the bone.
    axes.m_PreQ = FrameRotation(along, side, bend);
    axes.m_PostQ = axes.m_PreQ;
    // Only the z limits come from the table; the x and y limits are the same for every bone.
    axes.m_LimitMin = float4(-1.0f, -0.6f, r.bendMin, 0);
    axes.m_LimitMax = float4(1.0f, 0.6f, r.bendMax, 0);
    axes.m_Length = 0.0f;
    axes.m_Type = AxesType::SwingTwist;
    return axes;
}
} // namespace

std::int32_t HumanoidNodeOf(const Humanoid& humanoid, int bone)
{
    // A bone number out of range, a humanoid that failed to build and a bone without a table row
    // all give -1.
    return humanoid.human != nullptr && bone >= 0 && bone < kHumanBoneCount ? humanoid.human->m_HumanBoneIndex[bone]
                                                                            : -1;
}

Humanoid MakeHumanoid(memory::Allocator& allocator, float height)
{
    using memory::Construct;
    using memory::ConstructArray;
    Humanoid result;
    auto* skeleton = Construct<Skeleton>(allocator);
    auto* nodes = ConstructArray<SkeletonNode>(allocator, kRowCount);
    auto* ids = ConstructArray<std::uint32_t>(allocator, kRowCount);
    auto* axes = ConstructArray<Axes>(allocator, kRowCount, 16);
    auto* pose = Construct<SkeletonPose>(allocator);
    auto* transforms = ConstructArray<xform>(allocator, kRowCount, 16);
    auto* global = Construct<SkeletonPose>(allocator);
    auto* globalTransforms = ConstructArray<xform>(allocator, kRowCount, 16);
    auto* human = Construct<Human>(allocator, 16);
    auto* avatar = Construct<AvatarConstant>(allocator);
    auto* toAvatar = ConstructArray<std::int32_t>(allocator, kRowCount);
    // On failure the result has null pointers and an empty node list, so callers test avatar or
    // human before use.
    if (skeleton == nullptr || nodes == nullptr || ids == nullptr || axes == nullptr || pose == nullptr ||
        global == nullptr || transforms == nullptr || globalTransforms == nullptr || human == nullptr ||
        avatar == nullptr || toAvatar == nullptr)
        return result;

    // Cleared first because the loop below sets only bones that have a row; the others must read
    // as -1, not as node 0.
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
    {
        human->m_HumanBoneIndex[bone] = -1;
        human->m_HumanBoneMass[bone] = 0.0f;
    }
    for (int row = 0; row < kRowCount; ++row)
    {
        const BoneRow& r = kRows[row];
        nodes[row].m_ParentId = r.parent;
        nodes[row].m_AxesId = row;
        // Needs the parent's entry in result.nodes, which exists because parents come first and
        // each pass appends one node. Root gets the empty path, Hips "Hips" and Spine
        // "Hips/Spine"; leaving out the root's name keeps paths relative to the character.
        const std::string path =
            r.parent < 0 ? std::string()
                         : (r.parent == 0 ? std::string(r.name) : result.nodes[r.parent].path + "/" + r.name);
        ids[row] = build::PathId(path);
        axes[row] = MakeAxes(row);
        transforms[row] = xform{};
        // The height is applied here, once: at 1.8 the hips offset becomes 0.53 * 1.8 = 0.954.
        // That is why m_Scale can stay 1 below.
        transforms[row].t = float4(r.x, r.y, r.z, 0) * height;
        // Human and avatar share one skeleton, so the map from human node to avatar node is the
        // identity.
        toAvatar[row] = row;
        if (r.bone != kNone)
        {
            human->m_HumanBoneIndex[r.bone] = row;
            human->m_HumanBoneMass[r.bone] = r.mass;
        }
        result.nodes.push_back({r.name, path, ids[row], r.parent});
    }
    skeleton->m_Count = kRowCount;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(ids);
    skeleton->m_AxesCount = kRowCount;
    skeleton->m_AxesArray.Set(axes);
    pose->m_Count = kRowCount;
    pose->m_X.Set(transforms);

    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(pose);
    human->m_Scale = 1.0f;
    human->m_FeetSpacing = 0.0f;
    // The reference body is the rest pose's: its orientation is the identity, so the reference rotation is too.
    global->m_Count = kRowCount;
    global->m_X.Set(globalTransforms);
    // Bone offsets are relative to the parent, so they are first resolved to character space for
    // ComputeBodyRoot. Both calls read records filled above and must stay after them. The global
    // pose serves only this step and is not linked into the avatar.
    PoseLocalToGlobal(*skeleton, *pose, *global);
    human->m_RootX = ComputeBodyRoot(*human, *global);

    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_DefaultPose.Set(pose);
    avatar->m_Human.Set(human);
    avatar->m_HumanSkeletonIndexCount = kRowCount;
    avatar->m_HumanSkeletonIndexArray.Set(toAvatar);
    avatar->m_RootMotionBoneIndex = -1;
    result.avatar = avatar;
    result.human = human;
    return result;
}
} // namespace strovan

namespace strovan
{
HumanoidBlob MakeHumanoidBlob(float height)
{
    HumanoidBlob result;
    std::vector<HumanoidNode> nodes;
    result.constant = build::ConstantBlob::Make<AvatarConstant>([&](memory::Allocator& allocator) {
        Humanoid humanoid = MakeHumanoid(allocator, height);
        // Copied out by reference capture, because the callback returns only the avatar pointer
        // and its local humanoid ends with it. If building fails the list is empty, and so is the
        // name map.
        nodes = humanoid.nodes;
        return humanoid.avatar;
    });
    for (const HumanoidNode& node : nodes)
        result.names[node.id] = node.name;
    return result;
}
} // namespace strovan
