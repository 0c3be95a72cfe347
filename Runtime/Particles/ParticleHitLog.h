// The collision hits of a particle system with world colliders: the current frame's and the previous one's. The update
// job adds to the current array; at the end of a frame the main thread flips the arrays and sends the previous
// frame's hits as "OnParticleCollision", once for each body.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Core/Math/Vector3f.h"

#include <cstdint>

class ParticleSystem;

struct ParticleHitRecord
{
    // World space.
    Vector3f position;
    Vector3f normal;
    Vector3f velocity;
    std::int32_t colliderInstanceID = 0;
    // The rigidbody the collider is attached to, or the collider itself.
    std::int32_t bodyInstanceID = 0;
};

class ParticleHitLog
{
public:
    void Add(const ParticleHitRecord& record) { m_Records[m_Current].push_back(record); }
    // Makes the other array current and empties it, memory freed.
    void Flip();
    // Orders the current array by body instance ID.
    void SortCurrent();
    // Sends one message pair for each body of the array that is not current. Main thread.
    void Dispatch(ParticleSystem& system) const;
    // Empties both arrays and frees their memory.
    void Clear();

    const dynamic_array<ParticleHitRecord>& GetCurrent() const { return m_Records[m_Current]; }
    const dynamic_array<ParticleHitRecord>& GetPrevious() const { return m_Records[1 - m_Current]; }

private:
    dynamic_array<ParticleHitRecord> m_Records[2] = {dynamic_array<ParticleHitRecord>(MemoryLabel::DynamicArray),
                                                     dynamic_array<ParticleHitRecord>(MemoryLabel::DynamicArray)};
    int m_Current = 0;
};
