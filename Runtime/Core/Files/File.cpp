/*
 * Opens files as stdio streams, refusing kinds that could block, and reads and writes through them
 * while tracking the position. OpenRegularFile checks the descriptor, OpenFileStream wraps it in a
 * stream, and File::Open adds retries and the log message. Along that path errno carries the
 * reason for a failure, so clean-up steps save and restore it. Reads and writes advance the
 * tracked position, Seek uses it to avoid needless seeks, and Fail marks it unknown.
 */
#include "Core/Files/File.h"

#include "Core/Files/PathName.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Core/Threads/Thread.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// These are attempts after the first, so a file that never opens costs five opens and 0.8 seconds
// of sleep.
constexpr int kRetryCount = 4;
constexpr double kSecondsBetweenAttempts = 0.2;

const char* GetModeText(FileMode mode)
{
    switch (mode)
    {
    case FileMode::Read:
        return "rb";
    case FileMode::Write:
        return "wb";
    case FileMode::ReadWrite:
        return "r+b";
    case FileMode::Append:
        return "ab";
    }
    // Reached only by a value outside the enumeration; OpenFileStream then opens nothing.
    return nullptr;
}

int GetOpenFlags(FileMode mode)
{
    switch (mode)
    {
    case FileMode::Read:
        return O_RDONLY;
    case FileMode::Write:
        // Emptied only once it is known to be a regular file.
        return O_WRONLY | O_CREAT;
    case FileMode::ReadWrite:
        // Without O_CREAT: this mode needs a file that exists, as "r+b" does in fopen.
        return O_RDWR;
    case FileMode::Append:
        return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}
} // namespace

