// A file opened for plain or positioned reads and writes. A relative path starts from the base folder. The file
// closes with the object, but only Close tells whether the last writes arrived. One thread at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

enum class FileMode
{
    Read = 0,
    Write = 1,     // creates the file or empties it
    ReadWrite = 2, // the file must exist
    Append = 3,
};

struct FileOpenFlags
{
    bool quiet = false; // log no failure
    bool retry = false; // make up to five attempts, 0.2 s apart
};

struct StdioStreamCloser
{
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using StdioStream = std::unique_ptr<std::FILE, StdioStreamCloser>;

// A file to be read is opened as a regular file or not at all: a device, a named pipe or a socket in a file's place, or
// a link to one, fails as EINVAL at once, so that no read waits for ever or takes bytes without end from it. One to
// be written may also be a device (a sink), never a pipe or a socket, and is emptied only once it is known to be a
// regular file.
// The descriptor, or -1 with errno set.
int OpenRegularFile(std::string_view path, FileMode mode);
// Null on failure, with no message.
StdioStream OpenFileStream(std::string_view path, FileMode mode);

class File
{
public:
    // Closes whatever was open before.
    [[nodiscard]] bool Open(std::string_view path, FileMode mode, FileOpenFlags flags = {});

    // False when buffered data could not be written.
    bool Close();

    // The number of bytes read: fewer than `size` at the end of the file, 0 on failure.
    std::size_t Read(void* buffer, std::size_t size);
    std::size_t ReadAt(std::int64_t offset, void* buffer, std::size_t size);

    bool Write(const void* data, std::size_t size);
    bool WriteAt(std::int64_t offset, const void* data, std::size_t size);

    // Marks the open file as in use until it is closed. Any number of handles may do so.
    void LockShared();

    // Whether an advisory lock is held on the open file through another handle.
    bool IsLockedElsewhere() const;

private:
    static constexpr std::int64_t kUnknownPosition = -1;

    bool Seek(std::int64_t offset);
    void Advance(std::size_t size);
    // Logs the action, the path and why it failed (errno of the call that failed).
    void Fail(std::string_view action);

    std::int64_t m_Position = 0; // remembered to spare seeks
    std::string m_Path;
    StdioStream m_Stream;
};
