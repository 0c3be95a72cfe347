/*
 * Runs an object's own field walk against a type tree or a memory buffer. Copying state between
 * objects joins these: the layouts are compared first, then the source is written to a temporary
 * buffer and the destination reads that buffer with the same flags.
 */
#include "Objects/Transfer/SerializedState.h"

#include "Core/Log/Log.h"
#include "Objects/Object.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"

namespace
{
bool HaveSameLayout(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID())
        return false;
    // Without type trees of their own, two objects of one class share its layout, so equal class
    // IDs are enough. Otherwise both are described under the same flags, so a difference can only
    // come from the objects.
    if (!source.HasInstanceTypeTree())
        return true;

    TypeTree sourceTree;
    TypeTree destinationTree;
    BuildTypeTree(source, sourceTree, kTransferLiveCopy);
    BuildTypeTree(destination, destinationTree, kTransferLiveCopy);
    return TypeTree::IsEqual(sourceTree, destinationTree);
}
} // namespace

void BuildTypeTree(Object& object, TypeTree& out, TransferFlags flags)
{
    out.Reset();
    const ClassRegistration* record = FindClassRecord(object.GetClassID());
    // Without a class record the size is 0, no address counts as inside the object, and each
    // field's offset stays unknown.
    TypeTreeTransfer transfer(out, flags, &object, record != nullptr ? record->size : 0);
    object.TransferTypeTree(transfer);
}

bool WriteObjectToBuffer(Object& object, dynamic_array<std::uint8_t>& buffer, TransferFlags flags)
{
    buffer.clear();
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(sink, flags);
    object.TransferWrite(transfer);

    // The order matters: the buffer's size is exact only once writing is finished, so the position
    // is compared after that.
    const bool written = transfer.FinishWriting() && transfer.GetPosition() == buffer.size();
    if (!written)
        LogError("Error while writing serialized data.");
    return written;
}

bool ReadObjectFromBuffer(Object& object, std::span<const std::uint8_t> buffer, TransferFlags flags)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(source, 0, buffer.size(), flags);
    object.TransferRead(transfer);

    // End comes before the failure is asked for, so that one arising there is still reported.
    transfer.End();
    if (transfer.HasFailed())
        LogError("Error while reading serialized data.");
    return !transfer.HasFailed();
}

void CopySerializedState(Object& source, Object& destination)
{
    if (!HaveSameLayout(source, destination))
    {
        LogError("Source and Destination Types do not match");
        return;
    }

    dynamic_array<std::uint8_t> buffer(MemoryLabel::SerializationTemp);
    if (!WriteObjectToBuffer(source, buffer, kTransferLiveCopy))
        return;
    ReadObjectFromBuffer(destination, buffer, kTransferLiveCopy);
    destination.OnLoaded(LoadMode::CreatedFromCode);
}
