// The internal calls of VeltoEngine.Input.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector3f.h"
#include "Input/InputManager.h"
#include "Input/TouchTable.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
// The largest mouse button whose key code lies in the key space.
constexpr int kLastMouseButton = kKeyCodeCount - 1 - kFirstMouseButton;

// The result can be null, so each caller in this file tests it before use, either directly or
// through IsQueriedKey and IsMouseButton.
InputManager* GetInput()
{
    return GetInputManager();
}

// Code 0 is no key; a code outside the key space is refused.
bool IsQueriedKey(int key)
{
    // The valid range is 0 to kKeyCodeCount - 1, so both -1 and kKeyCodeCount raise. This comes
    // before the test for 0, and it raises even when there is no input manager.
    if (key < 0 || key >= kKeyCodeCount)
        RaiseVeltoException("Invalid KeyCode enum.");
    // A true result also promises that the input manager exists. The three key queries rely on
    // this, since they dereference GetInput() with no test of their own.
    return key != 0 && GetInput() != nullptr;
}

bool Input_GetKeyInt(int key)
{
    // The && must keep this order: for key 0 or a missing manager the right side is never
    // evaluated and the answer is false.
    return IsQueriedKey(key) && GetInput()->GetKey(key);
}

bool Input_GetKeyUpInt(int key)
{
    return IsQueriedKey(key) && GetInput()->GetKeyUp(key);
}

bool Input_GetKeyDownInt(int key)
{
    return IsQueriedKey(key) && GetInput()->GetKeyDown(key);
}

float Input_GetAxis(MonoString* name)
{
    // Without a manager the axis reads 0 and the name is not converted at all.
    const InputManager* input = GetInput();
    return input != nullptr ? input->GetAxis(ScriptingStringToStdString(name)) : 0.0f;
}

// A button outside the key space answers false.
bool IsMouseButton(int button)
{
    // The bound is tested on the button before kFirstMouseButton is added. The last accepted
    // button maps to kFirstMouseButton + kLastMouseButton, which is kKeyCodeCount - 1, the last
    // valid key code. Unlike a bad key code, a bad button raises nothing.
    return button >= 0 && button <= kLastMouseButton && GetInput() != nullptr;
}

bool Input_GetMouseButton(int button)
{
    // Mouse buttons share the key space, so button 0 is asked for as key kFirstMouseButton through
    // the same GetKey that serves the keyboard.
    return IsMouseButton(button) && GetInput()->GetKey(kFirstMouseButton + button);
}

bool Input_GetMouseButtonDown(int button)
{
    return IsMouseButton(button) && GetInput()->GetKeyDown(kFirstMouseButton + button);
}

bool Input_GetMouseButtonUp(int button)
{
    return IsMouseButton(button) && GetInput()->GetKeyUp(kFirstMouseButton + button);
}

Vector3f Input_get_mousePosition()
{
    const InputManager* input = GetInput();
    // A missing manager yields a default-constructed position, so the property still returns a
    // vector. Its z is 0 in either case.
    const InputManager::MousePosition position =
        input != nullptr ? input->GetMousePosition() : InputManager::MousePosition{};
    return Vector3f(position.x, position.y, 0.0f);
}

MonoString* Input_get_inputString()
{
    const InputManager* input = GetInput();
    // Without a manager the string is built from an empty std::string, the same path as for real
    // input.
    return ScriptingStringNew(input != nullptr ? input->GetInputString() : std::string());
}

void Input_set_imeCompositionMode(int mode)
{
    if (InputManager* input = GetInput())
        input->SetIMECompositionMode(mode);
}

MonoString* Input_get_compositionString()
{
    const InputManager* input = GetInput();
    return ScriptingStringNew(input != nullptr ? input->GetCompositionString() : std::string());
}

void Input_INTERNAL_set_compositionCursorPos(const Vector2f* position)
{
    // The null test precedes the manager test, so a null position raises even when there is no
    // manager to receive it.
    if (position == nullptr)
        RaiseNullException();
    if (InputManager* input = GetInput())
        input->SetCompositionCursorPos(position->x, position->y);
}

int Input_get_touchCount()
{
    return GetTouchTable().GetActiveTouchCount();
}

TouchRecord Input_GetTouch(int index)
{
    const TouchTable& touches = GetTouchTable();
    // Valid indices run from 0 to the count less one: with two active touches, 0 and 1 pass and 2
    // raises. With no touches every index raises.
    if (index < 0 || index >= touches.GetActiveTouchCount())
        RaiseVeltoException("Index out of bounds.");
    TouchRecord record{};
    // The table can still refuse an index that passed the range test. That raises a different
    // message, so the zeroed record is not returned as if it were a touch.
    if (!touches.GetTouch(index, record))
        RaiseVeltoException("Internal error.");
    return record;
}

// Constructing this object is what registers the calls, so it needs no other reference in this
// file.
const InternalCallTable kInputCalls("VeltoEngine.Input",
                                    {
                                        INTERNAL_CALL("get_touchCount", Input_get_touchCount),
                                        INTERNAL_CALL("GetTouch", Input_GetTouch),
                                        INTERNAL_CALL("GetKeyInt", Input_GetKeyInt),
                                        INTERNAL_CALL("GetKeyUpInt", Input_GetKeyUpInt),
                                        INTERNAL_CALL("GetKeyDownInt", Input_GetKeyDownInt),
                                        INTERNAL_CALL("GetAxis", Input_GetAxis),
                                        INTERNAL_CALL("GetMouseButton", Input_GetMouseButton),
                                        INTERNAL_CALL("GetMouseButtonDown", Input_GetMouseButtonDown),
                                        INTERNAL_CALL("GetMouseButtonUp", Input_GetMouseButtonUp),
                                        INTERNAL_CALL("get_mousePosition", Input_get_mousePosition),
                                        INTERNAL_CALL("get_inputString", Input_get_inputString),
                                        INTERNAL_CALL("set_imeCompositionMode", Input_set_imeCompositionMode),
                                        INTERNAL_CALL("get_compositionString", Input_get_compositionString),
                                        INTERNAL_CALL("INTERNAL_set_compositionCursorPos",
                                                      Input_INTERNAL_set_compositionCursorPos),
                                    });
} // namespace
