// A particle system's particles as separate arrays, one per attribute, so that each step touches only what it needs.
// Every kept array holds the same count and particle i is element i of each. Order is not kept: removal moves the
// last particle into the freed slot. Plain data: written by one thread at a time, no locks, no logging.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector3f.h"
#include "Particles/ParticleHitLog.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ParticleBuffer
{
public:
    static constexpr int kMaxBirthTimers = 2;
    // What one particle takes at most: three vectors, seven floats and words, the spin axis and two birth timers.
    static constexpr std::size_t kMaxBytesPerParticle = 84;

    std::size_t GetCount() const { return place.size(); }

    // Sets every kept array's count to `count`; kept elements keep their values, new ones are undefined. False, with
    // the buffer as it was, when memory ran out.
    bool Resize(std::size_t count);
    // Makes `count` birth timer arrays current (at most kMaxBirthTimers); new arrays are zero for every particle.
    void SetBirthTimerCount(int count);
    int GetBirthTimerCount() const { return m_BirthTimerCount; }

    // Keeps `spin` from now on; the particles alive now get 0.
    void EnableSpin();
    // Keeps `spinAxis` from now on; the particles alive now get (0, 1, 0).
    void EnableSpinAxis();
    bool HasSpin() const { return m_HasSpin; }
    bool HasSpinAxis() const { return m_HasSpinAxis; }

    void CopyParticle(std::size_t destination, std::size_t source);
    void SwapParticles(std::size_t first, std::size_t second);
    // Removes particle `index` by moving the last one into its slot.
    void RemoveParticle(std::size_t index);
    // Copies all of `other`'s particles into slots `at`.. of this buffer, which the caller has sized. `spin` goes
    // along when this buffer keeps it, `spinAxis` only with `withAxis`, birth timers only with `withTimers`.
    void AppendFrom(const ParticleBuffer& other, std::size_t at, bool withAxis, bool withTimers);
    // Makes every kept array a view of `count` elements inside `block`, which holds at least
    // count * kMaxBytesPerParticle bytes, is 16-byte aligned and outlives the views. Used for one draw's combined copy.
    void AttachToBlock(void* block, std::size_t count);

    // Whether collisions are logged into `hitLog`; turning it off empties the log and frees its memory.
    void SetLogsHits(bool on);
    bool LogsHits() const { return m_LogsHits; }

    dynamic_array<Vector3f> place{MemoryLabel::DynamicArray};
    dynamic_array<Vector3f> motion{MemoryLabel::DynamicArray};
    // Velocity that the velocity and force modules rebuild in every step.
    dynamic_array<Vector3f> extraMotion{MemoryLabel::DynamicArray};
    dynamic_array<Vector3f> spinAxis{MemoryLabel::DynamicArray};
    dynamic_array<float> angle{MemoryLabel::DynamicArray};
    dynamic_array<float> spin{MemoryLabel::DynamicArray};
    dynamic_array<float> baseSize{MemoryLabel::DynamicArray};
    dynamic_array<ColorRGBA> baseColor{MemoryLabel::DynamicArray};
    dynamic_array<std::uint32_t> seed{MemoryLabel::DynamicArray};
    // Seconds left; the particle dies when this falls below 0.
    dynamic_array<float> remainingLife{MemoryLabel::DynamicArray};
    dynamic_array<float> totalLife{MemoryLabel::DynamicArray};
    std::array<dynamic_array<float>, kMaxBirthTimers> birthTimers{dynamic_array<float>(MemoryLabel::DynamicArray),
                                                                  dynamic_array<float>(MemoryLabel::DynamicArray)};
    ParticleHitLog hitLog;

private:
    template <class Visit>
    void ForEachKeptArray(Visit&& visit);

    int m_BirthTimerCount = 0;
    bool m_HasSpin = false;
    bool m_HasSpinAxis = false;
    bool m_LogsHits = false;
};

// A particle's normalised age, the time of every curve it is evaluated on. A particle without a lifetime counts as
// at its end.
inline float NormalizedAge(float totalLife, float remainingLife)
{
    return totalLife > 0.0f ? (totalLife - remainingLife) / totalLife : 1.0f;
}
