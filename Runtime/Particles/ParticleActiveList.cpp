#include "Particles/ParticleActiveList.h"

#include "Core/Containers/dynamic_array.h"
#include "Particles/ParticleSystem.h"

namespace
{
constexpr std::size_t kReservedSystems = 32;

dynamic_array<ParticleSystem*>& GetList()
{
    static dynamic_array<ParticleSystem*> list = [] {
        dynamic_array<ParticleSystem*> reserved(MemoryLabel::DynamicArray);
        reserved.reserve(kReservedSystems);
        return reserved;
    }();
    return list;
}
} // namespace

void ParticleActiveList::Add(ParticleSystem& system)
{
    if (system.m_ActiveIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& list = GetList();
    if (!list.push_back(&system))
        return;
    system.m_ActiveIndex = static_cast<int>(list.size()) - 1;
}

void ParticleActiveList::Remove(ParticleSystem& system)
{
    const int index = system.m_ActiveIndex;
    if (index < 0)
        return;
    dynamic_array<ParticleSystem*>& list = GetList();
    ParticleSystem* last = list.back();
    list[static_cast<std::size_t>(index)] = last;
    last->m_ActiveIndex = index;
    list.resize_uninitialized(list.size() - 1);
    system.m_ActiveIndex = -1;
}

std::span<ParticleSystem* const> ParticleActiveList::Get()
{
    const dynamic_array<ParticleSystem*>& list = GetList();
    return {list.data(), list.size()};
}
