/*
 * Queues downloaded bytes in fixed-size chunks for a processing thread, which parses the header
 * from the first chunk, picks a store and a file stream, and writes the payload through them.
 * FeedData and WaitForChunk meet at the chunk mutex, where a cap on buffers in flight holds back a
 * fast feeder. The processing thread publishes its state through atomics and the shared streams
 * mutex, and UpdateProgress turns that state into ready levels. Fail records an error and stops
 * both sides with the same flag that the destructor raises.
 */
#include "Assets/Bundles/VeltoWebStream.h"

#include "Assets/Bundles/CompressedFileStream.h"
#include "Assets/Bundles/DiskCachePayloadStore.h"
#include "Assets/Bundles/MemoryPayloadStore.h"
#include "Assets/Bundles/UncompressedFileStream.h"
#include "Core/Log/Log.h"

#include <algorithm>
#include <list>

namespace
{
constexpr std::size_t kChunkSize = WebStreamBufferPool::kBufferSize;
// Counts the queued buffers and the one being processed, so a stream holds at most 9 * 131072 =
// 1179648 bytes of them.
constexpr int kMaximumBuffersInFlight = 9;
constexpr const char* kHeaderError = "Invalid Velto Web File (Can't parse header).";

// Guards the list, the reference counts and the replacement of each m_FileStream.
// UpdateAllVeltoWebStreams holds it while UpdateProgress locks it again, so it has to be
// recursive.
Mutex s_StreamsMutex;
std::list<VeltoWebStream*> s_WaitingStreams;
} // namespace

VeltoWebStream::VeltoWebStream(std::string_view cacheURL, int cacheVersion, std::uint32_t expectedCRC)
    : m_CacheURL(cacheURL), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC), m_UsesCache(!cacheURL.empty())
{
    const auto process = [](void* stream) {
        static_cast<VeltoWebStream*>(stream)->ProcessThread();
        return 0;
    };
    if (!m_Thread.Run(process, this))
        Fail("Couldn't start the thread that unpacks the bundle.");

    const ScopedLock lock(s_StreamsMutex);
    s_WaitingStreams.push_back(this);
}

VeltoWebStream::~VeltoWebStream()
{
    // The stop comes first, or the join could wait forever for a thread that is itself waiting for
    // data. After the join, nobody else uses the chunks left in the queue.
    RequestStop();
    m_Thread.WaitForExit();
    for (Chunk& chunk : m_Chunks)
        WebStreamBufferPool::Return(std::move(chunk.buffer));
}

void VeltoWebStream::Retain()
{
    const ScopedLock lock(s_StreamsMutex);
    ++m_ReferenceCount;
}

void VeltoWebStream::Release()
{
    {
        const ScopedLock lock(s_StreamsMutex);
        if (--m_ReferenceCount > 0)
            return;
        // Done under the same lock as the last decrement, so that no update can reach a stream
        // about to be deleted.
        s_WaitingStreams.remove(this);
    }
    // Outside the mutex, which the processing thread may need before it can be joined.
    delete this;
}

void VeltoWebStream::FeedData(std::span<const std::uint8_t> data, bool allReceived)
{
    std::unique_lock lock(m_ChunkMutex);
    while (!data.empty())
    {
        // The last chunk is topped up before another is queued: 200000 bytes fed into an empty
        // queue make a chunk of 131072 and one of 68928, which stays queued until it is full or
        // all data has arrived.
        if ((m_Chunks.empty() || m_Chunks.back().fill == kChunkSize) && !AcquireWebStreamBuffer(lock))
            return;
        Chunk& chunk = m_Chunks.back();
        const std::size_t count = std::min(kChunkSize - chunk.fill, data.size());
        std::ranges::copy(data.first(count), chunk.buffer->begin() + chunk.fill);
        chunk.fill += count;
        data = data.subspan(count);
        m_ChunksChanged.notify_all();
    }
    m_IsAllDataReceived |= allReceived;
    m_ChunksChanged.notify_all();
}

// Queues an empty chunk, unless the stream has failed.
bool VeltoWebStream::AcquireWebStreamBuffer(std::unique_lock<std::mutex>& chunkLock)
{
    // The wait gives up the lock, so the processing thread can take chunks meanwhile. References
    // into the queue must be fetched again afterwards.
    m_ChunksChanged.wait(chunkLock, [&] { return m_IsStopRequested || m_BuffersInFlight < kMaximumBuffersInFlight; });
    if (m_IsStopRequested)
        return false;
    ++m_BuffersInFlight;
    m_Chunks.push_back({WebStreamBufferPool::Take()});
    return true;
}

