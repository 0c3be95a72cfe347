/*
 * Draws random bytes from the kernel with getrandom and shapes them into text or bounded numbers.
 * Everything goes through one filling helper, which throws rather than return with a buffer partly
 * filled.
 */
#include "Tools/Server/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace
{
void Fill(void* into, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0)
    {
        // May deliver fewer bytes than asked, so the loop goes on with the rest.
        const ssize_t got = getrandom(bytes, size, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "Reading random bytes");
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
}
} // namespace

std::string Random::HexText(std::size_t count)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        unsigned char byte = 0;
        Fill(&byte, 1);
        // High half first: byte 0xA7 becomes "a7".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string Random::Text(std::size_t length, std::string_view alphabet)
{
    std::string text;
    // An empty alphabet makes Below throw, unless length is 0.
    for (std::size_t i = 0; i < length; ++i)
        text += alphabet[Below(alphabet.size())];
    return text;
}

std::uint64_t Random::Below(std::uint64_t bound)
{
    if (bound == 0)
        throw std::invalid_argument("Random::Below needs a positive bound");
    // Values of the last, incomplete run of `bound` are drawn again, so every result is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // For bound 10 the limit is 18446744073709551610, a multiple of 10; the six values from there
    // up are redrawn.
    std::uint64_t value = 0;
    do
        Fill(&value, sizeof value);
    while (value >= limit);
    return value % bound;
}
