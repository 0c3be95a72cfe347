// Evaluates a clip's curves at a time: streamed curves through the clip memory's cache, which reads the stream
// forwards and restarts only when time goes back, or dense samples interpolated linearly between frames. A clip
// uses one encoding. No allocation.
#pragma once

#include "Animation/Strovan/RuntimeMemory.h"

namespace strovan
{
void NewStreamedClipCache(StreamedClipCache& cache, std::uint32_t curveCount, Allocator& allocator);
void FreeStreamedClipCache(StreamedClipCache& cache, Allocator& allocator);

void SampleClip(const Clip& clip, float time, ClipMemory& memory, ValueArray& output);
float SampleClipCurve(const Clip& clip, float time, ClipMemory& memory, std::uint32_t curve);

void SeekStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time);
struct DenseFrames
{
    const float* a;
    const float* b;
    float fraction;
};
DenseFrames DenseFramePair(const DenseClip& clip, float time);

// One encoding's evaluation: all curves into values (at most count of them), or one curve (0 when it does not exist).
void EvaluateStreamedClip(const StreamedClip& clip, StreamedClipCache& cache, float time, float* values,
                          std::uint32_t count);
float EvaluateStreamedCurve(const StreamedClip& clip, StreamedClipCache& cache, float time, std::uint32_t curve);
void EvaluateDenseClip(const DenseClip& clip, float time, float* values, std::uint32_t count);
float EvaluateDenseCurve(const DenseClip& clip, float time, std::uint32_t curve);

// True when every frame of the stream lies inside its words and names a curve that exists.
bool ValidateStreamedClip(const StreamedClip& clip);
bool ValidateDenseClip(const DenseClip& clip);
} // namespace strovan
