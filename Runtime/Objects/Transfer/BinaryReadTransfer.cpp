/*
 * Reads references, raw bytes and arrays from a binary range, or finds an array's bytes in a
 * separate resource image. SetActiveResourceImage marks an image for the next array, and the two
 * methods that read such a field clear the mark, so it holds for one field.
 */
#include "Objects/Transfer/BinaryReadTransfer.h"

#include "Core/Log/Log.h"
#include "Objects/ObjectRegistry.h"

BinaryReadTransfer::BinaryReadTransfer(CacheReaderBase& source, std::size_t start, std::size_t size,
                                       TransferFlags flags)
    : TransferBase(flags)
{
    m_Reader.Init(source, start, size);
}

std::size_t BinaryReadTransfer::ReadArraySize(std::size_t leastElementSize)
{
    // Read unsigned, a negative count is one that no data can hold.
    const std::size_t count = ReadValue<std::uint32_t>();
    // With 10 elements of at least 4 bytes, 40 bytes must be left; otherwise the caller gets 0 and
    // allocates nothing for them.
    return m_Reader.Require(count * leastElementSize) ? count : 0;
}

void BinaryReadTransfer::TransferPPtr(std::int32_t& instanceID)
{
    FileIDAndPathID stored;
    Read(stored.fileID);
    Read(stored.pathID);
    // Both parts are read even when only fileID is used, so the position moves on alike.
    instanceID = HasFlag(kTransferConvertReferences) ? FileIDAndPathIDToInstanceID(stored) : stored.fileID;
}

void BinaryReadTransfer::TransferTypelessData(std::size_t size, void* destination)
{
    if (size == 0)
        return;

    if (destination != nullptr)
        ReadBytes(destination, size);
    else
        m_Reader.Skip(size);
    Align();
}

void BinaryReadTransfer::SetActiveResourceImage(ResourceImageKind kind)
{
    m_ActiveImage = m_Images[static_cast<std::size_t>(kind)];
}

const std::uint8_t* BinaryReadTransfer::GetResourceImagePointer(std::size_t offset, std::size_t size) const
{
    if (m_ActiveImage != nullptr)
    {
        const auto bytes = m_ActiveImage->GetBytes();
        // Comparing with what remains avoids a sum that could wrap: in 100 bytes, offset 90 leaves
        // 10, so a size of 20 is refused.
        if (offset <= bytes.size() && size <= bytes.size() - offset)
            return bytes.data() + offset;
    }
    LogError("Resource image for '" + std::string(m_Reader.GetSourceName()) + "' couldn't be loaded!");
    return nullptr;
}

std::span<const std::uint8_t> BinaryReadTransfer::ReadFromResourceImage(std::size_t elementSize)
{
    const std::size_t size = ReadValue<std::uint32_t>() * elementSize;
    const std::size_t offset = ReadValue<std::uint32_t>();
    const std::uint8_t* bytes = GetResourceImagePointer(offset, size);
    // Cleared on failure too, or the next array would be taken for an image field.
    m_ActiveImage = nullptr;
    return {bytes, bytes != nullptr ? size : 0};
}

StreamedResource BinaryReadTransfer::ReadStreamedResource()
{
    StreamedResource resource;
    Read(resource.size);
    Read(resource.offset);
    // The path has to be taken before the mark is cleared.
    if (m_ActiveImage != nullptr)
        resource.path = m_ActiveImage->GetPath();
    m_ActiveImage = nullptr;
    return resource;
}
