/*
 * Evaluates clip curves at a time, from a stream of cubic keys when the clip has stream data and
 * otherwise from uniform frames blended linearly. Streamed reads share a cache holding the latest
 * key of each curve and the position in the stream, so moving forward decodes only the frames in
 * between. That position has meaning for one stream only, and each seek rewrites the cache, so
 * concurrent evaluations need separate caches. Dense reads keep no state. The validators establish
 * the bounds that the samplers rely on, so they must pass before sampling.
 */
#include "Animation/Strovan/ClipSampling.h"

#include "Animation/Memory/Construct.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace strovan
{
namespace
{
// A frame is its time and key count, followed by keys of a curve index and four coefficients. A
// frame with two keys takes 2 + 2 * 5 = 12 words.
constexpr std::uint32_t kFrameHeaderWords = 2;
constexpr std::uint32_t kKeyWords = 5;
// A cached entry holds the frame time in place of the curve index, then the same four
// coefficients.
constexpr std::uint32_t kCacheFloatsPerCurve = 5;

float WordAsFloat(std::uint32_t word)
{
    float value;
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Evaluates a cubic in the time since the key, highest power first. A key at time 1 with
// coefficients 0, 2, 3, 5 gives 5 + 0.5 * (3 + 0.5 * 2) = 7 at time 1.5. A zeroed entry gives 0,
// which is what a curve reads before its first key has been decoded.
float EvaluateKey(const float* key, float time)
{
    const float d = time - key[0];
    return key[4] + d * (key[3] + d * (key[2] + d * key[1]));
}

bool UsesStream(const Clip& clip)
{
    return clip.m_StreamedClip.dataSize != 0;
}
} // namespace

void NewStreamedClipCache(StreamedClipCache& cache, std::uint32_t curveCount, Allocator& allocator)
{
    cache.m_CurveCount = curveCount;
    cache.m_Keys = memory::ConstructArray<float>(allocator, curveCount * kCacheFloatsPerCurve, 4);
    // After a failed allocation the count becomes 0, which makes the seek and evaluation code skip
    // the null array.
    if (cache.m_Keys != nullptr)
        std::fill_n(cache.m_Keys, curveCount * kCacheFloatsPerCurve, 0.0f);
    else
        cache.m_CurveCount = 0;
    // Minus infinity marks a cache that has decoded nothing, so any finite time counts as a move
    // forward.
    cache.m_Time = -std::numeric_limits<float>::infinity();
    cache.m_Position = 0;
}

void FreeStreamedClipCache(StreamedClipCache& cache, Allocator& allocator)
{
    memory::DeallocateIfNotNull(cache.m_Keys, allocator);
    cache.m_Keys = nullptr;
    cache.m_CurveCount = 0;
}

void SeekStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time)
{
    // Reading several curves at one time decodes the stream only once.
    if (time == cache.m_Time)
        return;
    // Older keys are overwritten as the stream advances, so an earlier time has to replay from
    // word 0.
    if (time < cache.m_Time)
    {
        cache.m_Time = -std::numeric_limits<float>::infinity();
        cache.m_Position = 0;
    }
    const std::uint32_t* words = clip.data.Get();
    // Positions count words; the stream was checked at load, so each frame lies inside the data.
    std::uint32_t position = cache.m_Position;
    while (position + kFrameHeaderWords <= clip.dataSize)
    {
        const float frameTime = WordAsFloat(words[position]);
        // The comparison is strict, so a frame exactly at the requested time is not applied yet.
        // With frames at 0, 1 and 2, time 1 still evaluates the segment that began at 0.
        if (!(frameTime < time))
            break;
        const auto keyCount = static_cast<std::uint32_t>(words[position + 1]);
        const std::uint32_t* key = words + position + kFrameHeaderWords;
        for (std::uint32_t k = 0; k < keyCount; ++k, key += kKeyWords)
        {
            const std::uint32_t curve = key[0];
            if (curve >= cache.m_CurveCount)
                continue;
            float* entry = cache.m_Keys + curve * kCacheFloatsPerCurve;
            entry[0] = frameTime;
            for (std::uint32_t c = 0; c < 4; ++c)
                entry[1 + c] = WordAsFloat(key[1 + c]);
        }
        position += kFrameHeaderWords + keyCount * kKeyWords;
    }
    // Points at the first frame not yet applied, where a later seek resumes.
    cache.m_Position = position;
    cache.m_Time = time;
}

// Finds the two frames around a time and the blend between them. At 30 samples per second from
// time 0, time 0.05 is position 1.5: frames 1 and 2, fraction 0.5. Past the end both frames are
// the last one, so the fraction has no effect. Callers must rule out an empty clip first.
DenseFrames DenseFramePair(const DenseClip& clip, float time)
{
    const float position = (time - clip.m_BeginTime) * clip.m_SampleRate;
    float whole = 0.0f;
    const float fraction = std::modf(position, &whole);
    const std::int32_t last = std::max(clip.m_FrameCount - 1, 0);
    // Clamped as a float, because converting an out-of-range value to an integer is undefined.
    const float clamped = std::clamp(whole, 0.0f, static_cast<float>(last));
    const auto f0 = static_cast<std::int32_t>(clamped);
    const auto f1 = static_cast<std::int32_t>(std::clamp(whole + 1.0f, 0.0f, static_cast<float>(last)));
    const float* samples = clip.m_SampleArray.Get();
    return {samples + static_cast<std::size_t>(f0) * clip.m_CurveCount,
            samples + static_cast<std::size_t>(f1) * clip.m_CurveCount, std::isfinite(fraction) ? fraction : 0.0f};
}

void EvaluateStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time, float* values,
                          std::uint32_t count)
{
    SeekStreamedClip(clip, cache, time);
    // Entries of values beyond the smallest of the three counts are left untouched.
    count = std::min({clip.curveCount, cache.m_CurveCount, count});
    for (std::uint32_t k = 0; k < count; ++k)
        values[k] = EvaluateKey(cache.m_Keys + k * kCacheFloatsPerCurve, time);
}

