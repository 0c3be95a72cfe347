// The SHA-256 digest of some bytes or of a whole file, as the data folder's checksum list holds them. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

using SHA256Digest = std::array<std::uint8_t, 32>;

SHA256Digest ComputeSHA256(std::span<const std::uint8_t> data);

// The digest of the file's bytes, read in blocks; none when the file cannot be read to its end.
std::optional<SHA256Digest> ComputeFileSHA256(std::string_view path);

// 64 lower-case hexadecimal digits, and back; none for any other text.
std::string SHA256ToHex(const SHA256Digest& digest);
std::optional<SHA256Digest> SHA256FromHex(std::string_view text);
