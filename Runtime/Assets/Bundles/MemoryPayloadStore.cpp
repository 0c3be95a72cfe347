/*
 * Stores a payload in blocks of equal size and lists the files that lie in them. Store copies each
 * piece across the block borders, with GetRun turning payload offsets into block memory. The
 * directory is read from the first block, before the end for files that have fully arrived and in
 * Finish for the whole payload, which then gets its CRC check.
 */
#include "Assets/Bundles/MemoryPayloadStore.h"

#include "Assets/Files/SerializedFile.h"
#include "Core/Text/Format.h"

#include <zlib.h>

#include <algorithm>

namespace
{
constexpr std::size_t kBlockSize = SerializedFile::kMemoryBlockSize;
}

// If blocks held 1000 bytes, the range 2300 to 3500 would give the 700 bytes from offset 300 of
// block 2. Callers go on from there for the rest.
std::span<std::uint8_t> MemoryPayloadStore::GetRun(std::size_t start, std::size_t end) const
{
    const std::size_t offset = start % kBlockSize;
    return {m_BlockTable[start / kBlockSize] + offset, std::min(end - start, kBlockSize - offset)};
}

StreamError MemoryPayloadStore::Store(std::span<const std::uint8_t> piece, std::size_t sizeLimit)
{
    // Sized once for the whole limit, because listed files keep a pointer to the table. The extra
    // slot serves a last block that is only partly filled.
    if (m_BlockTable.empty())
        m_BlockTable.resize(sizeLimit / kBlockSize + 1);

    const std::size_t end = GetSize() + piece.size();
    // The block that holds the end offset is made too, even when the piece stops exactly at its
    // border.
    while (m_Blocks.size() <= end / kBlockSize)
    {
        std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kBlockSize]);
        if (block == nullptr)
            return Format("Could not allocate small decompress buffer block (size %zu)", kBlockSize);
        m_BlockTable[m_Blocks.size()] = block.get();
        m_Blocks.push_back(std::move(block));
    }
    while (!piece.empty())
    {
        // The end minus what is left of the piece is the payload offset of the next byte to copy.
        const std::span<std::uint8_t> run = GetRun(end - piece.size(), end);
        std::ranges::copy(piece.first(run.size()), run.begin());
        piece = piece.subspan(run.size());
    }
    return {};
}

StreamError MemoryPayloadStore::ReadDirectoryFromBlocks(std::size_t sizeLimit)
{
    const ScopedLock lock(m_DirectoryMutex);
    const std::size_t stored = GetSize();
    // Only the first block is searched, so the directory has to fit in it. Without any bytes there
    // is no block to point to.
    const std::span<const std::uint8_t> firstBlock = stored > 0 ? GetRun(0, stored) : std::span<std::uint8_t>();
    if (StreamError error = ReadVeltoWebStreamDirectory(m_Directory, firstBlock, sizeLimit))
        return error;

    // Files still on their way are left out. Each call reads the directory afresh, so they appear
    // once their bytes are there.
    std::erase_if(m_Directory, [&](const WebStreamFileEntry& file) { return file.end > stored; });
    for (WebStreamFileEntry& file : m_Directory)
        file.blocks = m_BlockTable.data();
    return {};
}

StreamError MemoryPayloadStore::Finish()
{
    // With the stored size as the limit, a file that ends beyond it is an error here and not just
    // left out.
    if (StreamError error = ReadDirectoryFromBlocks(GetSize()); error || !HasExpectedCRC())
        return error;

    uLong crc = 0;
    // Files count in directory order, without the directory itself or gaps between them.
    for (const WebStreamFileEntry& file : GetFiles())
    {
        for (std::size_t offset = file.start; offset < file.end;)
        {
            const std::span<const std::uint8_t> run = GetRun(offset, file.end);
            crc = crc32_z(crc, run.data(), run.size());
            offset += run.size();
        }
    }
    return CheckVeltoWebStreamCRC(crc);
}
