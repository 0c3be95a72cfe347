/*
 * Keeps keys sorted by time and evaluates the cubic between neighbours, wrapping or clamping
 * beyond the ends. Evaluation first asks a cache, which holds one polynomial and the span of time
 * it answers for. On a miss it finds the segment and usually refills the cache, although the
 * methods are const. Edits in place go through BeginEdit, which clears both caches and makes
 * borrowed keys the curve's own. Copying and merging split segments where they need a new key.
 */
#include "Core/Math/AnimationCurve.h"

#include "Core/Math/KeySearch.h"

#include <compare>
#include <cstring>

namespace
{
// Before the first key the cache reaches this much further back than the time asked for.
constexpr float kHeldSpanBeforeStart = 1000.0f;
// Keys this close count as being at one time: when editing, when copying a range and when merging.
constexpr float kEditTolerance = 0.00001f;
constexpr float kCopyTolerance = 0.001f;
constexpr float kMergeTolerance = 0.000002f;

CurveWrapMode FromScript(ScriptWrapMode mode)
{
    switch (mode)
    {
    case ScriptWrapMode::Repeat:
        return CurveWrapMode::Repeat;
    case ScriptWrapMode::PingPong:
        return CurveWrapMode::PingPong;
    default:
        return CurveWrapMode::Clamp;
    }
}

ScriptWrapMode ToScript(CurveWrapMode mode)
{
    switch (mode)
    {
    case CurveWrapMode::Repeat:
        return ScriptWrapMode::Repeat;
    case CurveWrapMode::PingPong:
        return ScriptWrapMode::PingPong;
    default:
        return ScriptWrapMode::Clamp;
    }
}

// NaN, which is also what wrapping makes of an empty range or an endless time, gives the start.
float ClampTime(float time, float first, float last)
{
    return time > first ? std::min(time, last) : first;
}

float Modulo(float value, float period)
{
    // Flooring keeps the result from going negative: -1 with a period of 4 gives 3. A period of 0
    // gives NaN, which ClampTime turns into the start.
    return value - period * std::floor(value / period);
}

float RepeatTime(float time, float first, float last)
{
    return ClampTime(first + Modulo(time - first, last - first), first, last);
}

float PingPongTime(float time, float first, float last)
{
    const float range = last - first;
    // One period is the way there and back. With keys from 1 to 3, time 4 gives Modulo(3, 4) = 3
    // and then 1 + 2 - |3 - 2| = 2, as far before the end as 4 lies after it.
    return ClampTime(first + range - std::abs(Modulo(time - first, 2.0f * range) - range), first, last);
}

template <class Key>
bool IsNear(const Key& key, float time, float tolerance)
{
    return std::abs(key.time - time) < tolerance;
}

// Outside the range of the keys nearness does not count.
template <class Key>
bool CrowdsAKey(std::span<const Key> keys, float time)
{
    const bool inside = !keys.empty() && time > keys.front().time && time < keys.back().time;
    return inside && IsNear(keys[FindNearestKey(keys, time)], time, kEditTolerance);
}

template <class T>
T GetSlope(const BasicKeyframe<T>& from, const BasicKeyframe<T>& to)
{
    return (to.value - from.value) / (to.time - from.time);
}

// A `weight` of 0 takes the mean of both slopes, 1 only the one before and -1 only the one after.
// A neighbour at nearly the same time adds nothing, as its slope would come from dividing by
// almost zero.
template <class T>
T GetSmoothSlope(const BasicKeyframe<T>& previous, const BasicKeyframe<T>& key, const BasicKeyframe<T>& next,
                 float weight)
{
    const T before = std::abs(key.time - previous.time) > kEditTolerance ? GetSlope(previous, key) : T{};
    const T after = std::abs(next.time - key.time) > kEditTolerance ? GetSlope(key, next) : T{};
    return 0.5f * (1.0f + weight) * before + 0.5f * (1.0f - weight) * after;
}

// The key with which a copied range starts or ends.
template <class Key>
Key CutAt(std::span<const Key> keys, int nearest, float time)
{
    if (IsNear(keys[nearest], time, kCopyTolerance))
        return keys[nearest];
    const int segment = FindSegment(keys, time);
    return SplitKey(keys[segment], keys[segment + 1], time);
}

// The key that a curve has at `time`, or the one that it would take there without changing shape.
// `segment` carries the search on from one call to the next.
template <class Key>
Key SampleKey(std::span<const Key> keys, float time, int& segment)
{
    if (keys.size() < 2)
        return keys.empty() ? Key{time, {}} : Key{time, keys.front().value};

    segment = FindSegment(keys, time, segment);
    const Key& left = keys[segment];
    const Key& right = keys[segment + 1];
    // The existing key comes back with its own time, not with `time`, which is what lets AddKey
    // see that time as taken.
    if (IsNear(left, time, kMergeTolerance))
        return left;
    return IsNear(right, time, kMergeTolerance) ? right : SplitKey(left, right, time);
}

// Gives `curve` a key at every time of `source`, leaving its shape as it is.
template <class T>
void AddKeysAtTimesOf(std::span<const Keyframe> source, BasicAnimationCurve<T>& curve)
{
    int segment = 0;
    for (const Keyframe& sourceKey : source)
    {
        // The curve must have a key already; MergeComponent deals with an empty one before it
        // calls this. A single key has no segment to split, so it is copied to the new time.
        BasicKeyframe<T> key = curve.GetKeys().front();
        if (curve.GetKeyCount() < 2)
            key.time = sourceKey.time;
        else
            key = SampleKey(curve.GetKeys(), sourceKey.time, segment);
        // Refused when the sample is a key that the curve already has.
        curve.AddKey(key);
    }
}
} // namespace

