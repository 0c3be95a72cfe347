// The touches of the frame being run: 16 slots that the device's touch events fill and that advance once per tick,
// before the frame. Every live touch belongs to each frame exactly once, and a touch that begins and ends between two
// ticks is seen as begun in one frame and ended in the next. Main thread only.
#pragma once

#include "Platform/PlatformEvents.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

// The record that scripts read: its layout is that of the managed Touch.
struct TouchRecord
{
    std::int32_t fingerId = 0;
    float positionX = 0.0f;
    float positionY = 0.0f;
    float deltaPositionX = 0.0f;
    float deltaPositionY = 0.0f;
    float deltaTime = 0.0f;
    std::int32_t tapCount = 0;
    std::int32_t phase = 0;
};
static_assert(sizeof(TouchRecord) == 32);

class TouchTable
{
public:
    static constexpr int kSlotCount = 16;

    TouchTable() { Reset(); }

    // Counter 1, every slot free.
    void Reset();
    // Frees every slot and keeps the counter.
    void ResetSlots();

    // One event of the device; `heldFingers` are all fingers the device reports down after it. Positions are turned
    // from the device's (origin top left) into screen pixels with y growing upwards.
    void RecordTouch(const TouchEvent& touch, std::span<const std::uint64_t> heldFingers, float screenHeight);
    // Once per tick, before the frame.
    void AdvanceFrame();

    int GetActiveTouchCount() const;
    // The index-th touch of the frame, in slot order; false, with `record` untouched, when there is none.
    bool GetTouch(int index, TouchRecord& record) const;
    // Touches that are down and neither ended nor cancelled.
    int GetLiveTouchCount() const;
    // Goes up by one each frame; any thread may read it.
    std::uint32_t GetFrameCounter() const { return m_Frame.load(std::memory_order_relaxed); }

private:
    struct Slot
    {
        TouchRecord record;
        bool isTaken = false;
        std::uint64_t finger = 0;
        std::uint32_t frame = 0;
        float timestamp = 0.0f;
        std::int32_t pendingPhase = 0;
    };

    static bool IsEnd(std::int32_t phase);
    bool IsInFrame(const Slot& slot) const { return slot.isTaken && slot.frame + 1 == m_Frame; }
    void ResetSlot(int index);
    // A slot whose finger the device no longer reports down, and that has not ended, is cancelled.
    void CancelStaleTouches(std::span<const std::uint64_t> heldFingers);

    std::array<Slot, kSlotCount> m_Slots{};
    std::atomic<std::uint32_t> m_Frame = 1;
};

// The touch table of the player, which the shell fills and scripts read.
TouchTable& GetTouchTable();

// At engine start-up: the table starts over and the acceleration events go.
void ResetTouchTable();
// At player shutdown: no finger of this run is down for the next, and the acceleration events go.
void ResetInputForShutdown();
