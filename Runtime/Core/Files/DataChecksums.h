// The checksum list of a data folder: one line for each file that was shipped in it, with the file's SHA-256, its size
// and its path below the folder ("HEX SIZE PATH"). The builder writes it last, over every file of the folder but the
// downloadable bundles; the player checks a listed file against it before it uses the file, so that a damaged
// installation is told as such instead of being believed. A list that is not there, cannot be read or does not parse
// is itself a damaged file to the player. The list is read once and then only read, from any thread.
#pragma once

#include "Core/Hashing/SHA256.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kDataChecksumsFileName = "checksums";

enum class ShippedFileState
{
    Unlisted,
    Whole,
    Missing,
    Damaged,
};

class DataChecksums
{
public:
    struct Entry
    {
        std::uint64_t size = 0;
        SHA256Digest digest{};
    };

    // The list's text for every regular file below `folder` (links followed), less the list itself and anything
    // below `excluded`. Paths use "/" and are sorted. A file that cannot be read leaves no list: the text is empty
    // and `unreadable` names the file, since a list without it would let it go unchecked.
    static std::string Describe(const std::filesystem::path& folder, const std::filesystem::path& excluded,
                                std::string& unreadable);

    // Reads the folder's list: none when the folder has none; `fault` names the list when it cannot be read, does not
    // parse or names no file.
    static std::optional<DataChecksums> Read(const std::filesystem::path& folder, std::string& fault);

    // The state of a file, by its path below the folder: a listed file is hashed whole.
    ShippedFileState Check(std::string_view relativePath) const;
    // The first path, in sorted order, of a file below the folder's `subfolder` (links followed) that the list does
    // not name; none when it names them all or there is no such subfolder.
    std::optional<std::string> FindUnlisted(std::string_view subfolder) const;
    const std::map<std::string, Entry, std::less<>>& GetEntries() const { return m_Entries; }
    const std::filesystem::path& GetFolder() const { return m_Folder; }

private:
    std::filesystem::path m_Folder;
    std::map<std::string, Entry, std::less<>> m_Entries;
};