template <class T>
std::pair<float, float> BasicAnimationCurve<T>::GetRange() const
{
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

template <class T>
ScriptWrapMode BasicAnimationCurve<T>::GetPreInfinity() const
{
    return ToScript(m_PreInfinity);
}

template <class T>
ScriptWrapMode BasicAnimationCurve<T>::GetPostInfinity() const
{
    return ToScript(m_PostInfinity);
}

template <class T>
void BasicAnimationCurve<T>::SetPreInfinity(ScriptWrapMode mode)
{
    m_PreInfinity = FromScript(mode);
    InvalidateCache();
}

template <class T>
void BasicAnimationCurve<T>::SetPostInfinity(ScriptWrapMode mode)
{
    m_PostInfinity = FromScript(mode);
    InvalidateCache();
}

template <class T>
template <class U>
float BasicAnimationCurve<T>::Evaluate(float time) const requires std::same_as<U, float>
{
    // The span is kept in unwrapped time, so a hit needs no wrapping.
    if (m_WrappingCache.Holds(time))
        return m_WrappingCache.Evaluate(time);
    if (GetKeyCount() < 2)
        return m_Curve.empty() ? 0.0f : m_Curve.front().value;

    const auto [first, last] = GetRange();
    if (std::isnan(time))
        time = first;
    // The last key's time already counts as past the end: on Repeat with keys at 1 and 3, time 3
    // gives the value at 1.
    if (time >= first && time < last)
        return EvaluateInside(m_WrappingCache, time, time);

    const CurveWrapMode mode = time >= last ? m_PostInfinity : m_PreInfinity;
    if (mode != CurveWrapMode::Repeat && mode != CurveWrapMode::PingPong)
        return HoldEndKey(m_WrappingCache, time);
    if (mode == CurveWrapMode::Repeat && std::isfinite(time))
        return EvaluateInside(m_WrappingCache, time, RepeatTime(time, first, last));

    // A segment that runs backwards or lies endlessly far away cannot be cached.
    const float wrappedTime = WrapTime(time);
    const auto [lhs, rhs] = FindIndexForSampling(m_WrappingCache, wrappedTime);
    return EvaluateSegment(m_Curve[lhs], m_Curve[rhs], wrappedTime);
}

template <class T>
T BasicAnimationCurve<T>::EvaluateClamp(float time) const
{
    if (m_ClampingCache.Holds(time))
        return m_ClampingCache.Evaluate(time);
    if (m_Curve.empty())
        return T{};

    const auto [first, last] = GetRange();
    if (std::isnan(time))
        time = first;
    return time < first || time > last ? HoldEndKey(m_ClampingCache, time)
                                       : EvaluateInside(m_ClampingCache, time, time);
}

// Caches the segment around `wrappedTime`, moved to where it lies around `time`.
template <class T>
T BasicAnimationCurve<T>::EvaluateInside(Cache& cache, float time, float wrappedTime) const
{
    const auto [lhs, rhs] = FindIndexForSampling(cache, wrappedTime);
    // With keys at 1 and 3 on Repeat, time 6 wraps to 2. The offset of 4 caches the segment as 5
    // to 7, so that 6.5 can be answered without a new search.
    CalculateCacheData(cache, lhs, rhs, time - wrappedTime);
    return cache.Evaluate(time);
}

// Caches the constant that the curve is beyond the end on the side of `time`.
template <class T>
T BasicAnimationCurve<T>::HoldEndKey(Cache& cache, float time) const
{
    const bool beforeStart = time < m_Curve.front().time;
    const Key& key = beforeStart ? m_Curve.front() : m_Curve.back();
    // The span has to start at a finite time for the polynomial to stay finite in it.
    cache.time = beforeStart ? std::max(time - kHeldSpanBeforeStart, std::numeric_limits<float>::lowest()) : key.time;
    // With the first key at 5, time 2 caches the span from -998 to 5.
    cache.timeEnd = beforeStart ? key.time : kInfinity;
    cache.coeff = {T{}, T{}, T{}, key.value};
    // Not read back through the cache, as an infinite time would multiply the zero coefficients to
    // NaN.
    return key.value;
}

template <class T>
float BasicAnimationCurve<T>::WrapTime(float time) const
{
    const auto [first, last] = GetRange();
    if (time >= first && time <= last)
        return time;

    switch (time < first ? m_PreInfinity : m_PostInfinity)
    {
    case CurveWrapMode::Repeat:
        return RepeatTime(time, first, last);
    case CurveWrapMode::PingPong:
        return PingPongTime(time, first, last);
    default:
        return ClampTime(time, first, last);
    }
}

// The two keys around `time`. A key's own time belongs to the segment that starts at it.
template <class T>
std::pair<int, int> BasicAnimationCurve<T>::FindIndexForSampling(const Cache& cache, float time) const
{
    const int lhs = FindKeyAtOrBefore(GetKeys(), time, cache.index);
    // At the last key, and on a curve with one key, both indices name the same key instead of
    // running past the end.
    return {lhs, std::min(lhs + 1, GetKeyCount() - 1)};
}

template <class T>
void BasicAnimationCurve<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const
{
    const Key& left = m_Curve[lhs];
    const Key& right = m_Curve[rhs];
    cache = {lhs, left.time + timeOffset, right.time + timeOffset, GetSegmentCoefficients(left, right)};
}

// Needed after a change to keys or wrap modes, since evaluation asks the cache before it looks at
// either.
template <class T>
void BasicAnimationCurve<T>::InvalidateCache()
{
    m_WrappingCache = {};
    m_ClampingCache = {};
}

// False means that no memory was left for the copy. Callers must then leave the keys alone, since
// a view's keys are not the curve's to change.
template <class T>
bool BasicAnimationCurve<T>::BeginEdit()
{
    InvalidateCache();
    // Growing is what makes a view take a copy of its own.
    return m_Curve.owns_data() || m_Curve.reserve(m_Curve.capacity() + 1);
}

template <class T>
void BasicAnimationCurve<T>::UseKeysInPlace(std::span<const std::uint8_t> bytes)
{
    // Bytes at the end that do not fill a key are ignored. Aligned keys are only borrowed, so
    // `bytes` must outlive their use; misaligned ones are copied, as a Key cannot be read in place
    // there.
    const std::size_t count = bytes.size() / sizeof(Key);
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(Key) == 0)
    {
        // Never written through: every edit starts with BeginEdit.
        Key* keys = const_cast<Key*>(reinterpret_cast<const Key*>(bytes.data()));
        m_Curve.assign_external(keys, keys + count);
    }
    else if (count > 0 && m_Curve.resize_uninitialized(count))
    {
        std::memcpy(m_Curve.data(), bytes.data(), count * sizeof(Key));
    }
}