int OpenRegularFile(std::string_view path, FileMode mode)
{
    // Without waiting: the open of a named pipe would wait for its other end.
    const int descriptor = ::open(MakeAbsolutePath(path).c_str(), GetOpenFlags(mode) | O_NONBLOCK | O_CLOEXEC,
                                  S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    if (descriptor < 0)
        return -1;
    // A file to be written may be a device too (a sink, a full disk's stand-in), but never a pipe or a socket, whose
    // writes wait on their reader.
    struct stat status = {};
    // ReadWrite is not counted here, so it accepts regular files only.
    const bool isWritten = mode == FileMode::Write || mode == FileMode::Append;
    const bool isAllowed =
        fstat(descriptor, &status) == 0 && (S_ISREG(status.st_mode) || (isWritten && (S_ISCHR(status.st_mode))));
    const int flags = isAllowed ? fcntl(descriptor, F_GETFL) : -1;
    // O_NONBLOCK served the open alone and is taken off again. Emptying comes last, after each
    // check has passed, and is limited to regular files because ftruncate fails on a device.
    if (!isAllowed || flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (mode == FileMode::Write && S_ISREG(status.st_mode) && ftruncate(descriptor, 0) != 0))
    {
        // A refused kind of file sets no errno of its own, so it is reported as EINVAL. The value
        // is saved because close may change errno.
        const int fault = isAllowed ? errno : EINVAL;
        ::close(descriptor);
        errno = fault;
        return -1;
    }
    return descriptor;
}

StdioStream OpenFileStream(std::string_view path, FileMode mode)
{
    const char* modeText = GetModeText(mode);
    const int descriptor = modeText ? OpenRegularFile(path, mode) : -1;
    if (descriptor < 0)
        return nullptr;
    // From here the stream owns the descriptor and fclose closes it. If fdopen fails, the
    // descriptor is still this function's to close. fdopen never empties a file, even with "wb",
    // which is why OpenRegularFile does.
    StdioStream stream(fdopen(descriptor, modeText));
    if (!stream)
    {
        const int fault = errno;
        ::close(descriptor);
        errno = fault;
    }
    return stream;
}

bool File::Open(std::string_view path, FileMode mode, FileOpenFlags flags)
{
    // Must come before the path is set, since Close clears it.
    Close();
    m_Path = path;

    m_Stream = OpenFileStream(path, mode);
    // Taken straight after the attempt, as later calls may change errno before the message is
    // built.
    int fault = errno;
    for (int retry = 0; !m_Stream && flags.retry && retry < kRetryCount; ++retry)
    {
        Thread::Sleep(kSecondsBetweenAttempts);
        m_Stream = OpenFileStream(path, mode);
        fault = errno;
    }

    if (!m_Stream)
    {
        if (!flags.quiet)
            LogError("Failed to open file at path: " + m_Path + " (" + std::strerror(fault) + ")");
        return false;
    }
    m_Position = mode == FileMode::Append ? std::ftell(m_Stream.get()) : 0;
    return true;
}

bool File::Close()
{
    // The stream is released before fclose, so it cannot be closed twice even when closing fails.
    // fclose writes out what is still buffered, so data that Write accepted may fail only here. A
    // file that is not open answers true.
    const bool isFlushed = !m_Stream || std::fclose(m_Stream.release()) == 0;
    // Reported before the path is cleared, because the message names it.
    if (!isFlushed)
        Fail("Closing file ");
    m_Path.clear();
    return isFlushed;
}

std::size_t File::Read(void* buffer, std::size_t size)
{
    if (!m_Stream)
    {
        LogError("Reading failed because the file was not opened");
        return 0;
    }
    if (size == 0)
        return 0;

    // An earlier end of file or error says nothing about this read: the file may have grown since.
    std::clearerr(m_Stream.get());
    const std::size_t count = std::fread(buffer, 1, size, m_Stream.get());
    // On an error the bytes that did arrive are not counted and the answer is 0. A plain end of
    // file gives the short count instead.
    if (std::ferror(m_Stream.get()))
    {
        Fail("Reading from file ");
        return 0;
    }
    Advance(count);
    return count;
}

std::size_t File::ReadAt(std::int64_t offset, void* buffer, std::size_t size)
{
    // A closed file skips Seek, which needs a stream, and goes on to Read, which logs the error.
    // WriteAt does the same with Write.
    if (m_Stream && !Seek(offset))
        return 0;
    return Read(buffer, size);
}

bool File::Write(const void* data, std::size_t size)
{
    if (!m_Stream)
    {
        LogError("Writing failed because the file was not opened");
        return false;
    }

    // Success means that the stream took the bytes; they may still be in its buffer.
    if (size > 0 && std::fwrite(data, 1, size, m_Stream.get()) != size)
    {
        Fail("Writing to file ");
        return false;
    }
    Advance(size);
    return true;
}

bool File::WriteAt(std::int64_t offset, const void* data, std::size_t size)
{
    if (m_Stream && !Seek(offset))
        return false;
    return Write(data, size);
}

void File::LockShared()
{
    // Waits while another holder has an exclusive lock. The lock belongs to the open descriptor
    // and ends when the file is closed, if not before.
    if (m_Stream)
        flock(fileno(m_Stream.get()), LOCK_SH);
}

bool File::IsLockedElsewhere() const
{
    if (!m_Stream)
        return false;

    const int descriptor = fileno(m_Stream.get());
    // Tests by taking the exclusive lock without waiting, which fails if anyone else holds even a
    // shared one. Success replaces a lock from LockShared, and the unlock below then gives it up.
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return true;
    flock(descriptor, LOCK_UN);
    return false;
}

bool File::Seek(std::int64_t offset)
{
    // After ReadAt(0, buffer, 100) has read 100 bytes the position is 100, so ReadAt(100, ...)
    // needs no fseek. The unknown marker is tested separately so that an offset equal to it is not
    // taken for a match.
    const bool isThere = m_Position != kUnknownPosition && m_Position == offset;
    if (!isThere && std::fseek(m_Stream.get(), offset, SEEK_SET) != 0)
    {
        Fail("Seeking in file ");
        return false;
    }
    m_Position = offset;
    return true;
}

void File::Advance(std::size_t size)
{
    // Once unknown, the position stays so until a Seek succeeds; adding to the marker would make a
    // false offset.
    if (m_Position != kUnknownPosition)
        m_Position += static_cast<std::int64_t>(size);
}

void File::Fail(std::string_view action)
{
    // Read first, since building the message and logging may change errno. After a failure the
    // stream's place is uncertain, so the next Seek must really seek.
    const int fault = errno;
    m_Position = kUnknownPosition;
    LogError(ConcatCStrings(action, m_Path) + " failed: " + std::strerror(fault));
}
