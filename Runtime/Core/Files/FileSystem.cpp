/*
 * Reads, writes, lists, tests and deletes whole files and directories, and reports failure through
 * return values. Whole-file reads open a stream, take the length from that open stream and then
 * read from it, so length and contents belong to one file even if the path is replaced meanwhile.
 * Directory operations make the path absolute first. The in-use test builds on the listing and
 * calls itself for each entry.
 */
#include "Core/Files/FileSystem.h"

#include "Core/Files/File.h"
#include "Core/Files/PathName.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

namespace
{
constexpr mode_t kDirectoryPermissions = 0755;

// Nothing unless the stream is a regular file: a directory opens too, but its end offset is meaningless.
std::optional<std::size_t> GetLength(const StdioStream& stream)
{
    struct stat status;
    if (!stream || fstat(fileno(stream.get()), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_size;
}

bool ReadExactly(const StdioStream& stream, void* buffer, std::size_t size)
{
    // Asking for nothing succeeds without touching the stream, so an empty file counts as read.
    return size == 0 || std::fread(buffer, 1, size, stream.get()) == size;
}
} // namespace

std::int64_t GetFileLength(std::string_view path)
{
    // An empty file, a directory and a missing file all give 0, so the result alone cannot tell
    // them apart.
    return static_cast<std::int64_t>(GetLength(OpenFileStream(path, FileMode::Read)).value_or(0));
}

WholeFileRead ReadStringFromFile(std::string& contents, std::string_view path, std::uint64_t bound,
                                 std::uint64_t* length)
{
    contents.clear();
    const StdioStream stream = OpenFileStream(path, FileMode::Read);
    const std::optional<std::size_t> size = GetLength(stream);
    if (!size)
        return WholeFileRead::Unreadable;
    // Set before the bound is checked, so that a caller can name the size of a refused file. When
    // the file is unreadable at this point, the variable keeps its old value.
    if (length != nullptr)
        *length = *size;
    if (*size > bound)
        return WholeFileRead::TooLarge;

    // The length was fixed above. If the file shrinks before the read, the read comes up short and
    // the result is Unreadable; bytes appended meanwhile are left out.
    contents.resize(*size);
    if (ReadExactly(stream, contents.data(), contents.size()))
        return WholeFileRead::Read;
    contents.clear();
    return WholeFileRead::Unreadable;
}

bool ReadFileBytes(std::string_view path, void* buffer, std::size_t size)
{
    const StdioStream stream = OpenFileStream(path, FileMode::Read);
    const std::optional<std::size_t> length = GetLength(stream);
    // The length is compared before the read, which keeps the buffer untouched for a short file. A
    // read that fails midway may still have changed it.
    return length && *length >= size && ReadExactly(stream, buffer, size);
}

bool WriteBytesToFile(const void* data, std::size_t size, std::string_view path)
{
    File file;
    // Close belongs to the result because buffered bytes may fail only when they are flushed.
    return file.Open(path, FileMode::Write) && file.Write(data, size) && file.Close();
}

bool IsFileCreated(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(MakeAbsolutePath(path), error);
}

bool IsDirectoryCreated(std::string_view path)
{
    std::error_code error;
    return std::filesystem::is_directory(MakeAbsolutePath(path), error);
}

bool CreateDirectory(std::string_view path)
{
    // mkdir also fails when the directory is already there, perhaps made by another thread a
    // moment ago, so a failure is settled by looking for the directory.
    return mkdir(MakeAbsolutePath(path).c_str(), kDirectoryPermissions) == 0 || IsDirectoryCreated(path);
}

bool CreateDirectoryRecursive(std::string_view path)
{
    const std::string parent = DeleteLastPathNameComponent(path);
    // The recursion stops at a parent that exists or is empty, as for "a" or "/a". For "a/b/c"
    // with nothing there it makes "a", then "a/b", and the line below makes "a/b/c".
    const bool hasParent = parent.empty() || IsDirectoryCreated(parent) || CreateDirectoryRecursive(parent);
    return hasParent && CreateDirectory(path);
}

bool DeleteFileOrDirectory(std::string_view path)
{
    // An empty path would name the base folder.
    if (path.empty())
        return false;

    std::error_code error;
    // remove_all answers 0 for a missing path and the largest integer on an error, so the count
    // alone would let an error pass as success.
    return std::filesystem::remove_all(MakeAbsolutePath(path), error) > 0 && !error;
}

bool GetFolderContentsAtPath(std::string_view path, std::set<std::string>& paths)
{
    using std::filesystem::directory_iterator;

    std::error_code error;
    // An error turns the iterator into the end iterator, which stops the loop. Entries found
    // before it stay in the set although the result is false.
    for (directory_iterator entry(MakeAbsolutePath(path), error); entry != directory_iterator(); entry.increment(error))
    {
        const std::string name = entry->path().filename();
        if (!IsHiddenOrTemporaryName(name))
            paths.insert(AppendPathName(path, name));
    }
    return !error;
}

bool IsFileOrDirectoryInUse(std::string_view path)
{
    if (IsFileCreated(path))
    {
        File file;
        // A file that cannot be opened counts as in use.
        return !file.Open(path, FileMode::Read) || file.IsLockedElsewhere();
    }

    std::set<std::string> contents;
    GetFolderContentsAtPath(path, contents);
    // An empty directory or a missing path lists nothing and so counts as not in use.
    return std::ranges::any_of(contents, IsFileOrDirectoryInUse);
}
