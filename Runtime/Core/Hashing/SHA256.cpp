/*
 * Computes SHA-256 digests with OpenSSL, in one call for memory or block by block for a file, and
 * converts them to and from hexadecimal text. A file's blocks all feed one context, so memory use
 * does not grow with the file. A failure to open, read or hash it gives no digest at all, not one
 * of a part.
 */
#include "Core/Hashing/SHA256.h"

#include "Core/Files/File.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace
{
constexpr std::size_t kReadBlockSize = 1 << 20;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Upper-case digits give -1 like any other character, so SHA256FromHex accepts just the form that
// SHA256ToHex writes.
int HexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}
} // namespace

SHA256Digest ComputeSHA256(std::span<const std::uint8_t> data)
{
    SHA256Digest digest{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::optional<SHA256Digest> ComputeFileSHA256(std::string_view path)
{
    const StdioStream stream = OpenFileStream(path, FileMode::Read);
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!stream || context == nullptr || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    std::vector<std::uint8_t> block(kReadBlockSize);
    // fread returns 0 both at the end of the file and on an error, so the end of this loop does
    // not tell which it was.
    while (const std::size_t read = std::fread(block.data(), 1, block.size(), stream.get()))
    {
        if (EVP_DigestUpdate(context.get(), block.data(), read) != 1)
            return std::nullopt;
    }
    // Without this check a read error would yield the digest of the file's first part.
    if (std::ferror(stream.get()))
        return std::nullopt;
    SHA256Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        return std::nullopt;
    return digest;
}

std::string SHA256ToHex(const SHA256Digest& digest)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest)
    {
        // The high nibble goes first, so 0xa7 reads "a7"; GUIDToString uses the opposite order.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::optional<SHA256Digest> SHA256FromHex(std::string_view text)
{
    SHA256Digest digest{};
    // Exactly 64 characters are needed, which also keeps both indexes below in range.
    if (text.size() != digest.size() * 2)
        return std::nullopt;
    for (std::size_t index = 0; index < digest.size(); ++index)
    {
        const int high = HexValue(text[index * 2]);
        const int low = HexValue(text[index * 2 + 1]);
        // This must precede the shift, as -1 would spoil the byte. For "a7" the values 10 and 7
        // combine to 167.
        if (high < 0 || low < 0)
            return std::nullopt;
        digest[index] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return digest;
}
