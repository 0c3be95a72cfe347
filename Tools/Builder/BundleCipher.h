// The key under which enciphered bundles are built, and the enciphering itself. The key belongs to the installation
// the bundles are built for: it is made once, at random, beside the bundles, and the player bundle hands it to the
// game as its text table (the initialisation vector on the first line, the key on the second, in decimal bytes).
#pragma once

#include "Tools/Builder/Bytes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

struct BundleKey
{
    std::array<std::uint8_t, 16> iv{};
    std::array<std::uint8_t, 32> key{};
};

// Reads the key file, or makes one readable by its owner only. A file that does not hold a key stops the build.
BundleKey LoadOrMakeBundleKey(const std::filesystem::path& file);

// The two lines of the player bundle's table.
std::string FormatBundleKey(const BundleKey& key);

// AES-256 in CBC mode with PKCS#7 padding.
Bytes EncipherBundle(const Bytes& bundle, const BundleKey& key);
