// The engine's one store of input state: the configured axes, the state of every key code (mouse and joystick buttons
// are key codes), the mouse, the joystick values, the text typed this frame, the text-field flag and the quit request.
// It reads no device: the shell writes the key states and the mouse once a frame, and the frame loop updates the axes
// before the scripts and clears what belongs to one frame after it is drawn. Main thread only.
#pragma once

#include "Input/InputAxis.h"
#include "Input/KeyNames.h"
#include "Objects/Managers/GlobalGameManager.h"

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

class InputManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager)

public:
    static constexpr int kJoystickArrayCount = 12;
    static constexpr int kJoystickAxisCount = 20;

    explicit InputManager(MemoryLabel label);

    static void InitializeClass();
    static void CleanupClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The fifteen default axes.
    void ResetDefaults() override;
    void CheckConsistency() override;

    // Before the scripts' updates: merges the joysticks and updates every axis.
    void ProcessInput();
    // After the frame is drawn: what went down or up, the mouse movement and the typed text are this frame's only.
    void InputEndFrame();
    // Every axis and key back to rest.
    void ResetInputAxes();

    // A code outside the key space is ignored.
    void SetKeyState(int code, bool isDown);
    // Held, or went down this frame. False outside the key space.
    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    // The value of largest size among the axes of that name; 0 when none has it.
    float GetAxis(std::string_view name) const;
    // 0 when the joystick or axis is out of range.
    float GetJoystickAxis(int joystick, int axis) const;

    struct MousePosition
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    struct MouseDelta
    {
        float x = 0.0f;
        float y = 0.0f;
        float wheel = 0.0f;
    };
    // Screen pixels from the bottom left.
    MousePosition GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(MousePosition position) { m_MousePosition = position; }
    MouseDelta GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(MouseDelta delta) { m_MouseDelta = delta; }

    const std::string& GetInputString() const { return m_InputString; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionCursorPos(float x, float y) { m_CompositionCursorPos = {x, y}; }
    void SetIMECompositionMode(int mode) { m_IMECompositionMode = mode; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool hasFocus) { m_TextFieldInput = hasFocus; }

    void RequestQuit() { m_QuitRequested = true; }
    void CancelQuit() { m_QuitRequested = false; }
    bool IsQuitRequested() const { return m_QuitRequested; }

    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

private:
    using KeyBits = std::bitset<kKeyCodeCount>;
    static bool IsKeyCode(int code) { return code >= 0 && code < kKeyCodeCount; }

    std::vector<InputAxis> m_Axes;
    KeyBits m_HeldKeys;
    KeyBits m_KeysDown;
    KeyBits m_KeysUp;
    MouseDelta m_MouseDelta;
    MousePosition m_MousePosition;
    std::array<std::array<float, kJoystickAxisCount>, kJoystickArrayCount> m_JoystickAxes{};
    std::string m_InputString;
    std::string m_CompositionString;
    std::array<float, 2> m_CompositionCursorPos{};
    bool m_TextFieldInput = false;
    int m_IMECompositionMode = 0;
    bool m_QuitRequested = false;
};

// Null until the global managers are loaded.
InputManager* GetInputManager();

// The input layer's engine classes.
void RegisterInputClasses();
