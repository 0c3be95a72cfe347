// Writes a payload's files into a temporary folder, which Finish checks and moves into the download cache. Until then
// the cache's entry for the URL is untouched. The payload's first bytes wait in memory until they hold the directory.
#pragma once

#include "Assets/Bundles/PayloadStore.h"
#include "Core/Files/File.h"

class DiskCachePayloadStore final : public PayloadStore
{
public:
    DiskCachePayloadStore(std::string_view url, int version, std::uint32_t expectedCRC)
        : PayloadStore(expectedCRC), m_URL(url), m_Version(version)
    {
    }
    ~DiskCachePayloadStore() override;

    StreamError Finish() override;
    bool RefreshDirectory() override { return m_IsCommitted; }

private:
    StreamError Store(std::span<const std::uint8_t> piece, std::size_t sizeLimit) override;
    StreamError TakeDirectory(std::size_t sizeLimit, bool isLastTry);
    StreamError Begin(std::size_t sizeLimit);
    bool CreateTemporaryFolder();
    // `offset` is the piece's place in the payload.
    StreamError WriteFiles(std::size_t offset, std::span<const std::uint8_t> piece);
    bool WriteToFile(std::size_t index, std::size_t offset, std::span<const std::uint8_t> piece);
    std::size_t GetFilesSize() const;
    StreamError Commit(std::uint32_t filesCRC);

    const std::string m_URL;
    const int m_Version;
    std::string m_TemporaryFolder;
    File m_LockFile;
    File m_OpenFile;
    // The bytes so far, while they end inside the directory, and how many of them the last try had.
    std::vector<std::uint8_t> m_DirectoryBytes;
    std::size_t m_DirectoryBytesTried = 0;
    std::size_t m_SizeLimit = kMaximumSize;
    bool m_HasDirectory = false;
    // The directory's indices in payload order, and how many of those files are whole.
    std::vector<std::size_t> m_WriteOrder;
    std::size_t m_FilesWritten = 0;
    std::vector<unsigned long> m_FileCRCs;
    std::atomic<bool> m_IsCommitted = false;
};
