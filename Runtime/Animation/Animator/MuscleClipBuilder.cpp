// The runtime record of a clip, made from the clip's own keyed curves for the Animator.
#include "Animation/AnimationClip.h"
#include "Animation/Animator/HumanClipBuilder.h"
#include "Animation/Animator/RuntimeBuilder.h"
#include "Animation/Memory/InPlaceAllocator.h"
#include "Objects/ClassID.h"

#include <array>

namespace
{
// Takes one component out of vector or quaternion keys: the lane function picks it from the value
// and from both slopes, so the float curve keeps the source's key times and tangents.
template <class Key, class Lane>
AnimationCurve LaneCurve(std::span<const Key> keys, Lane lane)
{
    AnimationCurve curve;
    for (const Key& key : keys)
        curve.AddKey({key.time, lane(key.value), lane(key.inSlope), lane(key.outSlope)});
    return curve;
}

// Appends three float curves per source curve in x, y, z order, so the names must come in that
// order too.
void AddVectorCurves(std::vector<strovan::build::ClipCurveDesc>& out, const std::vector<Vector3Curve>& curves,
                     const char* const names[3])
{
    for (const Vector3Curve& curve : curves)
    {
        const auto keys = curve.curve.GetKeys();
        out.push_back({curve.path, names[0], LaneCurve(keys, [](const Vector3f& v) { return v.x; })});
        out.push_back({curve.path, names[1], LaneCurve(keys, [](const Vector3f& v) { return v.y; })});
        out.push_back({curve.path, names[2], LaneCurve(keys, [](const Vector3f& v) { return v.z; })});
    }
}
} // namespace

// Describes the clip as float curves, builds it once to measure and once more into a block of that
// size. If the measuring pass fails, the old record stays in place; past that point it is gone.
bool AnimationClip::BuildMuscleClip(bool dense)
{
    using namespace strovan::build;
    ClipDesc desc;
    desc.encoding = dense ? ClipEncoding::Dense : ClipEncoding::Streamed;
    desc.sampleRate = m_SampleRate;
    const auto [start, stop] = GetRange();
    desc.startTime = start;
    desc.stopTime = stop;
    desc.loopBlend = m_WrapMode == 2;
    static const char* const kPosition[3] = {"PositionX", "PositionY", "PositionZ"};
    static const char* const kScale[3] = {"ScaleX", "ScaleY", "ScaleZ"};
    // A curve's position in desc.curves becomes its index in the runtime record, so the order of
    // these steps fixes the indices: positions, rotations, scales, then floats.
    AddVectorCurves(desc.curves, m_PositionCurves, kPosition);
    for (const QuaternionCurve& curve : m_RotationCurves)
    {
        const auto keys = curve.curve.GetKeys();
        desc.curves.push_back({curve.path, "QuaternionX", LaneCurve(keys, [](const Quaternionf& q) { return q.x; })});
        desc.curves.push_back({curve.path, "QuaternionY", LaneCurve(keys, [](const Quaternionf& q) { return q.y; })});
        desc.curves.push_back({curve.path, "QuaternionZ", LaneCurve(keys, [](const Quaternionf& q) { return q.z; })});
        desc.curves.push_back({curve.path, "QuaternionW", LaneCurve(keys, [](const Quaternionf& q) { return q.w; })});
    }
    AddVectorCurves(desc.curves, m_ScaleCurves, kScale);
    for (const FloatCurve& curve : m_FloatCurves)
    {
        if (curve.path.empty() && curve.classID == static_cast<std::int32_t>(ClassID::Animator))
            desc.curves.push_back({"", curve.attribute, curve.curve});
    }
    // A human clip's named curves carry its body, goals and muscles.
    const bool human = IsHumanClip();
    if (human)
    {
        // Slots go in before the build, since BuildClipMuscleConstant reads them from the
        // description to fill the record's index table.
        strovan::AssignHumanCurveSlots(desc);
        // A humanoid's body keeps its animated height above the character's root.
        desc.keepOriginalPositionY = true;
    }
    // Both passes run this on the same description, so the second needs as much room as the first
    // one measured.
    auto build = [&](strovan::memory::Allocator& allocator) {
        strovan::ClipMuscleConstant* constant = BuildClipMuscleConstant(allocator, desc);
        if (constant != nullptr && human)
            strovan::FinishHumanClip(*constant, desc);
        return constant;
    };
    // A first pass learns the size, so the record takes one block of the clip's allocator.
    auto measured = ConstantBlob::Make<strovan::ClipMuscleConstant>(build);
    if (measured.Get<strovan::ClipMuscleConstant>() == nullptr)
        return false;
    // Cleared before its memory goes, so a failed allocation below leaves null here and not a
    // dangling address.
    m_MuscleClip = nullptr;
    m_ClipAllocator.Release();
    const auto size = static_cast<std::uint32_t>(measured.GetSize());
    // The alignment of 16 matches the block that Make measures in, so padding between records
    // falls the same way in both passes.
    void* block = m_ClipAllocator.Allocate(size, 16);
    if (block == nullptr)
        return false;
    strovan::memory::InPlaceAllocator inPlace(block, size);
    m_MuscleClip = build(inPlace);
    m_MuscleClipSize = m_MuscleClip != nullptr ? size : 0;
    NotifyChanged();
    return m_MuscleClip != nullptr;
}
