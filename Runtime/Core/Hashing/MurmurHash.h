// Two published, fast hash functions for tables and sort keys. They are no defence against chosen input. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

std::uint64_t MurmurHash64A(std::span<const std::byte> bytes, std::uint64_t seed);

// The incremental variant, MurmurHash2A.
std::uint32_t MurmurHash2(std::span<const std::byte> bytes, std::uint32_t seed);
