/*
 * Hashes the data in one OpenSSL call, which succeeds only if it fills the whole digest.
 */
#include "Core/Hashing/MD5.h"

#include <openssl/evp.h>

int ComputeMD5(std::span<const std::uint8_t> data, MD5Digest& digest)
{
    unsigned int length = 0;
    const int succeeded = EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr);
    return succeeded == 1 && length == digest.size() ? 1 : 0;
}
