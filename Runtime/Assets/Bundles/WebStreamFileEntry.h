// One file in the directory of a bundle's payload. The offsets count from the start of the payload.
#pragma once

#include <cstdint>
#include <string>

struct WebStreamFileEntry
{
    std::string name;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // The payload's blocks, which live as long as the stream. Null when the file went to the download cache.
    const std::uint8_t* const* blocks = nullptr;
};
