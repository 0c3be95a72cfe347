#include "Audio/SoundDecoder.h"

#include "Core/Files/File.h"
#include "Core/Files/FileBounds.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace
{
// Longest sound accepted, in samples: an hour of stereo at 48 kHz.
constexpr sf_count_t kMaxSamples = sf_count_t{48000} * 2 * 3600;
// Frames decoded at least at a time.
constexpr std::size_t kBlockFrames = 4096;
// The most samples that the buffer is sized for up front, for each encoded byte: plenty for any sound that is not
// mostly silence, and a bound on what a wrong announced length can make it take before a sample is decoded.
constexpr std::size_t kUpFrontSamplesPerByte = 16;

struct MemoryStream
{
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t GetLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<MemoryStream*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    MemoryStream& stream = *static_cast<MemoryStream*>(user);
    const sf_count_t size = static_cast<sf_count_t>(stream.bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = stream.position;
    else if (whence == SEEK_END)
        base = size;
    // Past the end is a place, as in a file: reads there give nothing. The sound library seeks over a chunk of samples
    // cut short to look for chunks after it; refused, it would read on from the samples as if they were chunks.
    sf_count_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return -1;
    stream.position = target;
    return stream.position;
}

sf_count_t Read(void* destination, sf_count_t count, void* user)
{
    MemoryStream& stream = *static_cast<MemoryStream*>(user);
    const sf_count_t left = std::max<sf_count_t>(static_cast<sf_count_t>(stream.bytes.size()) - stream.position, 0);
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    if (taken > 0)
        std::memcpy(destination, stream.bytes.data() + stream.position, static_cast<std::size_t>(taken));
    stream.position += taken;
    return taken;
}

sf_count_t Write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryStream*>(user)->position;
}

std::uint32_t ReadWord(std::span<const std::uint8_t> bytes, bool bigEndian)
{
    std::uint32_t word = 0;
    for (int index = 0; index < 4; ++index)
        word |= std::uint32_t{bytes[static_cast<std::size_t>(bigEndian ? 3 - index : index)]} << (8 * index);
    return word;
}

// The id, shown with printable letters only, of the first chunk of a list's body that runs past the body's end; empty
// when all of them fit.
std::string FindSubchunkPastItsList(std::span<const std::uint8_t> body, bool bigEndian)
{
    constexpr std::size_t kChunkHeaderSize = 8;
    for (std::size_t at = 0; body.size() - at >= kChunkHeaderSize;)
    {
        const std::uint64_t size = ReadWord(body.subspan(at + 4), bigEndian);
        if (size > body.size() - at - kChunkHeaderSize)
        {
            std::string shown(reinterpret_cast<const char*>(&body[at]), 4);
            std::ranges::replace_if(
                shown, [](char letter) { return letter < ' ' || letter > '~'; }, '?');
            return shown;
        }
        at += kChunkHeaderSize + static_cast<std::size_t>(size + (size & 1));
        if (at > body.size())
            return {};
    }
    return {};
}

// The sound library walks a chunk for as long as its header says, whatever lies there, which for a size of many
// megabytes in a file of a few bytes takes it half a minute, with no read of the bytes meanwhile. So every chunk of a
// chunked file must lie inside the bytes, those after the samples too, but for a chunk of samples that runs to the
// end, which a file cut short still plays up to its end. The wide form gives the size of its samples in its first
// chunk, and the library walks on through samples cut short as if they were chunks: its samples must fit too. Empty
// when the chunks fit, or when the bytes are of another form; otherwise the id of the first chunk that does not.
std::string FindChunkPastTheEnd(std::span<const std::uint8_t> bytes)
{
    struct ChunkedForm
    {
        std::string_view container;
        std::string_view form;
        bool bigEndian;
        std::string_view samplesChunk;
        bool samplesMayBeCut = true;
    };
    constexpr ChunkedForm kForms[] = {
        {"RIFF", "WAVE", false, "data"}, {"RIFX", "WAVE", true, "data"}, {"RF64", "WAVE", false, "data", false},
        {"FORM", "AIFF", true, "SSND"},  {"FORM", "AIFC", true, "SSND"},
    };
    // The wide form's samples chunk says this, and its first chunk "ds64" the size: after the whole file's, 8 bytes.
    constexpr std::uint32_t kSizeInWideHeader = 0xffffffff;
    std::optional<std::uint64_t> wideSamplesSize;
    constexpr std::size_t kHeaderSize = 12;
    constexpr std::size_t kChunkHeaderSize = 8;
    const auto text = [&](std::size_t at) { return std::string_view(reinterpret_cast<const char*>(&bytes[at]), 4); };
    if (bytes.size() < kHeaderSize)
        return {};
    const auto form = std::ranges::find_if(kForms, [&](const ChunkedForm& candidate) {
        return candidate.container == text(0) && candidate.form == text(8);
    });
    if (form == std::end(kForms))
        return {};
    for (std::size_t at = kHeaderSize; bytes.size() - at >= kChunkHeaderSize;)
    {
        const std::string_view id = text(at);
        std::uint64_t size = ReadWord(bytes.subspan(at + 4), form->bigEndian);
        at += kChunkHeaderSize;
        if (id == "ds64" && size >= 16 && size <= bytes.size() - at)
            wideSamplesSize =
                ReadWord(bytes.subspan(at + 8), false) | std::uint64_t{ReadWord(bytes.subspan(at + 12), false)} << 32;
        if (id == form->samplesChunk && size == kSizeInWideHeader && wideSamplesSize.has_value())
            size = *wideSamplesSize;
        if (size > bytes.size() - at && id == form->samplesChunk && form->samplesMayBeCut)
            return {};
        if (size > bytes.size() - at)
        {
            std::string shown(id);
            std::ranges::replace_if(
                shown, [](char letter) { return letter < ' ' || letter > '~'; }, '?');
            return shown;
        }
        // A list's own chunks, after its four-letter kind, are walked the same way, and must lie inside the list.
        if (id == "LIST" && size >= 4)
        {
            if (std::string inner = FindSubchunkPastItsList(bytes.subspan(at + 4, size - 4), form->bigEndian);
                !inner.empty())
                return "LIST/" + inner;
        }
        // Chunks begin on even offsets.
        at += static_cast<std::size_t>(size + (size & 1));
        if (at > bytes.size())
            return {};
    }
    return {};
}

void LogUnreadable(std::string_view name, const std::string& reason)
{
    LogError(Format("The sound '%.*s' cannot be read: %s", static_cast<int>(name.size()), name.data(), reason.c_str()));
}
} // namespace

