/*
 * Keeps the curves and events of an animation clip, moves them to and from storage, and lets
 * callers edit them. Rotation, position, scale and float curves have separate lists, and events
 * are kept sorted by time. Loading and most edits end in NotifyChanged, which tells the users of
 * the clip, drops the cached time range and passes the attached states to one callback shared by
 * all clips. GetRange computes the range again when it is next asked for.
 */
#include "Animation/AnimationClip.h"

#include "Animation/StoredMuscleClip.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
void IgnoreClipChange(AnimationClip*, std::vector<AnimationState*>&) {}

// Never null: it starts as a function that does nothing, and SetClipChangedCallback puts that back
// when given null, so callers need no check.
AnimationClip::ClipChangedCallback s_ClipChanged = IgnoreClipChange;

// Both tables are indexed by TransformCurveKind, so their order must match its values 0 to 2.
// None, at 3, lies outside them.
constexpr std::string_view kTransformProperties[] = {"m_LocalRotation", "m_LocalPosition", "m_LocalScale"};
constexpr std::string_view kScriptProperties[] = {"localRotation", "localPosition", "localScale"};

enum class TransformCurveKind
{
    Rotation = 0,
    Position = 1,
    Scale = 2,
    None = 3,
};

// Compares only the beginning, so "m_LocalRotation.x" and "localRotation" both give Rotation.
// Whether the ending names a real component is left to SetCurve.
TransformCurveKind GetTransformCurveKind(std::string_view property)
{
    for (int kind = 0; kind < 3; ++kind)
    {
        if (property.starts_with(kTransformProperties[kind]) || property.starts_with(kScriptProperties[kind]))
            return static_cast<TransformCurveKind>(kind);
    }
    return TransformCurveKind::None;
}

// Tells "m_LocalScale" from "m_LocalScale.x". The kind must not be None, as it indexes the name
// tables.
bool IsWholeProperty(std::string_view property, TransformCurveKind kind)
{
    const auto index = static_cast<int>(kind);
    return property == kTransformProperties[index] || property == kScriptProperties[index];
}

int GetComponentIndex(char last)
{
    switch (last)
    {
    case 'x':
        return 0;
    case 'y':
        return 1;
    case 'z':
        return 2;
    case 'w':
        return 3;
    default:
        return -1;
    }
}

// Applies the test to a float itself, or to each component of a vector or quaternion. The number
// of components comes from the size, so the type must consist of floats alone: 16 bytes make 4.
template <class T>
bool AllOf(const T& value, bool (*test)(float))
{
    if constexpr (std::is_same_v<T, float>)
        return test(value);
    else
    {
        for (int i = 0; i < static_cast<int>(sizeof(T) / sizeof(float)); ++i)
            if (!test(value[i]))
                return false;
        return true;
    }
}

bool IsFiniteValue(float value)
{
    return std::isfinite(value);
}

bool IsNumber(float value)
{
    return !std::isnan(value);
}

// Slopes may be infinite (a step), but times and values must be finite, or the pose would not be.
template <class Curve>
bool HasFiniteKeys(const Curve& curve)
{
    return std::ranges::all_of(curve.GetKeys(), [](const auto& key) {
        return std::isfinite(key.time) && AllOf(key.value, IsFiniteValue) && AllOf(key.inSlope, IsNumber) &&
               AllOf(key.outSlope, IsNumber);
    });
}

// One bad key removes its whole curve, and each list reports its losses in a single message with
// their number.
template <class Record>
void DropDamagedCurves(std::vector<Record>& records, auto getCurve, const AnimationClip& clip)
{
    const auto removed = std::erase_if(records, [&](Record& record) { return !HasFiniteKeys(getCurve(record)); });
    if (removed != 0)
        LogError(Format("The AnimationClip '%s' has %d curves with keys that are not finite; they are left out.",
                        clip.GetName(), static_cast<int>(removed)),
                 clip.GetInstanceID());
}

