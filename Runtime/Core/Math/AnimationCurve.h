// Keys in time order, joined by cubic segments, with a wrap mode before the first key and one after the last.
// The values are floats, vectors or quaternions. Evaluation remembers the segment it last used, so it is cheap
// while time moves a little at a time, and it never allocates.
//
// Keys read from a resource image are used where they lie, so the image must outlive the curve; the first edit
// copies them. Evaluating writes the caches: one thread at a time, even for a const curve. Callers check indices.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/CurveSegment.h"
#include "Core/TransferMetaFlags.h"

#include <cstdint>
#include <span>
#include <utility>

// As stored. Any other stored number acts as Clamp.
enum class CurveWrapMode : std::int32_t
{
    PingPong = 0,
    Repeat = 1,
    Clamp = 2,
};

// As scripts number the same modes. Any other number acts as Clamp.
enum class ScriptWrapMode : std::int32_t
{
    Repeat = 2,
    PingPong = 4,
    Clamp = 8,
};

template <class T>
class BasicAnimationCurve
{
public:
    using Key = BasicKeyframe<T>;

    static constexpr int kNoKey = -1;

    // The curve over [time, timeEnd) as one polynomial. Nothing hits a default-made cache.
    struct Cache
    {
        // The left key of the segment, where the next search starts.
        int index = 0;
        float time = kInfinity;
        float timeEnd = kInfinity;
        CubicCoefficients<T> coeff{};

        bool Holds(float t) const { return time <= t && t < timeEnd; }

        T Evaluate(float t) const
        {
            const float u = t - time;
            return ((coeff[0] * u + coeff[1]) * u + coeff[2]) * u + coeff[3];
        }
    };

    BasicAnimationCurve() = default;
    BasicAnimationCurve(const BasicAnimationCurve&) = default;
    BasicAnimationCurve(BasicAnimationCurve&&) = default;
    // Never writes over the present keys, which may lie in an image.
    BasicAnimationCurve& operator=(const BasicAnimationCurve& other) { return *this = BasicAnimationCurve(other); }
    BasicAnimationCurve& operator=(BasicAnimationCurve&&) = default;

    // Valid until the next edit.
    std::span<const Key> GetKeys() const { return {m_Curve.data(), m_Curve.size()}; }
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    // The first and the last key's time; (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    ScriptWrapMode GetPreInfinity() const;
    ScriptWrapMode GetPostInfinity() const;
    void SetPreInfinity(ScriptWrapMode mode);
    void SetPostInfinity(ScriptWrapMode mode);

    // A curve without keys is zero, and a time that is NaN stands for the first key's.
    // The members for some kinds of value only are templates, since clang 14 compiles the members of an explicitly
    // instantiated class whatever their constraints.
    template <class U = T>
    float Evaluate(float time) const requires std::same_as<U, float>;
    // Holds the end keys' values, whatever the wrap modes. A quaternion is not normalised.
    T EvaluateClamp(float time) const;

    void InvalidateCache();
    // Fills `cache` with the segment between two keys, moved later by `timeOffset`.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;

    // These two answer the new key's index, or kNoKey when a key has exactly that time.
    int AddKey(Key key);
    int AddKeySmoothed(float time, T value);
    // Removes [first, last).
    void RemoveKeys(int first, int last);
    // Replaces a key and answers its new index. It keeps its old time when the new one falls on another key.
    int MoveKey(int index, Key key);
    // Sorts them. Equal times are kept, in no fixed order.
    void SetKeys(std::span<const Key> keys);

    // Sets both slopes of a key from its neighbours. A weight of 1 follows the previous key only, -1 the next.
    // In the looped form the two end keys count as one. With fewer than two keys nothing happens.
    void SmoothTangents(int index, float weight);
    void SmoothTangentsLooped(int index, float weight);
    // Closes the curve into a loop by repeating its first key at `time`.
    void AddLoopKey(float time);

    // Replaces the keys of `destination` by this curve between two times, moved earlier by `begin`.
    // Answers false and changes nothing when next to none of the curve lies between them.
    bool CopyRange(float begin, float end, BasicAnimationCurve& destination) const;

    // Makes one component follow `source`, adding keys at its times. Component 0 also brings its wrap modes.
    template <class U = T>
    void MergeComponent(const BasicAnimationCurve<float>& source, int component) requires FloatTuple<U>;

    // Negates keys so that every segment turns the short way, then smooths all slopes.
    template <class U = T>
    void EnsureQuaternionContinuity() requires std::same_as<U, Quaternionf>;

    static constexpr const char* GetTypeString() { return "AnimationCurve"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        if constexpr (TransferFunction::IsReading())
            ReadKeys(transfer);
        else
            TransferKeys(transfer);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", kMetaHidden);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", kMetaHidden);
    }

private:
    void TransferKeys(auto& transfer) { transfer.Transfer(m_Curve, "m_Curve", kMetaHidden); }

    void ReadKeys(auto& transfer)
    {
        m_Curve.clear_dealloc();
        if (transfer.HasActiveResourceImage())
            UseKeysInPlace(transfer.ReadFromResourceImage(sizeof(Key)));
        else
            TransferKeys(transfer);
        InvalidateCache();
    }

    void UseKeysInPlace(std::span<const std::uint8_t> bytes);
    // Invalidates the caches and makes the keys this curve's own. Answers false when there is no memory for that.
    [[nodiscard]] bool BeginEdit();
    int InsertKey(int index, const Key& key);
    void SetSlopes(int index, const T& slope);
    void SortKeys();

    std::pair<int, int> FindIndexForSampling(const Cache& cache, float time) const;
    float WrapTime(float time) const;
    T EvaluateInside(Cache& cache, float time, float wrappedTime) const;
    T HoldEndKey(Cache& cache, float time) const;

    mutable Cache m_WrappingCache;
    mutable Cache m_ClampingCache;
    dynamic_array<Key> m_Curve;
    CurveWrapMode m_PreInfinity = CurveWrapMode::Clamp;
    CurveWrapMode m_PostInfinity = CurveWrapMode::Clamp;
};

using AnimationCurve = BasicAnimationCurve<float>;
using Vector3AnimationCurve = BasicAnimationCurve<Vector3f>;
using QuaternionAnimationCurve = BasicAnimationCurve<Quaternionf>;
