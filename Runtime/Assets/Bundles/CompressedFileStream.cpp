/*
 * Unpacks an LZMA payload piece by piece into the store. The first Write starts the decoder from
 * the header, and from then on Write runs Decode into one fixed buffer and appends each result to
 * the store, whose size tells how much is still missing. Finish gives back the decoder's memory
 * before the store completes the payload. Decoders on different threads share one kept dictionary,
 * guarded by a mutex.
 */
#include "Assets/Bundles/CompressedFileStream.h"

#include "Core/Process/RuntimeInitializers.h"
#include "Core/Text/Format.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace
{
constexpr std::size_t kPropertiesSize = 5;
constexpr std::size_t kHeaderSize = kPropertiesSize + sizeof(std::uint64_t);
constexpr std::uint64_t kUnknownSize = UINT64_MAX;
constexpr std::size_t kOutputSize = 262144;
constexpr std::uint64_t kDecoderMemoryLimit = 300 << 20;

// Nearly every bundle asks for a dictionary of this size, so one is kept for whichever stream comes next.
constexpr std::size_t kSharedDictionarySize = 8 << 20;
Mutex s_DictionaryMutex;
void* s_Dictionary = nullptr;
bool s_IsDictionaryInUse = false;

// Lends the kept dictionary to one decoder at a time, and only for a request of exactly 8388608
// bytes. Any other request, or a second one meanwhile, gets memory of its own.
void* AllocateForDecoder(void*, std::size_t count, std::size_t size)
{
    const ScopedLock lock(s_DictionaryMutex);
    if (count * size != kSharedDictionarySize || s_IsDictionaryInUse)
        return std::malloc(count * size);
    if (s_Dictionary == nullptr)
        s_Dictionary = std::malloc(kSharedDictionarySize);
    // A failed allocation leaves the flag unset, so the next request tries again.
    s_IsDictionaryInUse = s_Dictionary != nullptr;
    return s_Dictionary;
}

void FreeForDecoder(void*, void* memory)
{
    const ScopedLock lock(s_DictionaryMutex);
    // Once ReleaseSharedDictionary has forgotten a lent dictionary, it no longer matches here and
    // is freed like other memory.
    if (memory == s_Dictionary)
        s_IsDictionaryInUse = false;
    else
        std::free(memory);
}

// A dictionary that is in use becomes its decoder's own.
void ReleaseSharedDictionary()
{
    const ScopedLock lock(s_DictionaryMutex);
    if (!std::exchange(s_IsDictionaryInUse, false))
        std::free(s_Dictionary);
    s_Dictionary = nullptr;
}

constexpr lzma_allocator kDecoderAllocator = {AllocateForDecoder, FreeForDecoder, nullptr};
const RuntimeInitializer s_Initializer(nullptr, ReleaseSharedDictionary);
} // namespace

StreamError CompressedFileStream::StartDecoder(std::span<const std::uint8_t> data)
{
    if (data.size() < kHeaderSize)
        return Format("Invalid Velto Web File (LZMA header to short, got %zu, needed %zu).", data.size(), kHeaderSize);

    // Only the low half of a given size counts.
    std::array<std::uint8_t, kHeaderSize> header;
    std::ranges::copy(data.first(kHeaderSize), header.begin());
    std::uint64_t size = 0;
    std::memcpy(&size, &header[kPropertiesSize], sizeof(size));
    // An unknown size is all ones, so the cast turns it into 4294967295, which is also the store's
    // maximum.
    m_TotalSize = static_cast<std::uint32_t>(size);
    if (size != kUnknownSize)
        std::ranges::fill(std::span(header).last(sizeof(std::uint32_t)), 0);

    m_Output.resize(kOutputSize);
    m_Decoder.allocator = &kDecoderAllocator;
    lzma_ret result = lzma_alone_decoder(&m_Decoder, kDecoderMemoryLimit);
    // The decoder gets the header by itself. It must use it up here, since the array is gone after
    // the return.
    m_Decoder.next_in = header.data();
    m_Decoder.avail_in = header.size();
    if (result == LZMA_OK)
        result = Decode();
    if (result == LZMA_OK)
        return {};
    return Format("Invalid Velto Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)", result,
                  header[0], header[1], header[2], header[3], header[4]);
}

lzma_ret CompressedFileStream::Decode()
{
    m_Decoder.next_out = m_Output.data();
    // Output starts at the front of the buffer again, so the previous output must be in the store
    // by now. The limit keeps the store within the total: with 300000 bytes expected and 262144
    // stored, 37856 remain.
    m_Decoder.avail_out = std::min(kOutputSize, m_TotalSize - GetProcessedSize());
    return lzma_code(&m_Decoder, LZMA_RUN);
}

StreamError CompressedFileStream::Write(std::span<const std::uint8_t> data)
{
    if (m_Output.empty())
    {
        if (StreamError error = StartDecoder(data))
            return error;
        data = data.subspan(kHeaderSize);
    }

    m_Decoder.next_in = data.data();
    m_Decoder.avail_in = data.size();
    // After a full output buffer the decoder may hold more, even with its input used up.
    while (GetProcessedSize() < m_TotalSize && (m_Decoder.avail_in > 0 || m_Decoder.avail_out == 0))
    {
        const lzma_ret result = Decode();
        if (result != LZMA_OK && result != LZMA_STREAM_END)
            return "Invalid Velto Web File (Decompression Failure).";
        if (StreamError error = GetStore().Append(GetOutput(), m_TotalSize))
            return error;
        // An end marker settles a size that was unknown, which also ends the loop.
        if (result == LZMA_STREAM_END)
            m_TotalSize = GetProcessedSize();
    }
    return {};
}

StreamError CompressedFileStream::Finish()
{
    // The destructor may call this again without harm, because lzma_end clears the stream's
    // internal state.
    lzma_end(&m_Decoder);
    m_Output = std::vector<std::uint8_t>();
    return FileStream::Finish();
}
