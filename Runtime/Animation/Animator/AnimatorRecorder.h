// A ring of an Animator's recorded evaluation states: memory blobs with their times, owned by the recorder's
// allocator. Recording appends, or overwrites the oldest frame once the ring is full; seeking finds the frame in
// force at a time. Without frame storage (AllocateFrames not called) recording only warns. Main thread only.
#pragma once

#include "Animation/Memory/StrovanAllocator.h"
#include "Animation/Strovan/RuntimeMemory.h"

#include <cstdint>
#include <vector>

class AnimatorRecorder
{
public:
    struct Frame
    {
        strovan::AvatarMemory* blob = nullptr;
        float time = 0.0f;
        std::uint32_t size = 0;
    };

    explicit AnimatorRecorder(MemoryLabel label) : m_Allocator(label) {}
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;
    ~AnimatorRecorder() { ReleaseFrames(); }

    // Frame slots of the ring; 0 or fewer keeps every frame. Drops what was recorded.
    void AllocateFrames(std::int32_t capacity);
    // Gives back every recorded blob and the frame storage.
    void ReleaseFrames();

    void Record(float deltaTime, const strovan::AvatarMemory& memory);
    // The frame in force at `time`, which becomes the current one; null when nothing was recorded.
    const Frame* Seek(float time);
    float CurrentTime() const;

    std::int32_t GetCapacity() const { return m_Capacity; }
    std::int32_t GetFirst() const { return m_First; }
    std::int32_t GetLast() const { return m_Last; }
    std::int32_t GetCurrent() const { return m_Current; }
    const std::vector<Frame>& GetFrames() const { return m_Frames; }

private:
    std::int32_t Next(std::int32_t index) const;

    std::vector<Frame> m_Frames;
    std::int32_t m_Capacity = -1;
    std::int32_t m_First = -1;
    std::int32_t m_Last = -1;
    std::int32_t m_Current = -1;
    strovan::memory::StrovanAllocator m_Allocator;
};
