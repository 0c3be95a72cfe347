/*
 * Builds the downloadable container: an identification, seven size words, padding, and the
 * payload, either raw or compressed. PackBundle first joins the files and makes the identification
 * from a checksum of the result, and compresses only if the previous container does not begin with
 * the same identification. Anything that changes how the payload is stored must therefore show in
 * the identification, or old containers are kept.
 */
#include "Tools/Builder/BundleContainer.h"

#include "Assets/Files/SerializedFileMetadata.h"
#include "Core/Text/Format.h"
#include "Tools/Builder/SourceNode.h"

#include <lzma.h>

#include <algorithm>
#include <cinttypes>
#include <memory>

namespace
{
constexpr std::size_t kStreamVersion = 2;
constexpr std::size_t kLevelCount = 1;

// The directory is a count followed by each file's name, offset and size, with offsets counted
// from the payload's start. Files "a" with 5 bytes and "b" with 3 need a directory of 4 + 10 + 10
// = 24 bytes, so "a" lies at 24, ends at 29, and "b" lies at 32.
Bytes JoinUnderDirectory(const std::vector<BundledFile>& files)
{
    std::size_t directorySize = kWordSize;
    for (const BundledFile& file : files)
        directorySize += file.name.size() + 1 + 2 * kWordSize;

    Bytes payload;
    AppendBigEndianWord(payload, files.size());
    std::size_t end = directorySize;
    for (const BundledFile& file : files)
    {
        AppendTerminated(payload, file.name);
        // This rounding must match the PadToWord below, or the offsets would miss the bytes they
        // describe.
        AppendBigEndianWord(payload, RoundUpToWord(end));
        AppendBigEndianWord(payload, file.bytes.size());
        end = RoundUpToWord(end) + file.bytes.size();
    }
    for (const BundledFile& file : files)
    {
        PadToWord(payload);
        Append(payload, file.bytes);
    }
    return payload;
}

Bytes Compress(const Bytes& payload)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    lzma_stream stream = LZMA_STREAM_INIT;
    // Frees the encoder's memory on every way out, including the throw below.
    const std::unique_ptr<lzma_stream, decltype(&lzma_end)> endStream(&stream, lzma_end);

    // The loop below never supplies more output space, so the buffer has to hold the whole result
    // from the start.
    Bytes compressed(lzma_stream_buffer_bound(2 * payload.size()));
    lzma_ret result = lzma_alone_encoder(&stream, &options);
    stream.next_in = payload.data();
    stream.avail_in = payload.size();
    stream.next_out = compressed.data();
    stream.avail_out = compressed.size();
    // A failed setup skips the loop and reaches the same check as a failed encoding.
    while (result == LZMA_OK)
        result = lzma_code(&stream, LZMA_FINISH);
    if (result != LZMA_STREAM_END)
        throw BuildError(Format("compressing a bundle failed with code %d", result));
    compressed.resize(stream.total_out);

    // The encoder leaves the size in its header open, and the player wants to know it in advance.
    constexpr std::size_t kPropertiesSize = 5;
    const std::uint64_t size = payload.size();
    // The size takes the eight bytes after the five property bytes and is copied in the machine's
    // own byte order, which has to be little-endian for this format.
    std::ranges::copy_n(reinterpret_cast<const std::uint8_t*>(&size), sizeof(size), &compressed[kPropertiesSize]);
    return compressed;
}

// The header up to its sizes. The player does not read the version text, so it carries a checksum of the payload.
Bytes MakeIdentification(const Bytes& payload, BundleCompression compression)
{
    Bytes header;
    AppendTerminated(header, compression == BundleCompression::Lzma ? "VeltoWeb" : "VeltoRaw");
    AppendBigEndianWord(header, kStreamVersion);
    AppendTerminated(header, Format("%016" PRIx64, lzma_crc64(payload.data(), payload.size(), 0)));
    AppendTerminated(header, kEngineVersion);
    return header;
}
} // namespace

Bytes PackBundle(const std::vector<BundledFile>& files, BundleCompression compression, Bytes previous)
{
    const Bytes payload = JoinUnderDirectory(files);
    Bytes container = MakeIdentification(payload, compression);
    // Reaching the end of `container` means that `previous` begins with the whole identification.
    // That covers the compression, the stream version, the payload's checksum and the engine
    // version, so changing lzma to raw repacks even the same files. An empty `previous` never
    // matches.
    if (std::ranges::mismatch(container, previous).in1 == container.end())
        return previous;

    constexpr std::size_t kSizeWords = 7;
    const Bytes stored = compression == BundleCompression::Lzma ? Compress(payload) : payload;
    // The header size counts the seven words that state it, so it is worked out before any is
    // appended. An identification of 45 bytes gives 45 + 28 = 73, rounded up to 76.
    const std::size_t headerSize = RoundUpToWord(container.size() + kSizeWords * kWordSize);
    const std::size_t completeSize = headerSize + stored.size();
    const std::size_t levelsNeeded = kLevelCount;
    const std::size_t sizes[kSizeWords] = {completeSize,  headerSize,     levelsNeeded, kLevelCount,
                                           stored.size(), payload.size(), completeSize};
    for (const std::size_t word : sizes)
        AppendBigEndianWord(container, word);
    PadToWord(container);
    Append(container, stored);
    return container;
}
