// The native side of the test assembly's Device: it feeds touches, text and keys in where the shell's device events
// enter, and opens a preferences file of its own.
#include "Bindings/InternalCallTable.h"
#include "Gui/GUIManager.h"
#include "Input/InputManager.h"
#include "Input/TextKeyboard.h"
#include "Input/TouchTable.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/ScreenManager.h"
#include "Scripting/ScriptingStrings.h"

#include <string>
#include <vector>

namespace
{
constexpr float kScreenWidth = 540.0f;
constexpr float kScreenHeight = 960.0f;
std::vector<std::uint64_t> s_HeldFingers;

void RecordTouch(const TouchEvent& touch)
{
    if (touch.phase == TouchPhase::Began)
        s_HeldFingers.push_back(touch.finger);
    GetTouchTable().RecordTouch(touch, s_HeldFingers, kScreenHeight);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled)
        std::erase(s_HeldFingers, touch.finger);
}

void Device_Touch(int finger, int phase, float x, float y, float previousX, float previousY)
{
    RecordTouch({.finger = static_cast<std::uint64_t>(finger),
                 .phase = static_cast<TouchPhase>(phase),
                 .x = x,
                 .y = y,
                 .previousX = previousX,
                 .previousY = previousY});
}

void Device_TouchAt(int finger, int phase, float x, float y, double seconds, int tapCount)
{
    RecordTouch({.finger = static_cast<std::uint64_t>(finger),
                 .phase = static_cast<TouchPhase>(phase),
                 .x = x,
                 .y = y,
                 .previousX = x,
                 .previousY = y,
                 .timestamp = seconds,
                 .tapCount = tapCount});
}

void Device_Type(MonoString* text)
{
    TextKeyboard::ReceiveText(ScriptingStringToStdString(text));
}

void Device_PressKey(int key)
{
    TextKeyboard::ReceiveKey(key);
}

// The text of the keyboard on screen; empty without one.
MonoString* Device_KeyboardText()
{
    const TextKeyboard* keyboard = TextKeyboard::GetActive();
    return ScriptingStringNew(keyboard != nullptr ? keyboard->GetText() : std::string());
}

void Device_SetKey(int key, bool isDown)
{
    if (InputManager* input = GetInputManager())
        input->SetKeyState(key, isDown);
}

void Device_SetTextFieldInput(bool hasFocus)
{
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(hasFocus);
}

// A key-down GUI event with that character and modifier bits, queued as the shell queues the mouse's.
void Device_QueueKeyDown(int character, int modifiers)
{
    InputEvent event;
    event.type = InputEventType::KeyDown;
    event.character = static_cast<std::uint16_t>(character);
    event.modifiers = static_cast<std::uint32_t>(modifiers);
    if (GUIManager* gui = GetGUIManager())
        gui->QueueEvent(event);
}

// The screen the touches are flipped on, for tests that need one.
void Device_UseScreen()
{
    if (GetScreenManager() == nullptr)
        CreateScreenManager();
    GetScreenManager()->SetNativeSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
}

// A screen of another size and orientation, numbered as the screen numbers them, for the fitters.
void Device_UseScreenOf(int width, int height, int orientation)
{
    if (GetScreenManager() == nullptr)
        CreateScreenManager();
    GetScreenManager()->SetScreenOrientation(static_cast<ScreenOrientation>(orientation));
    GetScreenManager()->SetNativeSize(width, height);
}

// What the shown keyboard was opened with, as "type T autocorrection A multiline M secure S", or an empty text
// while none is shown.
MonoString* Device_ShownKeyboard()
{
    const TextKeyboard* keyboard = TextKeyboard::GetActive();
    if (keyboard == nullptr)
        return ScriptingStringNew("");
    const TextKeyboardOptions& options = keyboard->GetOptions();
    const std::string described = "type " + std::to_string(options.keyboardType) + " autocorrection " +
                                  std::to_string(options.autocorrection) + " multiline " +
                                  std::to_string(options.multiline) + " secure " + std::to_string(options.secure);
    return ScriptingStringNew(described);
}

void Device_OpenPreferences(MonoString* path)
{
    OpenPlayerPreferencesAt(ScriptingStringToStdString(path));
}

void Device_ClosePreferences()
{
    ClosePlayerPreferences();
}

const InternalCallTable kDeviceCalls("VeltoEngine.Testing.Device",
                                     {
                                         INTERNAL_CALL("Touch", Device_Touch),
                                         INTERNAL_CALL("TouchAt", Device_TouchAt),
                                         INTERNAL_CALL("Type", Device_Type),
                                         INTERNAL_CALL("PressKey", Device_PressKey),
                                         INTERNAL_CALL("KeyboardText", Device_KeyboardText),
                                         INTERNAL_CALL("SetKey", Device_SetKey),
                                         INTERNAL_CALL("SetTextFieldInput", Device_SetTextFieldInput),
                                         INTERNAL_CALL("UseScreen", Device_UseScreen),
                                         INTERNAL_CALL("UseScreenOf", Device_UseScreenOf),
                                         INTERNAL_CALL("QueueKeyDown", Device_QueueKeyDown),
                                         INTERNAL_CALL("ShownKeyboard", Device_ShownKeyboard),
                                         INTERNAL_CALL("OpenPreferences", Device_OpenPreferences),
                                         INTERNAL_CALL("ClosePreferences", Device_ClosePreferences),
                                     });
} // namespace