void VeltoWebStream::ReleaseWebStreamBuffer(WebStreamBufferPool::Buffer buffer)
{
    WebStreamBufferPool::Return(std::move(buffer));
    const std::lock_guard lock(m_ChunkMutex);
    --m_BuffersInFlight;
    m_ChunksChanged.notify_all();
}

// Nothing at the end of the data and after a stop. Only the last chunk may be less than full.
std::optional<VeltoWebStream::Chunk> VeltoWebStream::WaitForChunk()
{
    std::unique_lock lock(m_ChunkMutex);
    m_ChunksChanged.wait(lock, [&] {
        return m_IsStopRequested || m_IsAllDataReceived || (!m_Chunks.empty() && m_Chunks.front().fill == kChunkSize);
    });
    // A stop wins over chunks still queued. Without one, the queue can be empty here only after
    // all data was received.
    if (m_IsStopRequested || m_Chunks.empty())
        return std::nullopt;
    Chunk chunk = std::move(m_Chunks.front());
    m_Chunks.pop_front();
    return chunk;
}

void VeltoWebStream::RequestStop()
{
    const std::lock_guard lock(m_ChunkMutex);
    m_IsStopRequested = true;
    m_ChunksChanged.notify_all();
}

bool VeltoWebStream::IsStopRequested()
{
    const std::lock_guard lock(m_ChunkMutex);
    return m_IsStopRequested;
}

void VeltoWebStream::WaitForCompletion()
{
    // Lets several threads wait for completion while one at a time joins. The update that follows
    // publishes the last levels without waiting for the next frame.
    const std::lock_guard lock(m_JoinMutex);
    m_Thread.WaitForExit();
    UpdateProgress();
}

void VeltoWebStream::ProcessThread()
{
    while (std::optional<Chunk> chunk = WaitForChunk())
    {
        ProcessChunk(std::span(*chunk->buffer).first(chunk->fill));
        ReleaseWebStreamBuffer(std::move(chunk->buffer));
    }
    // A stop means failure or destruction. The payload may then be incomplete, and checking its
    // length would only raise another error.
    if (!IsStopRequested())
        FinishStream();
    // This discards the temporary folder. Memory stays, since the files of a ready level may be open.
    if (m_HasFailed && m_UsesCache)
    {
        const ScopedLock lock(s_StreamsMutex);
        m_FileStream.reset();
    }
    // Raised last, since a stream without levels advances only once this is set, and one with an
    // expected CRC is not ready before it.
    m_IsFinished = true;
}

void VeltoWebStream::ProcessChunk(std::span<const std::uint8_t> data)
{
    const bool isFirst = !m_IsHeaderParsed;
    if (isFirst)
    {
        // The first chunk is either full or all there is, so a header that needs more bytes than
        // this fails like an invalid one.
        if (ParseVeltoWebStreamHeader(m_Header, data) != HeaderParseResult::Complete)
            return Fail(kHeaderError);
        m_IsHeaderParsed = true;
        // Protects the unsigned subtraction in CreateFileStream: a complete size of 50 with a
        // header of 60 would wrap to a huge payload size.
        if (!m_Header.isCompressed && m_Header.completeSize < m_Header.headerSize)
            return Fail(kBadFileLengthError);
        data = data.subspan(m_Header.headerSize);
        CreateFileStream();
    }

    StreamError error = m_FileStream->Write(data);
    // Falls back to memory by writing the same bytes to a new stream. Only the first chunk allows
    // this, because the buffers of earlier chunks have already been given back.
    if (error && isFirst && m_UsesCache)
    {
        m_UsesCache = false;
        CreateFileStream();
        error = m_FileStream->Write(data);
    }
    if (error)
        return Fail(*error);
    m_BytesProcessed += data.size();
}

