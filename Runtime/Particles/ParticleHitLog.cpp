/*
 * Gathers hits in one of two arrays and sends messages from the other. A frame's hits go through
 * Add, SortCurrent, Flip and Dispatch in that order: Dispatch compares only neighbouring records,
 * so a body gets a single message pair only if its records were made adjacent before the flip.
 */
#include "Particles/ParticleHitLog.h"

#include "Objects/Component.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/ObjectRegistry.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>

void ParticleHitLog::Flip()
{
    // The indices are 0 and 1, so this swaps them. The hits just gathered stay untouched as the
    // previous array; the ones freed date from the flip before.
    m_Current = 1 - m_Current;
    m_Records[m_Current].clear_dealloc();
}

void ParticleHitLog::SortCurrent()
{
    dynamic_array<ParticleHitRecord>& records = m_Records[m_Current];
    std::sort(records.begin(), records.end(), [](const ParticleHitRecord& a, const ParticleHitRecord& b) {
        return a.bodyInstanceID < b.bodyInstanceID;
    });
}

void ParticleHitLog::Clear()
{
    m_Records[0].clear_dealloc();
    m_Records[1].clear_dealloc();
}

namespace
{
// The game object of the live component `instanceID`, without loading anything.
GameObject* FindBodyObject(InstanceID instanceID)
{
    // The cast yields null for an object that is no component and passes a null result on.
    auto* body = dynamic_cast<Component*>(FindObjectInMemory(instanceID));
    return body != nullptr ? body->GetGameObject() : nullptr;
}
} // namespace

void ParticleHitLog::Dispatch(ParticleSystem& system) const
{
    const GameObject* own = system.GetGameObject();
    if (own == nullptr)
        return;
    // A handler may destroy either object: both are looked up again by instance ID before every message.
    const InstanceID ownID = own->GetInstanceID();
    const auto findOwn = [ownID] { return dynamic_cast<GameObject*>(FindObjectInMemory(ownID)); };
    // The log itself goes with the system when a handler destroys it: walk a copy.
    const dynamic_array<ParticleHitRecord> records = GetPrevious();
    // Without this flag, a first record whose body ID equals kNoInstanceID would pass for a repeat
    // and be skipped.
    bool first = true;
    InstanceID lastBody = kNoInstanceID;
    for (const ParticleHitRecord& record : records)
    {
        // Sorted IDs 4, 4, 9 send for 4 and for 9; the second 4 is skipped.
        if (!first && record.bodyInstanceID == lastBody)
            continue;
        first = false;
        lastBody = record.bodyInstanceID;
        GameObject* bodyObject = FindBodyObject(record.bodyInstanceID);
        GameObject* self = findOwn();
        if (bodyObject == nullptr || self == nullptr)
            continue;
        self->SendMessageToComponents(Messages::kOnParticleCollision,
                                      MessageArgument::FromObject(ClassID::GameObject, bodyObject));
        bodyObject = FindBodyObject(record.bodyInstanceID);
        self = findOwn();
        if (bodyObject != nullptr && self != nullptr)
            bodyObject->SendMessageToComponents(Messages::kOnParticleCollision,
                                                MessageArgument::FromObject(ClassID::GameObject, self));
    }
}
