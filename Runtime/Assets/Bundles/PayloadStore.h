// Where a bundle's unpacked payload goes: memory or the download cache. The payload opens with a directory of its
// files, which the store reads and checks. One thread writes; the const functions and RefreshDirectory serve any.
#pragma once

#include "Assets/Bundles/WebStreamFileEntry.h"
#include "Core/Threads/Mutex.h"

#include <atomic>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// The message of a step that failed; nothing when it worked.
using StreamError = std::optional<std::string>;

inline constexpr const char* kBadFileLengthError = "Bad file length.";
inline constexpr const char* kDirectoryError = "Invalid Velto Web File (Can't read Directory).";

class PayloadStore
{
public:
    static constexpr std::size_t kMaximumSize = std::numeric_limits<std::uint32_t>::max();

    // An `expectedCRC` of 0 is not checked.
    explicit PayloadStore(std::uint32_t expectedCRC) : m_ExpectedCRC(expectedCRC) {}
    virtual ~PayloadStore() = default;

    // Takes the next piece. `sizeLimit` is the same each time, and the pieces never add up to more.
    StreamError Append(std::span<const std::uint8_t> piece, std::size_t sizeLimit);
    // After the last piece of a whole payload. A store that is destroyed without it leaves nothing behind.
    virtual StreamError Finish() = 0;

    // Lists the files that can be read before Finish. False when there is no reading them yet.
    virtual bool RefreshDirectory() = 0;

    std::size_t GetSize() const { return m_Size; }
    std::vector<WebStreamFileEntry> GetFiles() const;

protected:
    using Directory = std::vector<WebStreamFileEntry>;

    // GetSize is still the offset of the piece.
    virtual StreamError Store(std::span<const std::uint8_t> piece, std::size_t sizeLimit) = 0;

    enum class DirectoryRead
    {
        Complete,
        // The bytes end inside the directory.
        CutOff,
        Invalid,
    };

    // Refuses unsafe and repeated names, and files that overlap or end beyond `sizeLimit`. Leaves `directory` as it
    // was unless the read is complete.
    static DirectoryRead ParseVeltoWebStreamDirectory(Directory& directory, std::span<const std::uint8_t> bytes,
                                                      std::size_t sizeLimit);
    // The same, with a cut-off directory refused too.
    static StreamError ReadVeltoWebStreamDirectory(Directory& directory, std::span<const std::uint8_t> bytes,
                                                   std::size_t sizeLimit);
    static StreamError CheckDirectory(Directory directory, std::size_t sizeLimit);

    bool HasExpectedCRC() const { return m_ExpectedCRC != 0; }
    StreamError CheckVeltoWebStreamCRC(unsigned long computed) const;

    // Changed under the mutex.
    Directory m_Directory;
    mutable Mutex m_DirectoryMutex;

private:
    const std::uint32_t m_ExpectedCRC;
    std::atomic<std::size_t> m_Size = 0;
};
