/*
 * Puts particles into draw order by view depth or age, moving the per-draw values that share their
 * indices along with them. SortParticles builds integer keys, sorts them, turns the result into a
 * destination for each particle and swaps in place. Both allocations come before the first swap,
 * so a failed one leaves the old order intact.
 */
#include "Core/Containers/dynamic_array.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleDraw.h"
#include "Particles/ParticleDrawSettings.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/SaturatingConvert.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace
{
// Depths and ages are scaled so that keys compare as integers.
constexpr float kKeyScale = 40000.0f;

// While sorting, `key` is the scaled depth or age; afterwards the pairs are refilled and it is the
// slot the particle must reach.
struct SortPair
{
    std::int32_t index;
    std::int32_t key;
};

void ComputeSortKeys(dynamic_array<SortPair>& pairs, const Matrix4x4f& toView, const ParticleBuffer& particles,
                     int order)
{
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        float value = 0.0f;
        if (order == kParticleBackToFront)
        {
            const Vector3f& p = particles.place[i];
            // The matrix translation is left out: it shifts every depth alike and cannot change
            // the order.
            value = (toView[2] * p.x + toView[6] * p.y + toView[10] * p.z) * kKeyScale;
        }
        else
        {
            const float age = particles.totalLife[i] - particles.remainingLife[i];
            value = age * (order == kParticleAgeDescending ? -kKeyScale : kKeyScale);
        }
        // Values beyond about 53687 either way saturate to the same key, and std::sort leaves
        // equal keys in no particular order.
        pairs[i] = {static_cast<std::int32_t>(i), SaturatingConvert<std::int32_t>(value)};
    }
}

// Moves every particle along its permutation cycle, one swap a step.
void ApplySortPermutation(dynamic_array<SortPair>& pairs, ParticleBuffer& particles, ParticleRenderScratch* scratch)
{
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        // Each swap settles slot `destination`, so the loop ends: destinations 2, 0, 1 become 1,
        // 0, 2, then 0, 1, 2.
        while (static_cast<std::size_t>(pairs[i].key) != i)
        {
            const auto destination = static_cast<std::size_t>(pairs[i].key);
            std::swap(pairs[i], pairs[destination]);
            particles.SwapParticles(i, destination);
            if (scratch != nullptr)
                scratch->SwapEntries(i, destination);
        }
    }
}
} // namespace

void SortParticles(const Matrix4x4f& toView, ParticleBuffer& particles, int order, ParticleRenderScratch* scratch)
{
    if (order != kParticleBackToFront && order != kParticleAgeAscending && order != kParticleAgeDescending)
        return;
    const std::size_t count = particles.GetCount();
    dynamic_array<SortPair> pairs(MemoryLabel::Particles);
    if (count < 2 || !pairs.resize_uninitialized(count))
        return;
    ComputeSortKeys(pairs, toView, particles, order);
    std::sort(pairs.begin(), pairs.end(), [](const SortPair& a, const SortPair& b) { return a.key < b.key; });
    // Pair j now learns where its particle goes.
    dynamic_array<std::int32_t> destinations(MemoryLabel::Particles);
    if (!destinations.resize_uninitialized(count))
        return;
    // Inverts the sorted order: keys 30, 10, 20 sort to indices 1, 2, 0, giving destinations 2, 0,
    // 1.
    for (std::size_t k = 0; k < count; ++k)
        destinations[static_cast<std::size_t>(pairs[k].index)] = static_cast<std::int32_t>(k);
    for (std::size_t j = 0; j < count; ++j)
        pairs[j] = {static_cast<std::int32_t>(j), destinations[j]};
    ApplySortPermutation(pairs, particles, scratch);
}
