/*
 * Compares ComputeMD5 with known digests, written as hexadecimal text so that a mismatch can be
 * read.
 */
#include "Core/Hashing/MD5.h"

#include <gmock/gmock.h>

#include <string_view>

namespace
{
// High nibble first: 0xd4 becomes "d4", and the 16 bytes make 32 characters.
std::string Hex(const MD5Digest& digest)
{
    std::string text;
    for (const std::uint8_t byte : digest)
    {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

// The digests of RFC 1321's test suite.
TEST(MD5Tests, DigestsAreThoseOfTheStandardsTestSuite)
{
    const std::pair<std::string_view, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    };
    for (const auto& [text, expected] : cases)
    {
        MD5Digest digest{};
        // The result 1 means success; the digest arrives through the second argument.
        EXPECT_EQ(ComputeMD5(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), digest), 1);
        EXPECT_EQ(Hex(digest), expected) << text;
    }
}
} // namespace
