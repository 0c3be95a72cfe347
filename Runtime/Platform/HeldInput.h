// What a device holds down: the fingers (the mouse's left button among them) with where each was last, the keys and
// the other mouse buttons. A driver notes each event it sends; when the focus goes it lets go of all of them, so that
// no touch or key stays down: every finger is cancelled where it was last, then the keys and buttons are released.
// The shell keeps one for the fingers that reach the touch table. Main thread only.
#pragma once

#include "Platform/PlatformEvents.h"

#include <cstdint>
#include <set>
#include <span>
#include <vector>

class HeldInput
{
public:
    // A touch as it is sent: a beginning holds its finger, a move places it, an end or a cancel lets it go.
    void NoteTouch(const TouchEvent& touch);
    void NoteKey(int key, bool isDown);
    void NoteMouseButton(int button, bool isDown);

    bool IsFingerDown(std::uint64_t finger) const;
    bool IsMouseButtonDown(int button) const { return m_MouseButtons.contains(button); }
    // In the order they went down.
    std::span<const std::uint64_t> GetFingers() const { return m_Fingers; }

    // Cancels the fingers (in finger order) where each was last, lets go of the keys, then of the mouse buttons at
    // the pointer's (x, y); afterwards nothing is held. `timestamp` is the device's clock.
    void Release(PlatformEventSink& sink, double timestamp, float mouseX, float mouseY);

private:
    struct Place
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Parallel: a finger and where it was last.
    std::vector<std::uint64_t> m_Fingers;
    std::vector<Place> m_Places;
    std::set<int> m_Keys;
    std::set<int> m_MouseButtons;
};
