// The process-wide list of particle systems that the frame loop steps. A system is listed exactly when its active
// index is 0 or more; removal moves the last entry into the freed slot. Main thread only.
#pragma once

#include <cstddef>
#include <span>

class ParticleSystem;

class ParticleActiveList
{
public:
    static void Add(ParticleSystem& system);
    static void Remove(ParticleSystem& system);
    static std::span<ParticleSystem* const> Get();
    static std::size_t GetCount() { return Get().size(); }
    static ParticleSystem* At(std::size_t index) { return Get()[index]; }
};
