/*
 * Turns a description of objects and externals into the bytes of a serialized file, and loads the
 * result as `Link` assets. Object bytes and their table entries grow side by side in one loop, so
 * each start is known before the layout is chosen. Version 9 puts the metadata before the data,
 * the others after it. Header words are big-endian whatever the file's own byte order.
 */
#include "Tests/Assets/Files/HandMadeFile.h"

#include "Objects/Transfer/Transfers.h"

#include <algorithm>

template <class TransferFunction>
void Link::Transfer(TransferFunction& transfer)
{
    // The base goes first because `StoredLink` lays the name before the reference.
    Super::Transfer(transfer);
    transfer.Transfer(m_Next, "m_Next");
    if constexpr (TransferFunction::IsReading())
        m_ReadFlags = transfer.GetFlags();
}
INSTANTIATE_OBJECT_TRANSFER(Link);

namespace
{
std::string Number(std::uint64_t value, std::size_t width, bool isBigEndian)
{
    std::string bytes;
    for (std::size_t i = 0; i < width; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    if (isBigEndian)
        std::ranges::reverse(bytes);
    return bytes;
}

// Negating the unsigned size gives the bytes missing to a multiple of four: 5 gives 3, 8 gives 0.
std::string Padded(const std::string& bytes)
{
    return bytes + std::string(-bytes.size() % 4, '\0');
}
} // namespace

// Always little-endian, so a big-endian file needs object bytes made another way.
std::string StoredLink(const std::string& name, std::int32_t fileID, std::int32_t pathID)
{
    return Number(name.size(), 4, false) + Padded(name) + Number(fileID, 4, false) + Number(pathID, 4, false);
}

std::string HandMadeFile::Assemble() const
{
    const auto word = [this](std::uint64_t value) { return Number(value, 4, isBigEndian); };
    const auto headerWord = [](std::uint64_t value) { return Number(value, 4, true); };
    const std::string byteOrder(1, isBigEndian);

    // Each version added its fields to the metadata; files of every version are read.
    std::string metadata;
    if (version > 6)
        metadata += engineVersion + '\0';
    if (version > 7)
        metadata += word(buildTarget);
    metadata += word(typeTreeCount);
    if (version > 6)
        metadata += word(hasBigIDs);
    std::string data;
    metadata += word(objects.size());
    for (const StoredObject& object : objects)
    {
        metadata += hasBigIDs ? Number(0xABCD'0000'0000 + object.pathID, 8, isBigEndian) : word(object.pathID);
        const std::size_t size = object.storedSize.value_or(object.bytes.size());
        // Version 9 counts starts from the data, the others from the file's start, past the 20
        // header bytes.
        const std::size_t start = object.storedStart.value_or(data.size() + (version == 9 ? 0 : 20));
        metadata += word(start) + word(size) + word(object.classID);
        metadata += Number(object.classID, 2, isBigEndian) + Number(object.isDestroyed, 2, isBigEndian);
        // The table keeps the unpadded size; padding only aligns the next object's start.
        data += Padded(object.bytes);
    }
    metadata += word(externals.size());
    // Every external has the GUID 1-2-3-4 and type 3, where the version stores them.
    for (const std::string& path : externals)
    {
        if (version >= 6)
            metadata += '\0';
        if (version >= 5)
            metadata += word(1) + word(2) + word(3) + word(4) + word(3);
        metadata += path + '\0';
    }
    if (version >= 5)
        metadata += '\0';
    // Cut before the header is built, so its sizes match the shortened metadata. The cut must not
    // exceed the metadata's size.
    metadata.resize(metadata.size() - metadataCut);

    if (version != 9)
    {
        metadata = byteOrder + metadata;
        return headerWord(metadata.size()) + headerWord(20 + data.size() + metadata.size()) + headerWord(version) +
               headerWord(0xDEAD) + headerWord(0) + data + metadata;
    }
    // The offset counts the padding, the header's metadata size does not: 41 bytes of metadata put
    // the data at 64.
    const std::size_t dataOffset = 20 + Padded(metadata).size();
    return headerWord(metadata.size()) + headerWord(dataOffset + data.size()) + headerWord(version) +
           headerWord(dataOffset) + Padded(byteOrder) + Padded(metadata) + data;
}

void HandMadeFileTest::RegisterTestClasses()
{
    AssetTest::RegisterTestClasses();
    RegisterObjectClass<Link>();
}

Link* HandMadeFileTest::Load(std::string_view path, PathID pathID)
{
    return PPtr<Link>(GetPersistentManager().InstanceIDForPathAndPathID(path, pathID)).Get();
}
