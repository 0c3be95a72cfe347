/*
 * Loads the stored identifier through a size bound and a strict format check, and falls back to
 * making a random one when either fails. The new text goes to a neighbouring ".part" file that is
 * then renamed over the real path, so an interrupted write does not leave half an identifier
 * there. The first request fixes the result for the whole run.
 */
#include "Platform/DeviceIdentifier.h"

#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"
#include "Core/Log/Log.h"
#include "Platform/DamagedFile.h"

#include <cstdio>
#include <filesystem>
#include <random>

namespace
{
constexpr std::size_t kIdentifierLength = 36;

bool IsIdentifier(const std::string& text)
{
    // The length is settled first, so the loop below only has to tell the four dash positions from
    // the digits. Lower-case digits are refused, in step with the %02X that writes them.
    if (text.size() != kIdentifierLength)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool isDash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (isDash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A version 4 identifier from the system's source of randomness.
std::string MakeIdentifier()
{
    std::random_device source;
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(source());
    // The high half of byte 6 becomes the version and the top two bits of byte 8 the variant: 0xE7
    // turns into 0x47 in the first and 0xA7 in the second.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    char text[kIdentifierLength + 1];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}
} // namespace

std::string LoadOrCreateDeviceIdentifier(const std::string& path)
{
    // Read as a regular file or not at all: a pipe or a device in its place would hold the start up for ever. Whatever
    // lies there and holds no identifier is damaged, and is kept aside before a new one is written.
    if (IsAnythingAt(path))
    {
        std::string bytes;
        std::uint64_t length = 0;
        const WholeFileRead read = ReadStringFromFile(bytes, path, kDeviceIdentifierFileBound, &length);
        if (read == WholeFileRead::Read)
        {
            // Without a line break find gives npos and the whole text is taken, so a missing final
            // newline does no harm.
            const std::string stored = bytes.substr(0, bytes.find('\n'));
            if (IsIdentifier(stored))
                return stored;
        }
        if (read == WholeFileRead::TooLarge)
            SetDamagedFileAside(path, "device identifier file", DescribeOverBound(length, kDeviceIdentifierFileBound));
        else
            SetDamagedFileAside(path, "device identifier file");
    }

    const std::string identifier = MakeIdentifier();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporaryPath = path + ".part";
    const std::string line = identifier + '\n';
    if (!WriteBytesToFile(line.data(), line.size(), temporaryPath))
        error = std::make_error_code(std::errc::io_error);
    if (!error)
        std::filesystem::rename(temporaryPath, path, error);
    if (error)
    {
        // This reuses `error`, which is no longer needed once the branch is taken. The identifier
        // is still returned, but the next run will not find it.
        std::filesystem::remove(temporaryPath, error);
        LogError("The device identifier could not be stored in " + path);
    }
    return identifier;
}

const std::string& GetDeviceUniqueIdentifier()
{
    static const std::string s_Identifier = [] {
        const std::string folder = GetPreferencesDirectory();
        return folder.empty() ? std::string() : LoadOrCreateDeviceIdentifier(AppendPathName(folder, "device-id"));
    }();
    return s_Identifier;
}
