// The number by which an engine object is known for its whole life. Objects made at run time have
// negative IDs and objects of serialized files positive ones. Every ID is even and none is reused.
#pragma once

#include <cstdint>

using InstanceID = std::int32_t;

inline constexpr InstanceID kNoInstanceID = 0;

// How a serialized file names an object: file 0 is the file itself, file n its nth external reference.
struct FileIDAndPathID
{
    std::int32_t fileID = 0;
    std::int32_t pathID = 0;
};