std::shared_ptr<const SoundData> DecodeSound(std::span<const std::uint8_t> bytes, std::string_view name)
{
    if (const std::string chunk = FindChunkPastTheEnd(bytes); !chunk.empty())
    {
        LogUnreadable(name, Format("its chunk '%s' runs past the end of its %zu bytes", chunk.c_str(), bytes.size()));
        return nullptr;
    }
    MemoryStream stream{bytes};
    SF_VIRTUAL_IO io{GetLength, Seek, Read, Write, Tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    if (file == nullptr)
    {
        LogError(Format("The sound '%.*s' cannot be read: %s", static_cast<int>(name.size()), name.data(),
                        sf_strerror(nullptr)));
        return nullptr;
    }
    auto sound = std::make_shared<SoundData>();
    const bool fits =
        info.channels > 0 && info.samplerate > 0 && info.frames >= 0 && info.frames <= kMaxSamples / info.channels;
    if (fits)
    {
        sound->channels = info.channels;
        sound->frequency = info.samplerate;
        // Decoded straight into the sound, sized once for the length announced. Some forms announce no length or a
        // wrong one: past it the sound grows by half until the data ends, and is trimmed to what was read.
        std::vector<float>& samples = sound->samples;
        const std::size_t channels = static_cast<std::size_t>(info.channels);
        const std::size_t announced = (static_cast<std::size_t>(info.frames) + kBlockFrames) * channels;
        samples.resize(std::min(announced, std::max(bytes.size() * kUpFrontSamplesPerByte, kBlockFrames * channels)));
        std::size_t filled = 0;
        for (;;)
        {
            if (samples.size() - filled < kBlockFrames * channels)
            {
                const std::size_t grown =
                    std::max(samples.size() + samples.size() / 2, filled + kBlockFrames * channels);
                samples.resize(std::min(grown, static_cast<std::size_t>(kMaxSamples) + kBlockFrames * channels));
            }
            const sf_count_t frames = sf_readf_float(file, samples.data() + filled,
                                                     static_cast<sf_count_t>((samples.size() - filled) / channels));
            if (frames <= 0)
                break;
            filled += static_cast<std::size_t>(frames) * channels;
            if (static_cast<sf_count_t>(filled) > kMaxSamples)
                break;
        }
        samples.resize(filled);
        if (samples.capacity() > filled + kBlockFrames * channels)
            samples.shrink_to_fit();
    }
    const int error = sf_error(file);
    sf_close(file);
    if (!fits || error != SF_ERR_NO_ERROR || sound->samples.empty())
    {
        LogError(Format("The sound '%.*s' cannot be read: %s", static_cast<int>(name.size()), name.data(),
                        !fits                      ? "its length or format is out of range"
                        : error != SF_ERR_NO_ERROR ? sf_error_number(error)
                                                   : "it holds no samples"));
        return nullptr;
    }
    return sound;
}

std::shared_ptr<const SoundData> DecodeSoundFileRange(const std::string& path, std::uint64_t offset, std::uint64_t size,
                                                      std::string_view name)
{
    // A regular file or none: a pipe or a device in its place would hold the decoding up for ever.
    const StdioStream file = OpenFileStream(path, FileMode::Read);
    const off_t length = file && fseeko(file.get(), 0, SEEK_END) == 0 ? ftello(file.get()) : -1;
    if (length < 0 || offset > static_cast<std::uint64_t>(length) || size > static_cast<std::uint64_t>(length) - offset)
    {
        LogError(Format("The sound '%.*s' lies outside its file '%s' (%llu bytes from %llu)",
                        static_cast<int>(name.size()), name.data(), path.c_str(), static_cast<unsigned long long>(size),
                        static_cast<unsigned long long>(offset)));
        return nullptr;
    }
    if (size > kSoundFileRangeBound)
    {
        LogError(Format("The sound '%.*s' in '%s' is not read: it %s", static_cast<int>(name.size()), name.data(),
                        path.c_str(), DescribeOverBound(size, kSoundFileRangeBound).c_str()));
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    {
        LogError(Format("The sound '%.*s' cannot be read from '%s'", static_cast<int>(name.size()), name.data(),
                        path.c_str()));
        return nullptr;
    }
    return DecodeSound(bytes, name);
}
