/*
 * Decodes ahead on a worker thread into a ring of 48 chunks of 512 frames, from which one reader
 * takes frames without a lock. The worker fills a chunk and then moves m_Head; the reader gives
 * chunks back by moving m_Tail. Both only grow, so their difference is the number of chunks in use
 * and the remainder by 48 is the slot. A seek does not empty the ring: it raises a generation
 * number that each chunk carries, and the reader drops older chunks as it meets them. The format
 * and the sample buffer are set before the state becomes Ready, so the ring may be read only after
 * that.
 */
#include "Audio/SoundStream.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include <algorithm>
#include <chrono>

namespace
{
// How long the worker sleeps while the ring is full or the sound has ended.
constexpr double kIdleSeconds = 0.002;
} // namespace

SoundStream::SoundStream(std::unique_ptr<SoundProducer> producer, const SoundFormat& known, std::string name)
    : m_Producer(std::move(producer)), m_Name(std::move(name)), m_Format(known), m_Chunks(kChunkCount)
{
    // Without a worker nothing would ever leave Opening. Failed makes Read answer Ended and lets
    // WaitUntilBuffered return.
    if (!m_Worker.Run(RunWorker, this))
        m_State.store(State::Failed, std::memory_order_release);
}

SoundStream::~SoundStream()
{
    // Set before the interrupt: the worker whose Read then returns -1 must find the flag, or it
    // would log a decoding error and publish an end.
    m_Stopping.store(true, std::memory_order_release);
    m_Producer->Interrupt();
    // Also when the worker has ended by itself, as it does when the sound cannot be opened: it is joined all the same.
    m_Worker.WaitForExit();
}

std::uint32_t SoundStream::RequestSeek(std::int64_t frame)
{
    // The frame goes first and the generation second, while the worker reads them the other way
    // round, so a worker that sees the new number also sees its frame. If a second seek slips
    // between, the worker may take the newer frame early, and seeks again when that generation
    // arrives.
    m_SeekFrame.store(std::max<std::int64_t>(frame, 0), std::memory_order_release);
    return m_SeekGeneration.fetch_add(1, std::memory_order_acq_rel) + 1;
}

std::uint32_t SoundStream::RequestStart(std::int64_t frame)
{
    // Generation 0 is what the worker decodes from frame 0 unasked, so a fresh stream started at 0
    // needs no seek. After any seek, even a start at 0 needs a real one.
    if (frame <= 0 && m_SeekGeneration.load(std::memory_order_acquire) == 0)
        return 0;
    return RequestSeek(frame);
}

int SoundStream::RunWorker(void* stream)
{
    static_cast<SoundStream*>(stream)->Work();
    return 0;
}

// Called by the worker alone, after IsFull has said there is room and the slot's samples are
// written. The release store of m_Head makes both samples and record visible to a reader that
// loads it with acquire.
bool SoundStream::Publish(std::uint32_t generation, std::int64_t first, int count, bool isLast)
{
    const std::uint64_t head = m_Head.load(std::memory_order_relaxed);
    m_Chunks[head % kChunkCount] = {generation, first, count, isLast};
    m_Head.store(head + 1, std::memory_order_release);
    return true;
}

bool SoundStream::IsFull(std::uint32_t generation) const
{
    const std::uint64_t head = m_Head.load(std::memory_order_relaxed);
    const std::uint64_t tail = m_Tail.load(std::memory_order_acquire);
    const std::uint64_t used = head - tail;
    if (used >= kChunkCount)
        return true;
    // The worker normally stops at 40 chunks. Once a seek makes the oldest chunk stale, it may
    // fill the 8 left, 4096 frames, before the reader has dropped anything. The record at the tail
    // can be read here because the ring is not empty and only the worker writes records.
    return used >= kChunkCount - kSeekReserve && m_Chunks[tail % kChunkCount].generation == generation;
}

