// What a clip needs of bytes that are still arriving: the web layer gives one for a request. The clip and its
// streams read it from their own threads; it must guard its bytes with a lock of its own. The owner destroys it on
// the main thread.
#pragma once

#include <cstdint>
#include <string>

class SoundDownload
{
public:
    virtual ~SoundDownload() = default;

    struct Progress
    {
        // Bytes received so far.
        std::int64_t received = 0;
        // The whole length as far as it can be told yet; 0 while nothing tells it.
        std::int64_t expected = 0;
        // The transfer has ended: with `failed`, before all bytes came.
        bool done = false;
        bool failed = false;
    };

    // Any thread: copies up to `size` received bytes from `offset` and says how far the download is.
    virtual Progress Read(std::int64_t offset, void* destination, std::int64_t size) = 0;
    virtual std::string GetAddress() const = 0;
};