template <class Record>
Record* FindByPath(std::vector<Record>& records, std::string_view path)
{
    const auto found = std::ranges::find_if(records, [&](const Record& record) { return record.path == path; });
    return found == records.end() ? nullptr : &*found;
}

// The loop key repeats the first key, which may lie on the far side of the sphere from the key before it: then it is
// negated, so that the last segment turns the short way, and its slopes are smoothed again.
void TurnLoopKeyTheShortWay(QuaternionAnimationCurve& curve)
{
    const int last = curve.GetKeyCount() - 1;
    // A single key has no neighbour to compare with.
    if (last < 1)
        return;
    QuaternionAnimationCurve::Key key = curve.GetKeys()[static_cast<std::size_t>(last)];
    // The dot product with this neighbour decides: for w = 1 before and w = -1 in the loop key it
    // is -1, so the loop key becomes w = 1. The reference must not be used after MoveKey changes
    // the curve.
    const Quaternionf& before = curve.GetKeys()[static_cast<std::size_t>(last - 1)].value;
    if (key.value.x * before.x + key.value.y * before.y + key.value.z * before.z + key.value.w * before.w >= 0.0f)
        return;
    key.value = Quaternionf(-key.value.x, -key.value.y, -key.value.z, -key.value.w);
    curve.MoveKey(last, key);
    // Smoothing comes after the move because the old slopes belong to the value with the opposite
    // sign.
    curve.SmoothTangentsLooped(last, 0.0f);
}

// Widens the range to cover the curve. An empty curve changes nothing, and the flag records
// whether any curve counted, since the range starts out inverted at plus and minus infinity.
template <class Curve>
void ExtendRange(std::pair<float, float>& range, const Curve& curve, bool& any)
{
    if (curve.GetKeyCount() == 0)
        return;
    const auto [first, last] = curve.GetRange();
    range.first = std::min(range.first, first);
    range.second = std::max(range.second, last);
    any = true;
}
} // namespace

AnimationClip::AnimationClip(MemoryLabel label) : Super(label) {}

AnimationClip::~AnimationClip()
{
    // The callback gets null for the clip while m_States still lists the attached states, so it
    // must accept a null clip. Clearing the list first would leave it no states to work on.
    s_ClipChanged(nullptr, m_States);
    NotifyObjectUsers(Messages::kOnDidModifyMotion);
    m_States.clear();
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHidden);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHidden);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHidden);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // When reading, this number does not last: TransferMuscleClip replaces it with the size of the
    // record it builds, or with 0.
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_Events, "m_Events", kMetaHidden);
}

// The runtime record is stored field by field; a clip without one stores the defaults, and a stored record that fails
// its checks is dropped, so that the Animator never samples it.
template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    StoredMuscleClip stored(TransferFunction::IsReading() ? nullptr : m_MuscleClip);
    transfer.Transfer(stored, "m_MuscleClip");
    if constexpr (TransferFunction::IsReading())
    {
        // The record is built with this allocator, so the pointer is cleared before the memory
        // behind it is released. If Build then yields nothing, the clip is left without a record
        // and not with a stale pointer.
        m_MuscleClip = nullptr;
        m_ClipAllocator.Release();
        std::uint32_t size = 0;
        m_MuscleClip = stored.Build(m_ClipAllocator, size);
        m_MuscleClipSize = m_MuscleClip != nullptr ? size : 0;
    }
}

