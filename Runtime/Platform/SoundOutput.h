// What the engine needs of a device's sound: an output that pulls interleaved stereo float frames from one renderer,
// in blocks of at most kMaxBufferFrames, at its own pace. Every driver keeps real time: the desktop plays through the
// sound card or, with none, renders on a thread of its own at the same pace; the replay renders on the main thread
// as its stepped clock moves. Start and Stop are main thread only; RenderSound runs on the output's thread.
#pragma once

#include <span>

class SoundRenderer
{
public:
    virtual ~SoundRenderer() = default;

    // Fills `frames`, interleaved stereo. `startSeconds` is the real time (Platform/RealtimeClock) at which the output
    // began playing what was rendered before them. Must not allocate, read a file or wait for the main thread.
    virtual void RenderSound(std::span<float> frames, double startSeconds) = 0;
    // Called by an output that renders on the main thread, before RenderSound: the renderer may wait there for work
    // of its own threads, so that a stepped run sounds the same each time.
    virtual void PrepareToRender() {}
};

class SoundOutput
{
public:
    static constexpr int kChannels = 2;
    static constexpr int kMaxBufferFrames = 512;

    virtual ~SoundOutput() = default;

    // Begins pulling from `renderer`, which outlives Stop, at `rate` frames a second.
    virtual void Start(SoundRenderer& renderer, int rate) = 0;
    // Returns once the renderer is no longer called.
    virtual void Stop() = 0;
};
