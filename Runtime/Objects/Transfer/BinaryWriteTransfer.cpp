/*
 * Writes references as fileID and then pathID, the order BinaryReadTransfer expects; without
 * kTransferConvertReferences the instance ID itself goes into fileID.
 */
#include "Objects/Transfer/BinaryWriteTransfer.h"

#include "Objects/ObjectRegistry.h"

void BinaryWriteTransfer::TransferPPtr(std::int32_t& instanceID)
{
    const FileIDAndPathID stored =
        HasFlag(kTransferConvertReferences) ? InstanceIDToFileIDAndPathID(instanceID) : FileIDAndPathID{instanceID, 0};
    Write(stored.fileID);
    Write(stored.pathID);
}

void BinaryWriteTransfer::TransferTypelessData(std::size_t size, const void* source)
{
    WriteBytes(source, size);
    Align();
}