// Writing puts every curve into one of two lists, depending on m_Compressed, and stores both, one
// of them empty. Reading joins whatever the two lists hold without looking at the flag.
template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    std::vector<StoredQuaternionCurve> plain;
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (!TransferFunction::IsReading())
    {
        bool toldOfEarlyKeys = false;
        for (const QuaternionCurve& curve : m_RotationCurves)
        {
            if (!m_Compressed)
            {
                plain.push_back({curve});
                continue;
            }
            compressed.emplace_back().CompressFrom(curve);
            // The compressed form starts every curve at 0.
            if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
            {
                // Looks only at the first key, which is the earliest when keys are in time order,
                // and allows a small rounding error below 0. The message appears at most once per
                // transfer, however many curves are affected.
                if (!toldOfEarlyKeys && curve.curve.GetKeyCount() != 0 && curve.curve.GetKeys()[0].time < -0.00001f)
                {
                    toldOfEarlyKeys = true;
                    LogInfo(Format("Animation Clip %s contains negative time keys. This may cause your animation to "
                                   "look wrong, as negative time keys are not supported in compressed animation "
                                   "clips!",
                                   GetName()),
                            GetInstanceID());
                }
            }
        }
    }
    transfer.Transfer(plain, "m_RotationCurves", kMetaHidden);
    transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHidden);
    if constexpr (TransferFunction::IsReading())
    {
        // The old curves go only after both lists have been read; plain curves come first, then
        // the decompressed ones.
        m_RotationCurves.clear();
        for (StoredQuaternionCurve& curve : plain)
            m_RotationCurves.push_back(std::move(curve.value));
        for (const CompressedAnimationCurve& stored : compressed)
        {
            // A curve that cannot be decompressed is reported and dropped, while the others are
            // still loaded.
            QuaternionCurve curve;
            if (stored.DecompressInto(curve))
                m_RotationCurves.push_back(std::move(curve));
            else
                LogError(
                    Format("The AnimationClip '%s' has a damaged compressed rotation curve for '%s'; it is left out.",
                           GetName(), stored.m_Path.c_str()),
                    GetInstanceID());
        }
    }
}

INSTANTIATE_OBJECT_TRANSFER(AnimationClip);

// Restores what the rest of the class counts on: finite keys, finite event times in ascending
// order, and a positive sample rate.
void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    DropDamagedCurves(
        m_RotationCurves, [](QuaternionCurve & record) -> auto& { return record.curve; }, *this);
    DropDamagedCurves(
        m_PositionCurves, [](Vector3Curve & record) -> auto& { return record.curve; }, *this);
    DropDamagedCurves(
        m_ScaleCurves, [](Vector3Curve & record) -> auto& { return record.curve; }, *this);
    DropDamagedCurves(
        m_FloatCurves, [](FloatCurve & record) -> auto& { return record.curve; }, *this);
    // Must come before the sort, because a time that is not a number compares false with
    // everything and would break the ordering the sort requires.
    const auto removed =
        std::erase_if(m_Events, [](const AnimationEvent& event) { return !std::isfinite(event.time); });
    if (removed != 0)
        LogError(
            Format("The AnimationClip '%s' has events at times that are not finite; they are left out.", GetName()),
            GetInstanceID());
    // AddEvent searches this list by halving, and GetRange takes its ends as the earliest and
    // latest time. A stable sort keeps events at the same time in their stored order.
    std::ranges::stable_sort(m_Events, {}, &AnimationEvent::time);
    // CopyRange divides by the sample rate, so zero, negative and non-finite rates are replaced.
    if (!std::isfinite(m_SampleRate) || m_SampleRate <= 0.0f)
        m_SampleRate = 60.0f;
}

void AnimationClip::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    NotifyChanged();
}

void AnimationClip::SetClipChangedCallback(ClipChangedCallback callback)
{
    s_ClipChanged = callback != nullptr ? callback : IgnoreClipChange;
}

void AnimationClip::NotifyChanged()
{
    NotifyObjectUsers(Messages::kOnDidModifyMotion);
    // The inverted infinite range marks the cache as not computed. It is reset before the callback
    // runs, so a callback that asks for the range gets one computed from the new curves.
    m_CachedRange = {kInfinity, -kInfinity};
    s_ClipChanged(this, m_States);
}

