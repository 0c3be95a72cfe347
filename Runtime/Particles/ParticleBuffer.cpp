#include "Particles/ParticleBuffer.h"

#include <algorithm>
#include <type_traits>
#include <utility>

template <class Visit>
void ParticleBuffer::ForEachKeptArray(Visit&& visit)
{
    visit(place);
    visit(motion);
    visit(extraMotion);
    if (m_HasSpinAxis)
        visit(spinAxis);
    visit(angle);
    if (m_HasSpin)
        visit(spin);
    visit(baseSize);
    visit(baseColor);
    visit(seed);
    visit(remainingLife);
    visit(totalLife);
    for (int timer = 0; timer < m_BirthTimerCount; ++timer)
        visit(birthTimers[timer]);
}

bool ParticleBuffer::Resize(std::size_t count)
{
    bool reserved = true;
    ForEachKeptArray([&](auto& array) { reserved = reserved && array.reserve(count); });
    if (!reserved)
        return false;
    ForEachKeptArray([&](auto& array) { array.resize_uninitialized(count); });
    return true;
}

void ParticleBuffer::SetBirthTimerCount(int count)
{
    count = std::clamp(count, 0, kMaxBirthTimers);
    // An array taken back into use still holds the carries of the particles it held before.
    for (int timer = m_BirthTimerCount; timer < count; ++timer)
    {
        birthTimers[timer].resize_initialized(0);
        birthTimers[timer].resize_initialized(GetCount(), 0.0f);
    }
    m_BirthTimerCount = count;
}

void ParticleBuffer::EnableSpin()
{
    m_HasSpin = true;
    spin.resize_initialized(0);
    spin.resize_initialized(GetCount(), 0.0f);
}

void ParticleBuffer::EnableSpinAxis()
{
    m_HasSpinAxis = true;
    spinAxis.resize_initialized(0);
    spinAxis.resize_initialized(GetCount(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleBuffer::CopyParticle(std::size_t destination, std::size_t source)
{
    ForEachKeptArray([&](auto& array) { array[destination] = array[source]; });
}

void ParticleBuffer::SwapParticles(std::size_t first, std::size_t second)
{
    ForEachKeptArray([&](auto& array) { std::swap(array[first], array[second]); });
}

void ParticleBuffer::RemoveParticle(std::size_t index)
{
    const std::size_t last = GetCount() - 1;
    if (index != last)
        CopyParticle(index, last);
    Resize(last);
}

void ParticleBuffer::AppendFrom(const ParticleBuffer& other, std::size_t at, bool withAxis, bool withTimers)
{
    const std::size_t count = other.GetCount();
    const auto copy = [&](auto& destination, const auto& source) {
        std::copy_n(source.begin(), count, destination.begin() + at);
    };
    copy(place, other.place);
    copy(motion, other.motion);
    copy(extraMotion, other.extraMotion);
    copy(angle, other.angle);
    copy(baseSize, other.baseSize);
    copy(baseColor, other.baseColor);
    copy(seed, other.seed);
    copy(remainingLife, other.remainingLife);
    copy(totalLife, other.totalLife);
    if (m_HasSpin)
    {
        if (other.m_HasSpin)
            copy(spin, other.spin);
        else
            std::fill_n(spin.begin() + at, count, 0.0f);
    }
    if (withAxis && m_HasSpinAxis && other.m_HasSpinAxis)
        copy(spinAxis, other.spinAxis);
    if (withTimers)
    {
        for (int timer = 0; timer < std::min(m_BirthTimerCount, other.m_BirthTimerCount); ++timer)
            copy(birthTimers[timer], other.birthTimers[timer]);
    }
}

void ParticleBuffer::AttachToBlock(void* block, std::size_t count)
{
    auto* cursor = static_cast<std::uint8_t*>(block);
    const auto attach = [&](auto& array) {
        using Element = typename std::remove_reference_t<decltype(array)>::value_type;
        auto* first = reinterpret_cast<Element*>(cursor);
        array.assign_external(first, first + count);
        cursor += sizeof(Element) * count;
    };
    attach(place);
    attach(motion);
    attach(extraMotion);
    attach(angle);
    if (m_HasSpin)
        attach(spin);
    attach(baseSize);
    attach(baseColor);
    attach(seed);
    attach(remainingLife);
    attach(totalLife);
    if (m_HasSpinAxis)
        attach(spinAxis);
    for (int timer = 0; timer < m_BirthTimerCount; ++timer)
        attach(birthTimers[timer]);
}

void ParticleBuffer::SetLogsHits(bool on)
{
    m_LogsHits = on;
    if (!on)
        hitLog.Clear();
}