void SoundStream::Work()
{
    // A copy, so that GetFormat keeps answering the known format while the producer opens.
    SoundFormat format = m_Format;
    if (!m_Producer->Open(format) || format.channels < 1 || format.channels > kMaxChannels || format.frequency < 1)
    {
        if (!m_Stopping.load(std::memory_order_acquire) && format.channels > kMaxChannels)
            LogError(Format("The sound '%s' has %d channels; at most %d can be played", m_Name.c_str(), format.channels,
                            kMaxChannels));
        m_State.store(State::Failed, std::memory_order_release);
        return;
    }
    m_Format = format;
    m_Samples.assign(std::size_t{kChunkCount} * kChunkFrames * static_cast<std::size_t>(format.channels), 0.0f);
    m_State.store(State::Ready, std::memory_order_release);

    std::uint32_t generation = 0;
    std::int64_t next = 0;
    bool ended = false;
    // A seek to a place the sound does not reach: it ends there, once the ring has room to say so.
    bool endsAtSeek = false;
    while (!m_Stopping.load(std::memory_order_acquire))
    {
        const std::uint32_t asked = m_SeekGeneration.load(std::memory_order_acquire);
        if (asked != generation)
        {
            generation = asked;
            next = m_SeekFrame.load(std::memory_order_acquire);
            ended = false;
            // Seek's failure is kept for the step below, since the end can be published only when
            // a slot is free.
            endsAtSeek = !m_Producer->Seek(next);
        }
        if (endsAtSeek)
        {
            // The slot after a full ring is the one the reader is reading.
            if (IsFull(generation))
            {
                m_EndedGeneration.store(0, std::memory_order_release);
                Thread::Sleep(kIdleSeconds);
                continue;
            }
            // An empty last chunk: a reader that asks for this frame or a later one gets Ended
            // instead of waiting for ever.
            Publish(generation, next, 0, true);
            endsAtSeek = false;
            ended = true;
        }
        // Tested on each turn, so looping switched on after the end still takes effect. `next > 0`
        // keeps a sound without frames from starting over endlessly.
        if (ended && m_Looping.load(std::memory_order_acquire) && next > 0 && m_Producer->Seek(0))
        {
            next = 0;
            ended = false;
        }
        const std::uint64_t head = m_Head.load(std::memory_order_relaxed);
        if (ended || IsFull(generation))
        {
            // One is added so that the end of generation 0, stored as 1, differs from 0, no end
            // reached.
            m_EndedGeneration.store(ended ? generation + 1 : 0, std::memory_order_release);
            Thread::Sleep(kIdleSeconds);
            continue;
        }
        m_EndedGeneration.store(0, std::memory_order_release);
        float* samples = GetChunkSamples(head % kChunkCount);
        const std::span<float> chunk(samples, std::size_t{kChunkFrames} * static_cast<std::size_t>(format.channels));
        std::int64_t read = m_Producer->Read(chunk);
        if (read < 0 && m_Stopping.load(std::memory_order_acquire))
            break;
        if (read < 0)
            LogError(Format("The sound '%s' could not be decoded further; it ends at frame %lld", m_Name.c_str(),
                            static_cast<long long>(next)));
        // A failure becomes 0 frames, which makes this chunk the last: the sound ends after the
        // frames decoded so far.
        read = std::clamp<std::int64_t>(read, 0, kChunkFrames);
        // With 1000 frames known, the second chunk holds 488 and is marked last, as 512 + 488 =
        // 1000. With the length unknown, the end shows only in a further read that gives 0.
        const bool isLast = read == 0 || (format.frames >= 0 && next + read >= format.frames);
        Publish(generation, next, static_cast<int>(read), isLast);
        next += read;
        ended = isLast;
    }
}

SoundStream::Fetch SoundStream::Read(std::int64_t frame, std::uint32_t generation, const float*& samples,
                                     std::int64_t& end, bool peek)
{
    if (!IsReady())
        return HasFailed() ? (end = 0, Fetch::Ended) : Fetch::Waiting;
    std::uint64_t tail = m_Tail.load(std::memory_order_relaxed);
    const std::uint64_t head = m_Head.load(std::memory_order_acquire);
    for (std::uint64_t index = tail; index < head; ++index)
    {
        const Chunk& chunk = m_Chunks[index % kChunkCount];
        // Decoded before a seek that this reader has made, or at its turn.
        const bool stale = static_cast<std::int32_t>(chunk.generation - generation) < 0;
        // Decoded for a seek the reader has not taken yet.
        if (!stale && chunk.generation != generation)
            return Fetch::Waiting;
        // A frame before the chunk counts as passed too: after a loop the reader asks for 0 while
        // chunks from the sound's end are still at the tail, and these must go.
        const bool passed = frame >= chunk.first + chunk.count || frame < chunk.first;
        if (!stale && frame >= chunk.first && frame < chunk.first + chunk.count)
        {
            if (!peek && index != tail)
                m_Tail.store(tail = index, std::memory_order_release);
            // The chunk stays at the tail, so the worker cannot overwrite these samples until a
            // later call drops it. Frame 600 in a stereo chunk that starts at 512 lies 88 * 2 =
            // 176 floats in.
            samples = GetChunkSamples(index % kChunkCount) +
                      static_cast<std::size_t>((frame - chunk.first) * m_Format.channels);
            return Fetch::Found;
        }
        if (!stale && chunk.isLast && frame >= chunk.first + chunk.count)
        {
            end = chunk.first + chunk.count;
            return Fetch::Ended;
        }
        if (peek && index > tail)
            return Fetch::Waiting;
        // From this store on, the worker may reuse the slot, so pointers into it from an earlier
        // call are no longer valid.
        if (!peek && (stale || passed))
            m_Tail.store(tail = index + 1, std::memory_order_release);
    }
    return Fetch::Waiting;
}

bool SoundStream::WaitUntilBuffered(double seconds)
{
    // The wall clock: the engine's may be one that only moves as sound is mixed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        if (HasFailed() || m_Producer->IsWaitingForInput())
            return true;
        if (IsReady())
        {
            // A full ring waits for its reader whatever it holds.
            if (m_Head.load(std::memory_order_acquire) - m_Tail.load(std::memory_order_acquire) >= kChunkCount)
                return true;
            const std::uint32_t asked = m_SeekGeneration.load(std::memory_order_acquire);
            // An end reached before the latest seek does not count: its number belongs to an older
            // generation.
            if (m_EndedGeneration.load(std::memory_order_acquire) == asked + 1)
                return true;
            const std::uint64_t head = m_Head.load(std::memory_order_acquire);
            // The newest chunk must belong to the latest seek; otherwise what is buffered would be
            // frames that the reader is going to drop.
            if (head > 0 && m_Chunks[(head - 1) % kChunkCount].generation == asked && IsFull(asked))
                return true;
        }
        // Checked last, so a call with 0 seconds still looks at the stream once.
        if (std::chrono::steady_clock::now() > until)
            return false;
        Thread::Sleep(0.0005);
    }
}