// Sets, or with a null curve removes, the curve for one property. Transform properties are merged
// one component at a time into a rotation, position or scale record; all others are stored whole
// as float curves. Calls that return early have changed nothing and notify nobody.
void AnimationClip::SetCurve(std::string_view path, std::int32_t classID, PPtr<MonoScript> script,
                             std::string_view property, const AnimationCurve* curve)
{
    // A Transform property that matches none of the known names is not refused: it goes on as an
    // ordinary float curve.
    const TransformCurveKind kind = classID == static_cast<std::int32_t>(ClassID::Transform)
                                        ? GetTransformCurveKind(property)
                                        : TransformCurveKind::None;
    if (kind == TransformCurveKind::Rotation || kind == TransformCurveKind::Position ||
        kind == TransformCurveKind::Scale)
    {
        static constexpr const char* kRemovalMessages[][2] = {
            {"Can't remove individual animation rotation curve ",
             " you must remove the entire animation curve with m_LocalRotation."},
            {"Can't remove individual position animation curve ",
             " you must remove the entire animation curve with m_LocalPosition."},
            {"Can't remove individual scale animation curve ",
             " you must remove the entire animation curve with m_LocalScale."},
        };
        const auto index = static_cast<int>(kind);
        if (curve == nullptr)
        {
            // The components of a transform property share one curve, so they can only be removed
            // together: "m_LocalRotation" is accepted, "m_LocalRotation.x" is refused.
            if (!IsWholeProperty(property, kind))
            {
                LogError(std::string(kRemovalMessages[index][0]) + std::string(property) + kRemovalMessages[index][1]);
                return;
            }
            bool removed = false;
            if (kind == TransformCurveKind::Rotation)
                removed = std::erase_if(m_RotationCurves, [&](auto& r) { return r.path == path; }) != 0;
            else
                removed = std::erase_if(kind == TransformCurveKind::Position ? m_PositionCurves : m_ScaleCurves,
                                        [&](auto& r) { return r.path == path; }) != 0;
            if (!removed)
                return;
        }
        else
        {
            // The last letter picks the component: "m_LocalPosition.y" gives 1.
            // "m_LocalPosition.w" gives 3, which is out of range for three components, and
            // "m_LocalPosition" ends in n and gives -1, so both are refused.
            const int component = property.empty() ? -1 : GetComponentIndex(property.back());
            const int componentCount = kind == TransformCurveKind::Rotation ? 4 : 3;
            // Generic because rotation records differ in type from position and scale records. The
            // record for the path is found or created, and the other components already in it are
            // kept for MergeComponent to work with.
            auto merge = [&](auto& records) {
                auto* record = FindByPath(records, path);
                if (record == nullptr)
                {
                    records.emplace_back();
                    record = &records.back();
                    record->path = path;
                }
                // A refused component still leaves the record it made, and the users hear of it.
                if (component < 0 || component >= componentCount)
                    LogError("Can't assign curve because " + std::string(property) +
                             " is not a valid Transform property.");
                else
                    record->curve.MergeComponent(*curve, component);
            };
            if (kind == TransformCurveKind::Rotation)
                merge(m_RotationCurves);
            else if (kind == TransformCurveKind::Position)
                merge(m_PositionCurves);
            else
                merge(m_ScaleCurves);
        }
    }
    else if (classID == kNoComponentClass)
    {
        LogError("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    else
    {
        // Path, class, property and script must all match, so two scripts on one object can have a
        // property of the same name without sharing a curve.
        const auto found = std::ranges::find_if(m_FloatCurves, [&](const FloatCurve& record) {
            return record.classID == classID && record.path == path && record.attribute == property &&
                   record.script.GetInstanceID() == script.GetInstanceID();
        });
        if (curve == nullptr)
        {
            if (found == m_FloatCurves.end())
                return;
            m_FloatCurves.erase(found);
        }
        else if (found == m_FloatCurves.end())
        {
            m_FloatCurves.push_back({std::string(path), std::string(property), classID, script, *curve});
        }
        else
        {
            found->curve = *curve;
        }
    }
    NotifyChanged();
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    NotifyChanged();
}

// Does not go through NotifyChanged: the cached range stays, and only the callback hears of the
// change, not the object users.
void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        record.curve.EnsureQuaternionContinuity();
    s_ClipChanged(this, m_States);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Finds the first event that is not earlier, so a new event at time 1 goes before those
    // already at 1 and the list stays sorted.
    const auto at = std::ranges::lower_bound(m_Events, event.time, {}, &AnimationEvent::time);
    AnimationEvent copy = event;
    // The stored event belongs to the clip and not to a playing state, so a sender carried by the
    // argument is not kept.
    copy.stateSender = nullptr;
    m_Events.insert(at, std::move(copy));
    NotifyChanged();
}

std::pair<float, float> AnimationClip::GetRange()
{
    // Either end differing from the mark means that a range has been computed since the last
    // NotifyChanged.
    if (m_CachedRange.first != kInfinity || m_CachedRange.second != -kInfinity)
        return m_CachedRange;
    std::pair<float, float> range{kInfinity, -kInfinity};
    bool any = false;
    for (const QuaternionCurve& record : m_RotationCurves)
        ExtendRange(range, record.curve, any);
    for (const auto* records : {&m_PositionCurves, &m_ScaleCurves})
        for (const Vector3Curve& record : *records)
            ExtendRange(range, record.curve, any);
    for (const FloatCurve& record : m_FloatCurves)
        ExtendRange(range, record.curve, any);
    // Events count as well, so a clip with a single event at 2 and no curves has the range 2 to 2.
    if (!m_Events.empty())
    {
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
        any = true;
    }
    // A clip with neither keys nor events gets 0 to 1, which also keeps the inverted range from
    // reaching the caller.
    m_CachedRange = any ? range : std::pair{0.0f, 1.0f};
    return m_CachedRange;
}

// Appends the part of each source curve between a and b, given in either order, to the curves the
// destination already has. Events and the sample rate are not copied. The two clips must be
// different, since the loop adds to one list while walking the other.
void AnimationClip::CopyRange(const AnimationClip& source, AnimationClip& destination, float a, float b,
                              bool addLoopFrame)
{
    const float start = std::min(a, b);
    const float stop = std::max(a, b);
    // The loop key goes one source frame past the length of the span, counted from zero: from 1 to
    // 2 at 30 frames per second that is about 1.033.
    const float loopTime = (stop - start) + 1.0f / source.m_SampleRate;
    auto copy = [&](const auto& records, auto& into) {
        for (const auto& record : records)
        {
            // Copies the whole record for its path and other binding fields; its curve is then
            // replaced by the cut one. A curve for which CopyRange returns false is left out.
            auto made = record;
            if (!record.curve.CopyRange(start, stop, made.curve))
                continue;
            made.curve.SetPreInfinity(ScriptWrapMode::Clamp);
            made.curve.SetPostInfinity(ScriptWrapMode::Clamp);
            if (addLoopFrame)
            {
                made.curve.AddLoopKey(loopTime);
                // Only quaternions have two signs for the same value, so the other curve types
                // need no correction after the loop key.
                if constexpr (std::is_same_v<decltype(made.curve), QuaternionAnimationCurve>)
                    TurnLoopKeyTheShortWay(made.curve);
            }
            into.push_back(std::move(made));
        }
    };
    copy(source.m_RotationCurves, destination.m_RotationCurves);
    copy(source.m_PositionCurves, destination.m_PositionCurves);
    copy(source.m_ScaleCurves, destination.m_ScaleCurves);
    copy(source.m_FloatCurves, destination.m_FloatCurves);
    // One notice after all four lists are filled, so the callback sees the finished clip and not a
    // partial one.
    destination.NotifyChanged();
}
