/*
 * Writes the checksum list of a folder as text, reads it back, and compares files on disk with it.
 * Describe writes the lines that Read takes apart through ParseLine, so the format must change in
 * both together. Read fills the folder and the entries, which Check and FindUnlisted then only
 * look at. The entries' keys are paths relative to the folder with "/" between names, and a lookup
 * finds a file only under that same spelling.
 */
#include "Core/Files/DataChecksums.h"

#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"

#include <charconv>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace
{
// Compares the paths as text, so both must be normalized alike. Against "/d/a", "/d/a/b" gives "b"
// and is below, while "/d/ab" gives "../ab" and is not. The folder itself gives "." and counts as
// below.
bool IsBelow(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    if (folder.empty())
        return false;
    const std::filesystem::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// "HEX SIZE PATH": the path is the rest of the line, spaces and all.
bool ParseLine(std::string_view line, std::string& path, DataChecksums::Entry& entry)
{
    const std::size_t first = line.find(' ');
    // Without a first space `second` becomes npos too, so one test covers both. The path needs at
    // least one character.
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || second + 1 >= line.size())
        return false;
    const std::optional<SHA256Digest> digest = SHA256FromHex(line.substr(0, first));
    const std::string_view size = line.substr(first + 1, second - first - 1);
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), entry.size);
    // The number must fill its whole field: "12x" stops at the x and is refused, as are an empty
    // field and a size beyond 64 bits.
    if (!digest || error != std::errc() || end != size.data() + size.size())
        return false;
    entry.digest = *digest;
    path = line.substr(second + 1);
    // An absolute path would replace the folder when Check joins the two, and ".." could lead out
    // of it. The two dots are refused anywhere, even within a name such as "a..b".
    return !path.starts_with('/') && path.find("..") == std::string::npos;
}
} // namespace

std::string DataChecksums::Describe(const std::filesystem::path& folder, const std::filesystem::path& excluded,
                                    std::string& unreadable)
{
    const std::filesystem::path root = folder.lexically_normal();
    const std::filesystem::path skipped = excluded.empty() ? excluded : excluded.lexically_normal();
    // The map sorts by relative path, so the text does not depend on the order in which the system
    // lists the files.
    std::map<std::string, std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::follow_directory_symlink))
    {
        const std::filesystem::path path = item.path().lexically_normal();
        if (!item.is_regular_file() || IsBelow(path, skipped))
            continue;
        const std::string relative = path.lexically_relative(root).generic_string();
        // Only the list at the top is left out; a file of the same name in a subfolder is listed.
        if (relative != kDataChecksumsFileName)
            files.emplace(relative, path);
    }
    std::ostringstream text;
    for (const auto& [relative, path] : files)
    {
        const std::optional<SHA256Digest> digest = ComputeFileSHA256(path.string());
        if (!digest)
        {
            unreadable = path.string();
            return {};
        }
        text << SHA256ToHex(*digest) << ' ' << std::filesystem::file_size(path) << ' ' << relative << '\n';
    }
    return text.str();
}

// Callers must look at `fault` as well as the result: on a bad line the list comes back with the
// entries read before it. `fault` is not cleared on success, so pass it in empty.
std::optional<DataChecksums> DataChecksums::Read(const std::filesystem::path& folder, std::string& fault)
{
    const std::string path = (folder / kDataChecksumsFileName).string();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    DataChecksums list;
    list.m_Folder = folder.lexically_normal();
    std::string text;
    // The builder lists at least the main data file: an empty list is one that lost its lines.
    if (ReadStringFromFile(text, path, kDataChecksumsFileBound) != WholeFileRead::Read || !text.ends_with('\n'))
    {
        fault = path;
        return list;
    }
    std::size_t start = 0;
    while (start < text.size())
    {
        // Always finds a line end, since the text was checked to end with one. For "A\nB\n",
        // `start` goes 0, 2, 4 and stops at the size.
        const std::size_t end = text.find('\n', start);
        std::string relative;
        Entry entry;
        if (!ParseLine(std::string_view(text).substr(start, end - start), relative, entry))
        {
            fault = path;
            return list;
        }
        // If a path is listed twice, the later line counts.
        list.m_Entries.insert_or_assign(std::move(relative), entry);
        start = end + 1;
    }
    return list;
}

ShippedFileState DataChecksums::Check(std::string_view relativePath) const
{
    const auto found = m_Entries.find(relativePath);
    if (found == m_Entries.end())
        return ShippedFileState::Unlisted;
    const std::string path = (m_Folder / std::string(relativePath)).string();
    if (!IsFileCreated(path))
        return ShippedFileState::Missing;
    // The size is compared first because it costs little; a file cut short is found out without
    // being hashed.
    if (static_cast<std::uint64_t>(GetFileLength(path)) != found->second.size)
        return ShippedFileState::Damaged;
    const std::optional<SHA256Digest> digest = ComputeFileSHA256(path);
    // A file that cannot be hashed counts as damaged.
    return digest && *digest == found->second.digest ? ShippedFileState::Whole : ShippedFileState::Damaged;
}

std::optional<std::string> DataChecksums::FindUnlisted(std::string_view subfolder) const
{
    const std::filesystem::path root = m_Folder / subfolder;
    std::error_code error;
    if (!std::filesystem::is_directory(root, error))
        return std::nullopt;
    // Directory order is not sorted, so the walk gathers every unlisted path before the first one
    // can be told.
    std::set<std::string> unlisted;
    for (auto item = std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::follow_directory_symlink, error);
         !error && item != std::filesystem::recursive_directory_iterator(); item.increment(error))
    {
        // Whatever is not a directory must be listed, so a pipe is reported too, although Describe
        // lists regular files alone.
        if (item->is_directory(error))
            continue;
        // Relative to the data folder, not to `root`, to match the keys: "a.txt" in subfolder
        // "Raw" is looked up as "Raw/a.txt".
        std::string relative = item->path().lexically_normal().lexically_relative(m_Folder).generic_string();
        if (!m_Entries.contains(relative))
            unlisted.insert(std::move(relative));
    }
    if (unlisted.empty())
        return std::nullopt;
    return *unlisted.begin();
}
