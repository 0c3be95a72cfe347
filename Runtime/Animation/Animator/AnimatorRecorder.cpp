/*
 * Keeps copies of an animator's memory so that an earlier moment can be found again. The capacity
 * picks the mode: -1 means no storage, 0 lets the list grow without limit, and a positive number
 * makes a ring whose slots are reused. In a ring, Record writes after the current frame, not after
 * the last, so a Seek into the past makes recording continue from there.
 */
#include "Animation/Animator/AnimatorRecorder.h"

#include "Animation/Animator/AnimatorMemoryBlob.h"
#include "Core/Log/Log.h"

void AnimatorRecorder::AllocateFrames(std::int32_t capacity)
{
    ReleaseFrames();
    m_Capacity = capacity > 0 ? capacity : 0;
    if (m_Capacity > 0)
        m_Frames.resize(static_cast<std::size_t>(m_Capacity));
}

void AnimatorRecorder::ReleaseFrames()
{
    for (Frame& frame : m_Frames)
    {
        if (frame.blob != nullptr)
            m_Allocator.Deallocate(frame.blob);
        frame.blob = nullptr;
    }
    m_Frames.clear();
    m_Capacity = -1;
    m_First = m_Last = m_Current = -1;
}

std::int32_t AnimatorRecorder::Next(std::int32_t index) const
{
    return m_Capacity > 0 ? (index + 1) % m_Capacity : index + 1;
}

float AnimatorRecorder::CurrentTime() const
{
    return m_Current >= 0 ? m_Frames[static_cast<std::size_t>(m_Current)].time : -1.0f;
}

void AnimatorRecorder::Record(float deltaTime, const strovan::AvatarMemory& memory)
{
    if (m_Capacity == -1)
    {
        LogWarning("Could not record Animator. Frame allocation has failed.");
        return;
    }
    const bool empty = m_First == -1;
    Frame frame;
    frame.time = empty ? 0.0f : CurrentTime() + deltaTime;
    // Copied before any slot or index changes, so a failed copy leaves the recording as it was.
    frame.blob = CopyMemoryGraph(memory, m_Allocator, frame.size);
    if (frame.blob == nullptr)
        return;
    if (m_Capacity == 0)
    {
        m_Frames.push_back(frame);
        m_First = 0;
        m_Current = m_Last = static_cast<std::int32_t>(m_Frames.size()) - 1;
        return;
    }
    const std::int32_t next = Next(m_Current);
    m_Current = next;
    if (empty)
        m_First = 0;
    else if (next == m_First)
    {
        // With capacity 3 and slots 0 to 2 filled, next is 0: its blob is freed, m_First becomes 1
        // and m_Last 0. Nulling the pointer stops the slot check below from freeing the same blob
        // twice.
        Frame& oldest = m_Frames[static_cast<std::size_t>(next)];
        if (oldest.blob != nullptr)
            m_Allocator.Deallocate(oldest.blob);
        oldest.blob = nullptr;
        m_First = Next(m_First);
    }
    m_Last = m_Current;
    {
        // A slot that still holds a blob (after seeking back) gives it up before it is overwritten.
        Frame& slot = m_Frames[static_cast<std::size_t>(m_Current)];
        if (slot.blob != nullptr)
            m_Allocator.Deallocate(slot.blob);
        slot = frame;
    }
}

const AnimatorRecorder::Frame* AnimatorRecorder::Seek(float time)
{
    if (m_First == -1)
        return nullptr;
    std::int32_t answer = m_First;
    // Relies on times not falling between m_First and m_Last. With 0, 0.1 and 0.2 recorded, 0.15
    // finds the frame at 0.1, and a negative time the first frame.
    for (std::int32_t index = m_First;; index = Next(index))
    {
        if (m_Frames[static_cast<std::size_t>(index)].time > time)
            break;
        answer = index;
        if (index == m_Last)
            break;
    }
    m_Current = answer;
    return &m_Frames[static_cast<std::size_t>(answer)];
}
