/*
 * Walks the graph of strong references with an explicit stack. RemapID records an ID and queues
 * it; the outermost call starts the walk, in which TransferRemap leads back to RemapID, and those
 * nested calls only queue. Recording before queuing ends cycles: if A and B refer to each other,
 * meeting A again adds nothing.
 */
#include "Objects/Transfer/IDCollectorFunctor.h"

#include "Objects/Object.h"
#include "Objects/Transfer/IDRemapTransfer.h"

std::int32_t IDCollectorFunctor::RemapID(std::int32_t instanceID, TransferMetaFlags metaFlags)
{
    const bool isStrong = (metaFlags & kMetaStrongReference) != 0;
    if (isStrong && InstanceIDToObject(instanceID) != nullptr && m_Collected.insert(instanceID).second)
    {
        m_Pending.push_back(instanceID);
        if (!m_IsWalking)
            WalkPendingObjects();
    }
    return instanceID;
}

void IDCollectorFunctor::WalkPendingObjects()
{
    m_IsWalking = true;
    IDRemapTransfer transfer(*this, kNoTransferFlags, /*writeBack=*/false);
    while (!m_Pending.empty())
    {
        Object* object = FindObjectInMemory(m_Pending.back());
        // The ID is popped before its object is walked, because the walk can push new ones on top.
        m_Pending.pop_back();
        if (object != nullptr)
            object->TransferRemap(transfer);
    }
    m_IsWalking = false;
}

void CollectStrongReferences(const Object& object, std::set<std::int32_t>& collected)
{
    IDCollectorFunctor(collected).RemapID(object.GetInstanceID(), kMetaStrongReference);
}
