// Operations on whole files and on directories. A relative path starts from the base folder. Failures are results.
// Any thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

// 0 when the file cannot be opened.
std::int64_t GetFileLength(std::string_view path);

// What reading a whole file came to.
enum class WholeFileRead
{
    Read,
    Unreadable, // missing, no regular file, or a read that failed
    TooLarge,   // larger than its bound, and left unread
};

// The whole file when it holds at most `bound` bytes: FileBounds.h gives one for each kind of file. A larger file is
// not read at all, so that one grown past all use costs no memory; `length`, when given, then tells its size. Unless
// the file was read, the string is empty.
[[nodiscard]] WholeFileRead ReadStringFromFile(std::string& contents, std::string_view path, std::uint64_t bound,
                                               std::uint64_t* length = nullptr);

// The first `size` bytes. A shorter file fails and leaves the buffer untouched.
[[nodiscard]] bool ReadFileBytes(std::string_view path, void* buffer, std::size_t size);

// Creates or replaces the file.
[[nodiscard]] bool WriteBytesToFile(const void* data, std::size_t size, std::string_view path);

// Both follow symbolic links.
bool IsFileCreated(std::string_view path);
bool IsDirectoryCreated(std::string_view path);

// True when the directory exists afterwards. The recursive form creates missing parents too.
bool CreateDirectory(std::string_view path);
bool CreateDirectoryRecursive(std::string_view path);

// A directory goes with everything in it; of a symbolic link only the link goes. An empty or missing path fails.
bool DeleteFileOrDirectory(std::string_view path);

// Adds `path` joined with the name of each entry that is not hidden or temporary.
bool GetFolderContentsAtPath(std::string_view path, std::set<std::string>& paths);

// Whether the file, or any listed file below the directory, is locked or cannot be opened.
bool IsFileOrDirectoryInUse(std::string_view path);
