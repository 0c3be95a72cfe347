#include "Input/TouchTable.h"

#include "Core/Log/Log.h"
#include "Input/SensorRecords.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kBegan = static_cast<std::int32_t>(TouchPhase::Began);
constexpr std::int32_t kMoved = static_cast<std::int32_t>(TouchPhase::Moved);
constexpr std::int32_t kStationary = static_cast<std::int32_t>(TouchPhase::Stationary);
constexpr std::int32_t kCancelled = static_cast<std::int32_t>(TouchPhase::Cancelled);
} // namespace

TouchTable& GetTouchTable()
{
    static TouchTable s_Table;
    return s_Table;
}

void ResetTouchTable()
{
    GetTouchTable().Reset();
    ClearAccelerationEvents();
}

void ResetInputForShutdown()
{
    GetTouchTable().ResetSlots();
    ClearAccelerationEvents();
}

bool TouchTable::IsEnd(std::int32_t phase)
{
    return phase == static_cast<std::int32_t>(TouchPhase::Ended) || phase == kCancelled;
}

void TouchTable::ResetSlot(int index)
{
    Slot& slot = m_Slots[static_cast<std::size_t>(index)];
    slot = Slot{};
    slot.record.fingerId = index;
    slot.record.phase = kCancelled;
}

void TouchTable::Reset()
{
    m_Frame = 1;
    ResetSlots();
}

void TouchTable::ResetSlots()
{
    for (int index = 0; index < kSlotCount; ++index)
        ResetSlot(index);
}

void TouchTable::RecordTouch(const TouchEvent& touch, std::span<const std::uint64_t> heldFingers, float screenHeight)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.frame < m_Frame && slot.isTaken && IsEnd(slot.record.phase))
            slot.isTaken = false;
    }

    Slot* found = nullptr;
    for (Slot& slot : m_Slots)
    {
        const bool isEndedThisFrame = slot.frame >= m_Frame && IsEnd(slot.record.phase);
        if (slot.isTaken && slot.finger == touch.finger && !IsEnd(slot.pendingPhase) && !isEndedThisFrame)
        {
            found = &slot;
            break;
        }
    }
    if (found == nullptr)
    {
        const auto free = std::find_if(m_Slots.begin(), m_Slots.end(), [](const Slot& slot) { return !slot.isTaken; });
        // With every slot taken the touch is dropped; it is recorded once a slot frees up.
        if (free == m_Slots.end())
        {
            CancelStaleTouches(heldFingers);
            return;
        }
        found = &*free;
        found->isTaken = true;
        found->finger = touch.finger;
    }

    Slot& slot = *found;
    TouchRecord& record = slot.record;
    const auto phase = static_cast<std::int32_t>(touch.phase);
    const auto resetFrameData = [&] {
        record.deltaPositionX = 0.0f;
        record.deltaPositionY = 0.0f;
        record.deltaTime = 0.0f;
        record.tapCount = 0;
        record.phase = phase;
        slot.pendingPhase = 0;
    };
    if (phase == kBegan)
    {
        slot.timestamp = static_cast<float>(touch.timestamp);
        resetFrameData();
    }
    else if (slot.frame < m_Frame)
    {
        resetFrameData();
    }
    else if (IsEnd(phase))
    {
        // A touch that began in this frame is reported as begun first.
        if (record.phase != kBegan)
            record.phase = phase;
        else
            slot.pendingPhase = phase;
    }
    else if (phase == kMoved && record.phase == kStationary)
    {
        record.phase = kMoved;
    }

    record.positionX = touch.x;
    record.positionY = screenHeight - touch.y;
    record.deltaPositionX += touch.x - touch.previousX;
    record.deltaPositionY += touch.previousY - touch.y;
    record.tapCount = touch.tapCount;
    record.deltaTime += static_cast<float>(std::max(0.0, touch.timestamp - static_cast<double>(slot.timestamp)));
    record.deltaTime = std::max(0.0f, record.deltaTime);
    slot.frame = m_Frame;
    slot.timestamp = std::max(0.0f, static_cast<float>(touch.timestamp));

    CancelStaleTouches(heldFingers);
}

void TouchTable::CancelStaleTouches(std::span<const std::uint64_t> heldFingers)
{
    for (Slot& slot : m_Slots)
    {
        if (!slot.isTaken || IsEnd(slot.record.phase) || IsEnd(slot.pendingPhase))
            continue;
        if (std::find(heldFingers.begin(), heldFingers.end(), slot.finger) == heldFingers.end())
        {
            slot.record.phase = kCancelled;
            LogError("Stale touch detected!");
        }
    }
}

void TouchTable::AdvanceFrame()
{
    for (Slot& slot : m_Slots)
    {
        if (slot.frame < m_Frame && slot.isTaken && !IsEnd(slot.record.phase) && IsEnd(slot.pendingPhase))
        {
            slot.record.phase = slot.pendingPhase;
            slot.pendingPhase = 0;
            slot.record.deltaPositionX = 0.0f;
            slot.record.deltaPositionY = 0.0f;
            slot.frame = m_Frame;
        }
    }
    for (Slot& slot : m_Slots)
    {
        if (slot.frame < m_Frame && slot.isTaken && !IsEnd(slot.record.phase))
        {
            slot.record.phase = kStationary;
            slot.record.deltaPositionX = 0.0f;
            slot.record.deltaPositionY = 0.0f;
            slot.frame = m_Frame;
        }
    }
    ++m_Frame;
}

int TouchTable::GetActiveTouchCount() const
{
    return static_cast<int>(
        std::count_if(m_Slots.begin(), m_Slots.end(), [this](const Slot& s) { return IsInFrame(s); }));
}

bool TouchTable::GetTouch(int index, TouchRecord& record) const
{
    if (index < 0)
        return false;
    for (const Slot& slot : m_Slots)
    {
        if (IsInFrame(slot) && index-- == 0)
        {
            record = slot.record;
            return true;
        }
    }
    return false;
}

int TouchTable::GetLiveTouchCount() const
{
    return static_cast<int>(std::count_if(m_Slots.begin(), m_Slots.end(),
                                          [](const Slot& s) { return s.isTaken && !IsEnd(s.record.phase); }));
}
