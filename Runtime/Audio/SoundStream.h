// A sound that is decoded while it plays: a producer (a file range, a download, a script) fills a ring of frames on a
// worker thread of the stream's own, and one mixer voice reads the ring. The voice never waits: when the frames it
// needs are not there yet it plays silence and holds its place.
//
// Threads: the ring has one writer (the worker) and one reader (the voice, on the output's thread); neither takes a
// lock. Seeks may be asked from any thread and carry a generation number, so the reader skips what was decoded
// before them. The owner makes and destroys the stream on the main thread; destruction interrupts the producer and
// joins the worker.
#pragma once

#include "Core/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SoundFormat
{
    int channels = 0;
    int frequency = 0;
    // -1 while the length is not known.
    std::int64_t frames = -1;
};

// Decodes one sound, frame after frame. Its calls other than Interrupt come from the stream's worker thread only.
class SoundProducer
{
public:
    virtual ~SoundProducer() = default;

    // Reads the format; may wait for the first bytes. False, logged, when the sound cannot be read.
    virtual bool Open(SoundFormat& format) = 0;
    // Fills whole frames of interleaved samples from the current place: the frames written, 0 at the end, -1 when
    // decoding failed or was interrupted.
    virtual std::int64_t Read(std::span<float> samples) = 0;
    virtual bool Seek(std::int64_t frame) = 0;
    // Any thread: makes a waiting Open or Read give up soon.
    virtual void Interrupt() {}
    // Any thread: whether Open or Read waits for bytes that another thread has to bring in.
    virtual bool IsWaitingForInput() const { return false; }
};

class SoundStream
{
public:
    static constexpr int kChunkFrames = 512;
    static constexpr int kChunkCount = 48;
    static constexpr int kMaxChannels = 8;
    // Chunks kept free for the frames after a seek, so that they are decoded before the mix takes the seek.
    static constexpr int kSeekReserve = 8;

    // Starts the worker, which opens the producer. `known` is the format when the caller has read it already.
    SoundStream(std::unique_ptr<SoundProducer> producer, const SoundFormat& known, std::string name);
    ~SoundStream();

    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Any thread. The format, once the producer has been opened.
    bool IsReady() const { return m_State.load(std::memory_order_acquire) == State::Ready; }
    bool HasFailed() const { return m_State.load(std::memory_order_acquire) == State::Failed; }
    const SoundFormat& GetFormat() const { return m_Format; }

    // Any thread: the frames from `frame` on replace what was decoded. Answers the generation that holds them.
    std::uint32_t RequestSeek(std::int64_t frame);
    // Any thread: the same, but a stream that has been asked for nothing yet keeps what it decoded from the start.
    std::uint32_t RequestStart(std::int64_t frame);
    // Any thread: whether the worker goes on from the start after the end.
    void SetLooping(bool looping) { m_Looping.store(looping, std::memory_order_release); }

    // Main thread, for tests and the stepped output: waits until the ring is full, the sound has ended or failed,
    // its producer waits for input that the main thread brings in, or `seconds` have passed. Answers whether it stopped
    // waiting for one of the first three.
    bool WaitUntilBuffered(double seconds);

    // Output thread. What the reader finds for frame `frame` of generation `generation`.
    enum class Fetch
    {
        Found,
        // Not decoded yet: play silence and ask again.
        Waiting,
        // The sound ends before that frame; `end` is its length.
        Ended,
    };
    // Drops the frames before `frame`; on Found, `samples` points at the frame's channels. With `peek`, nothing is
    // dropped and Waiting or Ended is all that is said of a frame not in the two oldest chunks.
    Fetch Read(std::int64_t frame, std::uint32_t generation, const float*& samples, std::int64_t& end, bool peek);

private:
    enum class State : int
    {
        Opening,
        Ready,
        Failed,
    };

    struct Chunk
    {
        std::uint32_t generation = 0;
        std::int64_t first = 0;
        int count = 0;
        // The sound ends after this chunk's frames.
        bool isLast = false;
    };

    static int RunWorker(void* stream);
    void Work();
    bool Publish(std::uint32_t generation, std::int64_t first, int count, bool isLast);
    // Whether the worker must wait for the reader: the ring is full, or full but for the seek reserve while nothing
    // in it is stale.
    bool IsFull(std::uint32_t generation) const;
    float* GetChunkSamples(std::size_t index) { return m_Samples.data() + index * kChunkFrames * m_Format.channels; }

    std::unique_ptr<SoundProducer> m_Producer;
    std::string m_Name;
    SoundFormat m_Format;
    std::atomic<State> m_State{State::Opening};
    std::atomic<bool> m_Looping{false};
    std::atomic<bool> m_Stopping{false};

    std::atomic<std::int64_t> m_SeekFrame{0};
    std::atomic<std::uint32_t> m_SeekGeneration{0};
    // The generation whose end the worker reached, plus one; 0 while it has reached none.
    std::atomic<std::uint32_t> m_EndedGeneration{0};

    std::vector<Chunk> m_Chunks;
    std::vector<float> m_Samples;
    std::atomic<std::uint64_t> m_Head{0};
    std::atomic<std::uint64_t> m_Tail{0};

    Thread m_Worker{"Sound stream"};
};