void VeltoWebStream::CreateFileStream()
{
    std::unique_ptr<PayloadStore> store;
    if (m_UsesCache)
        store = std::make_unique<DiskCachePayloadStore>(m_CacheURL, m_CacheVersion, m_ExpectedCRC);
    else
        store = std::make_unique<MemoryPayloadStore>(m_ExpectedCRC);

    // UpdateProgress and GetFiles use the pointer from other threads under this mutex.
    const ScopedLock lock(s_StreamsMutex);
    if (m_Header.isCompressed)
        m_FileStream = std::make_unique<CompressedFileStream>(std::move(store));
    else
        m_FileStream =
            std::make_unique<UncompressedFileStream>(std::move(store), m_Header.completeSize - m_Header.headerSize);
}

// A level that ends beyond the payload would be waited for forever.
bool VeltoWebStream::CheckFileLength() const
{
    const std::size_t size = m_FileStream->GetProcessedSize();
    return size == m_FileStream->GetTotalSize() &&
           std::ranges::all_of(m_Header.levels, [&](const auto& level) { return level.uncompressedEnd <= size; });
}

void VeltoWebStream::FinishStream()
{
    // The data ended without a single chunk, so no header was ever parsed.
    if (m_FileStream == nullptr)
        Fail(kHeaderError);
    else if (!CheckFileLength())
        Fail(kBadFileLengthError);
    else if (const StreamError error = m_FileStream->Finish())
        Fail(*error);
}

void VeltoWebStream::Fail(std::string_view error)
{
    LogError(error);
    // The text is written before the flag, because GetError reads it once the flag is up.
    // RequestStop locks the chunk mutex, so no caller may hold it.
    m_Error = error;
    m_HasFailed = true;
    RequestStop();
}

void VeltoWebStream::UpdateProgress()
{
    const ScopedLock lock(s_StreamsMutex);
    if (m_HasFailed || m_FileStream == nullptr)
        return;

    const std::vector<VeltoWebStreamHeader::Level>& levels = m_Header.levels;
    std::size_t ready = m_LevelsReady;
    // Stops at the first level not yet reached: with ends of 100, 250 and 400 and 300 bytes
    // processed, two levels are ready.
    while (ready < levels.size() && m_FileStream->GetProcessedSize() >= levels[ready].uncompressedEnd)
        ++ready;
    const bool hasAdvanced = levels.empty() ? m_IsFinished.load() : ready > m_LevelsReady;
    // When the directory cannot be refreshed, m_LevelsReady keeps its old value and the next
    // update tries again.
    if (!hasAdvanced || !m_FileStream->GetStore().RefreshDirectory())
        return;

    m_LevelsReady = ready;
    m_IsReadyToStart = ready >= m_Header.levelsNeeded;
    if (ready == levels.size())
        s_WaitingStreams.remove(this);
}

float VeltoWebStream::GetProgressForLevel(int index) const
{
    if (!m_IsHeaderParsed || index < 0 || index >= std::ssize(m_Header.levels))
    {
        LogError("GetProgressForLevel level index is out of range");
        return 0.0f;
    }
    const std::size_t processed = m_BytesProcessed;
    const std::size_t needed = m_Header.levels[index].compressedEnd;
    // Compares payload bytes taken in, without the header: 50 of 200 gives 0.25. A level already
    // marked ready counts as whole.
    if (static_cast<std::size_t>(index) < m_LevelsReady || processed >= needed)
        return 1.0f;
    return static_cast<float>(processed) / static_cast<float>(needed);
}

float VeltoWebStream::GetProgress() const
{
    return m_IsHeaderParsed ? GetProgressForLevel(static_cast<int>(m_Header.levelsNeeded) - 1) : 0.0f;
}

bool VeltoWebStream::IsReady() const
{
    // With an expected CRC, ready levels are not enough: the thread must have ended too, so that
    // an error from Finish is known first.
    return m_HasFailed || ((m_ExpectedCRC == 0 || m_IsFinished) && m_IsReadyToStart);
}

std::vector<WebStreamFileEntry> VeltoWebStream::GetFiles() const
{
    const ScopedLock lock(s_StreamsMutex);
    return m_FileStream != nullptr ? m_FileStream->GetStore().GetFiles() : std::vector<WebStreamFileEntry>();
}

void UpdateAllVeltoWebStreams()
{
    const ScopedLock lock(s_StreamsMutex);
    // An update may take its stream off the list.
    for (auto next = s_WaitingStreams.begin(); next != s_WaitingStreams.end();)
        (*next++)->UpdateProgress();
}