template <class T>
int BasicAnimationCurve<T>::InsertKey(int index, const Key& key)
{
    // The caller picks `index` so that the times stay sorted.
    return BeginEdit() && m_Curve.insert(m_Curve.begin() + index, key) ? index : kNoKey;
}

template <class T>
int BasicAnimationCurve<T>::AddKey(Key key)
{
    InvalidateCache();
    // Only the key at `index` can share the time, as those before it are earlier. Among 0, 1 and
    // 2, time 1.5 goes to index 2 and time 1 is refused.
    const int index = CountKeysBefore(GetKeys(), key.time);
    const bool timeIsTaken = index < GetKeyCount() && m_Curve[index].time == key.time;
    return timeIsTaken ? kNoKey : InsertKey(index, key);
}

template <class T>
int BasicAnimationCurve<T>::AddKeySmoothed(float time, T value)
{
    const int index = AddKey({time, value});
    if (index == kNoKey)
        return kNoKey;
    // The neighbours' slopes depend on the new key, so they are smoothed along with it.
    for (int i = std::max(index - 1, 0); i <= index + 1 && i < GetKeyCount(); ++i)
        SmoothTangents(i, 0.0f);
    return index;
}

template <class T>
void BasicAnimationCurve<T>::RemoveKeys(int first, int last)
{
    if (BeginEdit())
        m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

template <class T>
int BasicAnimationCurve<T>::MoveKey(int index, Key key)
{
    // Comes before the removal, so that a failure here leaves the key where it was.
    if (!BeginEdit())
        return kNoKey;

    const float oldTime = m_Curve[index].time;
    RemoveKeys(index, index + 1);
    // The key is taken out first so that it cannot crowd itself. Moving key 0 of 0, 1 and 2 to
    // 1.000001 is refused as too close to 1; the key returns to time 0 but keeps its new value.
    const int newIndex = CrowdsAKey(GetKeys(), key.time) ? kNoKey : AddKey(key);
    if (newIndex != kNoKey)
        return newIndex;

    key.time = oldTime;
    return InsertKey(index, key);
}

template <class T>
void BasicAnimationCurve<T>::SetKeys(std::span<const Key> keys)
{
    if (BeginEdit() && m_Curve.assign(keys.data(), keys.data() + keys.size()))
        SortKeys();
}

template <class T>
void BasicAnimationCurve<T>::SortKeys()
{
    // A total order, since a plain comparison would let a NaN time send the sort out of bounds.
    std::ranges::sort(m_Curve, [](const Key& a, const Key& b) { return std::weak_order(a.time, b.time) < 0; });
}

template <class T>
void BasicAnimationCurve<T>::SetSlopes(int index, const T& slope)
{
    if (!BeginEdit())
        return;
    m_Curve[index].inSlope = slope;
    m_Curve[index].outSlope = slope;
}

template <class T>
void BasicAnimationCurve<T>::SmoothTangents(int index, float weight)
{
    const int last = GetKeyCount() - 1;
    if (last < 1)
        return;

    // An end key has one neighbour and takes the straight slope to it, whatever the `weight`.
    if (index == 0)
        SetSlopes(index, GetSlope(m_Curve[0], m_Curve[1]));
    else if (index == last)
        SetSlopes(index, GetSlope(m_Curve[last - 1], m_Curve[last]));
    else
        SetSlopes(index, GetSmoothSlope(m_Curve[index - 1], m_Curve[index], m_Curve[index + 1], weight));
}

template <class T>
void BasicAnimationCurve<T>::SmoothTangentsLooped(int index, float weight)
{
    const int last = GetKeyCount() - 1;
    if (last < 1)
        return;

    const int previous = index == 0 ? last - 1 : index - 1;
    const int next = index == last ? 1 : index + 1;
    SetSlopes(index, GetSmoothSlope(m_Curve[previous], m_Curve[index], m_Curve[next], weight));
}

template <class T>
void BasicAnimationCurve<T>::AddLoopKey(float time)
{
    if (GetKeyCount() < 2)
        return;

    // A copy, since adding a key may move the storage. `time` should lie after the last key,
    // because the final step smooths whichever key is last.
    const Key start = m_Curve.front();
    AddKey({time, start.value, start.outSlope, start.outSlope});
    SmoothTangentsLooped(0, 0.0f);
    SmoothTangentsLooped(GetKeyCount() - 1, 0.0f);
}

template <class T>
bool BasicAnimationCurve<T>::CopyRange(float begin, float end, BasicAnimationCurve& destination) const
{
    const auto [first, last] = GetRange();
    // Clamping makes a range wholly outside the keys shrink to nothing, which is refused below
    // with `destination` unchanged.
    const float from = ClampTime(begin, first, last);
    const float to = ClampTime(end, first, last);
    if (GetKeyCount() < 2 || std::abs(from - to) < kCopyTolerance)
        return false;

    const std::span<const Key> keys = GetKeys();
    const int nearFrom = FindNearestKey(keys, from);
    const int nearTo = FindNearestKey(keys, to);
    const Key opening = CutAt(keys, nearFrom, from);
    const Key closing = CutAt(keys, nearTo, to);
    // The inner keys lie strictly between the two cuts. Keys at 0, 1, 2 and 3 copied from 0.4 to
    // 2.7 give `innerBegin` 1 and `innerEnd` 3, so the copy holds 0.4, 1, 2 and 2.7.
    const int innerBegin = keys[nearFrom].time <= opening.time ? nearFrom + 1 : nearFrom;
    const int innerEnd = keys[nearTo].time < closing.time ? nearTo + 1 : nearTo;

    // Built apart, so that `destination` may be this curve, whose keys are still being read.
    dynamic_array<Key> copy;
    if (!copy.reserve(std::max(innerEnd - innerBegin, 0) + 2))
        return false;
    copy.push_back(opening);
    for (int i = innerBegin; i < innerEnd; ++i)
        copy.push_back(keys[i]);
    copy.push_back(closing);
    // Shifted by `begin`, not by the clamped start: if the keys start at 1 and `begin` is 0, the
    // first copied key stays at 1.
    for (Key& key : copy)
        key.time -= begin;

    destination.m_Curve = std::move(copy);
    destination.InvalidateCache();
    return true;
}

template <class T>
template <class U>
void BasicAnimationCurve<T>::MergeComponent(const AnimationCurve& source, int component) requires FloatTuple<U>
{
    if (!BeginEdit())
        return;
    // The wrap modes come from component 0 alone; merging the others keeps them.
    if (component == 0)
    {
        SetPreInfinity(source.GetPreInfinity());
        SetPostInfinity(source.GetPostInfinity());
    }

    if (m_Curve.empty())
    {
        for (const Keyframe& sourceKey : source.GetKeys())
        {
            Key key{sourceKey.time, T{}};
            SetKeyComponent(key, component, sourceKey);
            m_Curve.push_back(key);
        }
        return;
    }

    // First the curve gains the source's times, then each key takes this component from the source
    // at its own time. With keys at 0 and 2 and a source at 0, 1 and 2, a key at 1 is split in
    // before the component is overwritten.
    AddKeysAtTimesOf(source.GetKeys(), *this);
    int segment = 0;
    for (Key& key : m_Curve)
        SetKeyComponent(key, component, SampleKey(source.GetKeys(), key.time, segment));
}

template <class T>
template <class U>
void BasicAnimationCurve<T>::EnsureQuaternionContinuity() requires std::same_as<U, Quaternionf>
{
    if (GetKeyCount() < 2 || !BeginEdit())
        return;

    // A quaternion and its negative are the same rotation, but blending between opposite signs
    // goes the long way round. Starting from the last key compares the first with it, as at the
    // seam of a loop.
    Quaternionf previous = m_Curve.back().value;
    for (Key& key : m_Curve)
    {
        if (Dot(previous, key.value) < 0.0f)
            key.value = -key.value;
        previous = key.value;
    }
    // Slopes worked out for the old signs no longer fit the flipped values.
    for (int i = 0; i < GetKeyCount(); ++i)
        SmoothTangents(i, 0.0f);
}

template class BasicAnimationCurve<float>;
template class BasicAnimationCurve<Vector3f>;
template class BasicAnimationCurve<Quaternionf>;
// Instantiating a class leaves out its member templates, so these need lines of their own.
template float BasicAnimationCurve<float>::Evaluate(float) const;
template void BasicAnimationCurve<Vector3f>::MergeComponent(const AnimationCurve&, int);
template void BasicAnimationCurve<Quaternionf>::MergeComponent(const AnimationCurve&, int);
template void BasicAnimationCurve<Quaternionf>::EnsureQuaternionContinuity();
