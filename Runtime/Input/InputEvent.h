// One GUI event: a press, release, move or drag of the mouse, a key going down or up, a scroll, a repaint or layout
// pass, or a named command. The shell makes them from the input manager for the GUI's queue; controls read them and
// mark them used. A record owns its command name and copies it with itself. Main thread only.
#pragma once

#include "Core/Math/Vector2f.h"

#include <cstdint>
#include <optional>
#include <string>

class InputManager;

// The values are fixed: the GUI's code and the managed Event compare against them.
enum class InputEventType : std::int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    DragUpdated = 9,
    DragPerform = 10,
    Ignore = 11,
    Used = 12,
    ValidateCommand = 13,
    ExecuteCommand = 14,
    DragExited = 15,
};

namespace InputEventModifier
{
constexpr std::uint32_t Shift = 1;
constexpr std::uint32_t Control = 2;
constexpr std::uint32_t Alt = 4;
constexpr std::uint32_t Command = 8;
constexpr std::uint32_t Numeric = 16;
constexpr std::uint32_t CapsLock = 32;
constexpr std::uint32_t FunctionKey = 64;
} // namespace InputEventModifier

struct InputEvent
{
    // Of the mouse as the input manager keeps it, with y flipped into GUI coordinates (from the top left): pressure
    // 1 and at least one click, the largest tap count of the fingers that are down. The type and button are the
    // caller's to set.
    static InputEvent FromInputManager(const InputManager& input, float screenHeight, int largestTapCount);

    InputEventType type = InputEventType::Ignore;
    Vector2f mousePosition{0.0f, 0.0f};
    Vector2f mouseDelta{0.0f, 0.0f};
    std::int32_t button = 0;
    std::uint32_t modifiers = 0;
    float pressure = 0.0f;
    std::int32_t clickCount = 0;
    std::uint16_t character = 0;
    std::uint16_t keyCode = 0;
    // None for an event that is no command.
    std::optional<std::string> commandName;
};
