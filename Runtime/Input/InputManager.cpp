/*
 * Keeps the key, mouse and joystick state and turns it into axis values. SetKeyState records held
 * keys and the changes of this frame; ProcessInput merges the joysticks and steps the axes from
 * that state, and InputEndFrame then drops the changes. Scripts' queries read the same bits and
 * values, so that order decides what a frame sees. The default axes are made from key names, which
 * the class set-up has to load first.
 */
#include "Input/InputManager.h"

#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/ObjectClass.h"
#include "Objects/Transfer/Transfers.h"

#include <cmath>

namespace
{
// A constant row of the default table; the buttons are names here and become codes in
// MakeDefaultAxes.
struct DefaultAxis
{
    const char* name;
    InputAxisType type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    int axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// High enough to make a button act as a switch: at a 0.016 s step the value moves by 16 and is
// clamped, so it reaches 1 or 0 within one frame.
constexpr float kButtonRate = 1000.0f;
constexpr float kStickDeadZone = 0.19f;

// Names such as "Horizontal" appear twice, once for keys and once for the stick or its buttons.
// GetAxis looks at both rows and takes the stronger.
constexpr DefaultAxis kDefaultAxes[] = {
    {"Horizontal", InputAxisType::KeyOrMouseButton, "right", "left", "d", "a", 0, 3.0f, 0.001f, 3.0f, true, false},
    {"Vertical", InputAxisType::KeyOrMouseButton, "up", "down", "w", "s", 0, 3.0f, 0.001f, 3.0f, true, false},
    {"Fire1", InputAxisType::KeyOrMouseButton, "left ctrl", "", "mouse 0", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Fire2", InputAxisType::KeyOrMouseButton, "left alt", "", "mouse 1", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Fire3", InputAxisType::KeyOrMouseButton, "left cmd", "", "mouse 2", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Jump", InputAxisType::KeyOrMouseButton, "space", "", "", "", 0, kButtonRate, 0.001f, kButtonRate, false, false},
    {"Mouse X", InputAxisType::MouseMovement, "", "", "", "", 0, 0.0f, 0.0f, 0.1f, false, false},
    {"Mouse Y", InputAxisType::MouseMovement, "", "", "", "", 1, 0.0f, 0.0f, 0.1f, false, false},
    {"Mouse ScrollWheel", InputAxisType::MouseMovement, "", "", "", "", 2, 0.0f, 0.0f, 0.1f, false, false},
    {"Horizontal", InputAxisType::JoystickAxis, "", "", "", "", 0, 0.0f, kStickDeadZone, 1.0f, false, false},
    {"Vertical", InputAxisType::JoystickAxis, "", "", "", "", 1, 0.0f, kStickDeadZone, 1.0f, false, true},
    {"Fire1", InputAxisType::KeyOrMouseButton, "joystick button 0", "", "", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Fire2", InputAxisType::KeyOrMouseButton, "joystick button 1", "", "", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Fire3", InputAxisType::KeyOrMouseButton, "joystick button 2", "", "", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
    {"Jump", InputAxisType::KeyOrMouseButton, "joystick button 3", "", "", "", 0, kButtonRate, 0.001f, kButtonRate,
     false, false},
};

// `joyNum` keeps its default of 0, the merged joystick, so the stick axes answer to whichever
// joystick is pushed furthest.
std::vector<InputAxis> MakeDefaultAxes()
{
    std::vector<InputAxis> axes;
    for (const DefaultAxis& made : kDefaultAxes)
    {
        InputAxis& axis = axes.emplace_back();
        axis.m_Name = made.name;
        axis.type = static_cast<int>(made.type);
        axis.positiveButton = KeyNameToCode(made.positive);
        axis.negativeButton = KeyNameToCode(made.negative);
        axis.altPositiveButton = KeyNameToCode(made.altPositive);
        axis.altNegativeButton = KeyNameToCode(made.altNegative);
        axis.axis = made.axis;
        axis.gravity = made.gravity;
        axis.dead = made.dead;
        axis.sensitivity = made.sensitivity;
        axis.snap = made.snap;
        axis.invert = made.invert;
    }
    return axes;
}
} // namespace

// InitializeClass must have run by now; without the name tables every button code would come out
// as 0.
InputManager::InputManager(MemoryLabel label) : GlobalGameManager(label), m_Axes(MakeDefaultAxes()) {}

void InputManager::InitializeClass()
{
    BuildKeyNameTables();
}

void InputManager::CleanupClass()
{
    FreeKeyNameTables();
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", kMetaScriptField);
}

INSTANTIATE_OBJECT_TRANSFER(InputManager);

void InputManager::ResetDefaults()
{
    Super::ResetDefaults();
    m_CompositionString.clear();
    m_Axes = MakeDefaultAxes();
}

// Input held or smoothed before this point doesn't carry over to the axes now in place.
void InputManager::CheckConsistency()
{
    Super::CheckConsistency();
    ResetInputAxes();
}

void InputManager::ProcessInput()
{
    // Slot 0 holds the merge of joysticks 1 to 11. It is cleared first, or last frame's values
    // would win over a stick that has since been let go.
    auto& merged = m_JoystickAxes[0];
    merged.fill(0.0f);
    for (int joystick = 1; joystick < kJoystickArrayCount; ++joystick)
    {
        for (int axis = 0; axis < kJoystickAxisCount; ++axis)
        {
            const float value = m_JoystickAxes[joystick][axis];
            // Compares sizes but keeps the sign: 0.5 and -0.8 give -0.8. On a tie the lower
            // joystick stays.
            if (std::fabs(value) > std::fabs(merged[axis]))
                merged[axis] = value;
        }
    }
    const TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0, so button axes don't ramp, though snapping still
    // works.
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

// Held keys and joystick values survive, since they last until they are written again.
void InputManager::InputEndFrame()
{
    m_KeysDown.reset();
    m_KeysUp.reset();
    m_MouseDelta = {};
    m_InputString.clear();
}

// Held keys are dropped without counting as released, so GetKeyUp doesn't report them. A key
// reported down again afterwards counts as a new press. The mouse position and typed text are left
// alone.
void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.value = 0.0f;
    m_HeldKeys.reset();
    m_KeysDown.reset();
    m_KeysUp.reset();
    for (auto& joystick : m_JoystickAxes)
        joystick.fill(0.0f);
    m_MouseDelta = {};
}

// Only a change sets a down or up bit, so repeating the same state adds nothing. The old state
// must be compared before it is overwritten. A press and release within one frame leaves both bits
// set and the key not held.
void InputManager::SetKeyState(int code, bool isDown)
{
    if (!IsKeyCode(code))
        return;
    if (isDown && !m_HeldKeys[code])
        m_KeysDown.set(code);
    if (!isDown && m_HeldKeys[code])
        m_KeysUp.set(code);
    m_HeldKeys.set(code, isDown);
}

bool InputManager::GetKey(int code) const
{
    // The second test lets a key tapped and released between two frames still drive its axis for
    // one frame.
    return IsKeyCode(code) && (m_HeldKeys[code] || m_KeysDown[code]);
}

bool InputManager::GetKeyDown(int code) const
{
    return IsKeyCode(code) && m_KeysDown[code];
}

bool InputManager::GetKeyUp(int code) const
{
    return IsKeyCode(code) && m_KeysUp[code];
}

float InputManager::GetAxis(std::string_view name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // The strict comparison keeps the earlier axis when two are equally strong.
        if (axis.m_Name == name && std::fabs(axis.value) > std::fabs(result))
            result = axis.value;
    }
    return result;
}

float InputManager::GetJoystickAxis(int joystick, int axis) const
{
    if (joystick < 0 || joystick >= kJoystickArrayCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_JoystickAxes[joystick][axis];
}

InputManager* GetInputManager()
{
    return GetManagerSlot<InputManager>(ManagerSlot::InputManager);
}

void RegisterInputClasses()
{
    RegisterObjectClass<InputManager>(
        {.initialize = InputManager::InitializeClass, .cleanUp = InputManager::CleanupClass});
}
