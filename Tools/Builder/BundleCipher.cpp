/*
 * Reads or makes the bundle key, formats it as text and enciphers a buffer with it through
 * OpenSSL. FormatBundleKey and ParseBytes are the two sides of one text form, used for the key
 * file and for the table the game receives, so they must change together. Once the file exists,
 * later builds get the same key from it.
 */
#include "Tools/Builder/BundleCipher.h"

#include "Tools/Builder/SourceNode.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <fstream>
#include <memory>

namespace
{
// Numbers are written without padding or spaces: 7, 0 and 255 give "7,0,255".
template <std::size_t N>
std::string FormatBytes(const std::array<std::uint8_t, N>& bytes)
{
    std::string line;
    for (std::size_t i = 0; i < N; ++i)
    {
        if (i != 0)
            line += ',';
        line += std::to_string(bytes[i]);
    }
    return line;
}

// Succeeds only with exactly N numbers from 0 to 255. Spaces, signs and empty items such as in
// "1,,2" fail, because from_chars must consume the whole item. On failure `bytes` may already be
// partly filled.
template <std::size_t N>
bool ParseBytes(std::string_view line, std::array<std::uint8_t, N>& bytes)
{
    std::size_t count = 0;
    while (!line.empty())
    {
        const std::size_t comma = line.find(',');
        const std::string_view item = line.substr(0, comma);
        unsigned value = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
        // Testing the count before the store below keeps an item too many from being written past
        // the array.
        if (error != std::errc() || end != item.data() + item.size() || value > 255 || count == N)
            return false;
        bytes[count++] = static_cast<std::uint8_t>(value);
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    return count == N;
}
} // namespace

BundleKey LoadOrMakeBundleKey(const std::filesystem::path& file)
{
    BundleKey made;
    if (std::ifstream in{file})
    {
        std::string ivLine;
        std::string keyLine;
        std::getline(in, ivLine);
        std::getline(in, keyLine);
        if (!ParseBytes(ivLine, made.iv) || !ParseBytes(keyLine, made.key))
            throw BuildError(file.native() + ": expected the bundle key, 16 and 32 decimal bytes on two lines");
        return made;
    }
    if (RAND_bytes(made.iv.data(), static_cast<int>(made.iv.size())) != 1 ||
        RAND_bytes(made.key.data(), static_cast<int>(made.key.size())) != 1)
        throw BuildError("No random bytes for the bundle key");
    std::filesystem::create_directories(file.parent_path());
    {
        // The inner scope closes the stream, and so flushes it, before the permissions are set.
        std::ofstream out(file, std::ios::trunc);
        out << FormatBundleKey(made);
        if (!out)
            throw BuildError(file.native() + ": cannot be written");
    }
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return made;
}

std::string FormatBundleKey(const BundleKey& key)
{
    return FormatBytes(key.iv) + '\n' + FormatBytes(key.key) + '\n';
}

Bytes EncipherBundle(const Bytes& bundle, const BundleKey& key)
{
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    // The padding adds 1 to 16 bytes, so 16 more are always enough: 30 bytes become 32, and 32
    // become 48.
    Bytes out(bundle.size() + 16);
    int written = 0;
    int last = 0;
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data()) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, bundle.data(), static_cast<int>(bundle.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw BuildError("A bundle could not be enciphered");
    // The final call writes the last padded block behind what the update wrote; the length is the
    // sum of both.
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}
