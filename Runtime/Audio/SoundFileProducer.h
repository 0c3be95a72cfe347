// Producers that decode encoded sound (WAV, Ogg Vorbis, MP3 and the other forms the sound library reads) from a
// source of bytes while it plays: a range of a file, bytes held in memory, or bytes that are still arriving. A producer
// belongs to one stream and is called from its worker thread; Interrupt from any thread.
#pragma once

#include "Audio/SoundDownload.h"
#include "Audio/SoundStream.h"
#include "Core/Containers/dynamic_array.h"

#include <cstdint>
#include <memory>
#include <string>

class SoundByteSource
{
public:
    virtual ~SoundByteSource() = default;

    // The whole length in bytes; may wait until it is known. -1 when the bytes cannot be had.
    virtual std::int64_t GetLength() = 0;
    // Copies up to `size` bytes from `offset`, waiting for them while they are still to come. Fewer only at the end;
    // -1 when the bytes cannot be had or the wait was interrupted.
    virtual std::int64_t Read(std::int64_t offset, void* destination, std::int64_t size) = 0;
    virtual void Interrupt() {}
    // Any thread: whether a Read or GetLength waits for bytes still to come.
    virtual bool IsWaiting() const { return false; }
};

// `size` bytes from `offset` of the file at `path`. A range that does not lie inside the file fails, logged.
std::unique_ptr<SoundByteSource> MakeFileRangeSource(std::string path, std::uint64_t offset, std::uint64_t size,
                                                     std::string name);

// Bytes kept in memory, shared with their owner so that a stream may outlive it.
std::unique_ptr<SoundByteSource> MakeMemorySource(std::shared_ptr<const dynamic_array<std::uint8_t>> bytes);

// The bytes of a download, waiting for those still to come. Its length is the one announced, or the received one
// once the transfer has ended.
std::unique_ptr<SoundByteSource> MakeDownloadSource(std::shared_ptr<SoundDownload> download);

std::unique_ptr<SoundProducer> MakeEncodedSoundProducer(std::unique_ptr<SoundByteSource> source, std::string name);
