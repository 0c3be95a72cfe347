// Takes in a bundle while it downloads. One thread feeds it; a thread of its own unpacks the payload into memory or
// into the download cache; any thread may ask how far it is. A failure is logged once and is final. It is made with
// `new`, retained by its creator, and destroyed by the last Release.
#pragma once

#include "Assets/Bundles/VeltoWebStreamHeader.h"
#include "Assets/Bundles/WebStreamBufferPool.h"
#include "Assets/Bundles/WebStreamFileEntry.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"

#include <condition_variable>
#include <deque>

class FileStream;

class VeltoWebStream
{
public:
    // With an empty `cacheURL` the payload stays in memory. An `expectedCRC` of 0 is not checked.
    explicit VeltoWebStream(std::string_view cacheURL = {}, int cacheVersion = 0, std::uint32_t expectedCRC = 0);

    void Retain();
    void Release();

    // Copies the bytes, and waits while the processing thread is far behind.
    void FeedData(std::span<const std::uint8_t> data, bool allReceived);
    // Only once all data was fed.
    void WaitForCompletion();
    void SetPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }
    ThreadPriority GetPriority() const { return m_Thread.GetPriority(); }

    void UpdateProgress();
    float GetProgressForLevel(int index) const;
    float GetProgress() const;

    // Whether waiting is over: the stream has failed, or the levels needed to start are there and checked.
    bool IsReady() const;
    bool IsFinished() const { return m_IsFinished; }
    bool HasFailed() const { return m_HasFailed; }
    std::string GetError() const { return m_HasFailed ? m_Error : std::string(); }

    bool IsHeaderParsed() const { return m_IsHeaderParsed; }
    std::uint32_t GetCompleteSize() const { return m_IsHeaderParsed ? m_Header.completeSize : 0; }
    // Turns false when the cache cannot take the download and it carries on in memory.
    bool HasCacheURL() const { return m_UsesCache; }

    // The directory as last read. A memory stream lists only the files that were complete then.
    std::vector<WebStreamFileEntry> GetFiles() const;

    int GetAssetBundleID() const { return m_AssetBundleID; }
    void SetAssetBundleID(int instanceID) { m_AssetBundleID = instanceID; }

private:
    struct Chunk
    {
        WebStreamBufferPool::Buffer buffer;
        std::size_t fill = 0;
    };

    ~VeltoWebStream();

    bool AcquireWebStreamBuffer(std::unique_lock<std::mutex>& chunkLock);
    void ReleaseWebStreamBuffer(WebStreamBufferPool::Buffer buffer);
    std::optional<Chunk> WaitForChunk();
    void RequestStop();
    bool IsStopRequested();

    void ProcessThread();
    void ProcessChunk(std::span<const std::uint8_t> data);
    void CreateFileStream();
    bool CheckFileLength() const;
    void FinishStream();
    void Fail(std::string_view error);

    const std::string m_CacheURL;
    const int m_CacheVersion;
    const std::uint32_t m_ExpectedCRC;

    // Each is written once, before m_IsHeaderParsed and m_HasFailed are raised.
    VeltoWebStreamHeader m_Header;
    std::string m_Error;

    // Changed under the mutex that all streams share.
    int m_ReferenceCount = 0;
    std::unique_ptr<FileStream> m_FileStream;

    std::atomic<std::size_t> m_LevelsReady = 0;
    std::atomic<std::size_t> m_BytesProcessed = 0;
    std::atomic<int> m_AssetBundleID = 0;
    std::atomic<bool> m_UsesCache;
    std::atomic<bool> m_IsHeaderParsed = false;
    std::atomic<bool> m_IsReadyToStart = false;
    std::atomic<bool> m_IsFinished = false;
    std::atomic<bool> m_HasFailed = false;

    // Guards the members up to the thread. Every change of them is announced.
    std::mutex m_ChunkMutex;
    std::condition_variable m_ChunksChanged;
    std::deque<Chunk> m_Chunks;
    int m_BuffersInFlight = 0;
    bool m_IsAllDataReceived = false;
    bool m_IsStopRequested = false;

    std::mutex m_JoinMutex;
    Thread m_Thread{"VeltoWebStream"};
};

// Once a frame: updates the progress of every stream that still waits for levels.
void UpdateAllVeltoWebStreams();