float EvaluateStreamedCurve(const StreamedClip& clip, StreamedClipCache& cache, float time, std::uint32_t curve)
{
    SeekStreamedClip(clip, cache, time);
    if (curve >= cache.m_CurveCount)
        return 0.0f;
    return EvaluateKey(cache.m_Keys + curve * kCacheFloatsPerCurve, time);
}

void EvaluateDenseClip(const DenseClip& clip, float time, float* values, std::uint32_t count)
{
    // An empty clip leaves the output values as they were, whereas the single-curve version
    // returns 0.
    if (clip.m_CurveCount == 0 || clip.m_FrameCount <= 0)
        return;
    const DenseFrames frames = DenseFramePair(clip, time);
    count = std::min(clip.m_CurveCount, count);
    for (std::uint32_t k = 0; k < count; ++k)
        values[k] = frames.a[k] + (frames.b[k] - frames.a[k]) * frames.fraction;
}

float EvaluateDenseCurve(const DenseClip& clip, float time, std::uint32_t curve)
{
    if (curve >= clip.m_CurveCount || clip.m_FrameCount <= 0)
        return 0.0f;
    const DenseFrames frames = DenseFramePair(clip, time);
    return frames.a[curve] + (frames.b[curve] - frames.a[curve]) * frames.fraction;
}

void SampleClip(const Clip& clip, float time, ClipMemory& memory, ValueArray& output)
{
    // Only the stream path touches the clip memory.
    if (UsesStream(clip))
        EvaluateStreamedClip(clip.m_StreamedClip, memory.m_Cache, time, output.m_FloatValues.Get(),
                             output.m_FloatCount);
    else
        EvaluateDenseClip(clip.m_DenseClip, time, output.m_FloatValues.Get(), output.m_FloatCount);
}

float SampleClipCurve(const Clip& clip, float time, ClipMemory& memory, std::uint32_t curve)
{
    if (UsesStream(clip))
        return EvaluateStreamedCurve(clip.m_StreamedClip, memory.m_Cache, time, curve);
    return EvaluateDenseCurve(clip.m_DenseClip, time, curve);
}

bool ValidateStreamedClip(const StreamedClip& clip)
{
    if (clip.dataSize == 0)
        return true;
    if (clip.data.IsNull())
        return false;
    const std::uint32_t* words = clip.data.Get();
    std::uint32_t position = 0;
    float previousTime = -std::numeric_limits<float>::infinity();
    while (position < clip.dataSize)
    {
        // Subtracting from dataSize cannot wrap here, since the loop guarantees that position is
        // smaller.
        if (clip.dataSize - position < kFrameHeaderWords)
            return false;
        const float frameTime = WordAsFloat(words[position]);
        const auto keyCount = static_cast<std::int32_t>(words[position + 1]);
        // Equal frame times are accepted, but a step back is not, since the seek stops at the
        // first frame that is not earlier than its target. Reading the count as signed refuses
        // values above the 32-bit signed range.
        if (std::isnan(frameTime) || frameTime < previousTime || keyCount < 0)
            return false;
        // Computed in 64 bits because a large count would wrap in 32: 900,000,000 keys need
        // 4,500,000,000 words.
        const std::uint64_t end = position + kFrameHeaderWords + static_cast<std::uint64_t>(keyCount) * kKeyWords;
        if (end > clip.dataSize)
            return false;
        for (std::int32_t k = 0; k < keyCount; ++k)
        {
            if (words[position + kFrameHeaderWords + static_cast<std::uint32_t>(k) * kKeyWords] >= clip.curveCount)
                return false;
        }
        previousTime = frameTime;
        position = static_cast<std::uint32_t>(end);
    }
    return true;
}

bool ValidateDenseClip(const DenseClip& clip)
{
    if (clip.m_CurveCount == 0)
        return true;
    if (clip.m_FrameCount <= 0 || clip.m_SampleArray.IsNull() || !std::isfinite(clip.m_SampleRate) ||
        !std::isfinite(clip.m_BeginTime))
        return false;
    // The array may be larger than needed: 3 frames of 4 curves need at least 12 samples. The
    // 64-bit product cannot wrap.
    return static_cast<std::uint64_t>(clip.m_FrameCount) * clip.m_CurveCount <= clip.m_SampleArraySize;
}
} // namespace strovan
