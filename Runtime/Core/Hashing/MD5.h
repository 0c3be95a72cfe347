// The MD5 digest of some bytes, as reports that name data by it expect. Not for anything that must resist an
// attacker. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

using MD5Digest = std::array<std::uint8_t, 16>;

// Fills `digest` and answers 1, or 0 when the digest could not be computed.
int ComputeMD5(std::span<const std::uint8_t> data, MD5Digest& digest);
