// The big-endian header of the container that bundles travel in. It says how the payload is stored, where it starts,
// and how much of it each level needs. Parsing trusts nothing and serves any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct VeltoWebStreamHeader
{
    struct Level
    {
        std::uint32_t compressedEnd = 0;
        std::uint32_t uncompressedEnd = 0;
    };

    std::uint32_t streamVersion = 0;
    std::string version;
    std::string engineVersion;
    std::uint32_t byteCount = 0;
    std::uint32_t headerSize = 0;
    // 0 before stream version 2.
    std::uint32_t completeSize = 0;
    std::uint32_t levelsNeeded = 0;
    std::vector<Level> levels;
    bool isComplete = false;
    bool isCompressed = false;
};

enum class HeaderParseResult
{
    Complete = 0,
    NeedsMoreBytes = 1,
    Invalid = 2,
};

// `bytes` is as much of the container as has arrived.
HeaderParseResult ParseVeltoWebStreamHeader(VeltoWebStreamHeader& header, std::span<const std::uint8_t> bytes);
