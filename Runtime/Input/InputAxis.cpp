/*
 * Stores an axis and steps its value. Update picks the source by type: buttons ramp the value kept
 * from the last frame, while mouse and joystick axes replace it. Key state and device values come
 * from the InputManager passed in, which must have merged its joysticks first. Buttons are stored
 * as names, so the key name tables must exist before an axis is transferred.
 */
#include "Input/InputAxis.h"

#include "Input/InputManager.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cmath>

namespace
{
// The field of a button by its stored name.
template <class TransferFunction>
void TransferButton(TransferFunction& transfer, int& code, const char* name, TransferMetaFlags flags)
{
    // When reading, the name becomes a code again, and one that isn't in the tables gives 0.
    std::string keyName = KeyCodeToName(code);
    transfer.Transfer(keyName, name, flags);
    if constexpr (TransferFunction::IsReading())
        code = KeyNameToCode(keyName);
}
} // namespace

// The current value isn't stored, as it is run-time state.
template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferButton(transfer, negativeButton, "negativeButton", kMetaScriptField);
    TransferButton(transfer, positiveButton, "positiveButton", kMetaScriptField);
    TransferButton(transfer, altNegativeButton, "altNegativeButton", kNoMetaFlags);
    TransferButton(transfer, altPositiveButton, "altPositiveButton", kNoMetaFlags);
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kMetaScriptField);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    transfer.Align();
    transfer.Transfer(type, "type", kMetaScriptField);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// The template's body is visible only here, so each transfer type that is used elsewhere needs its
// own instantiation.
template void InputAxis::Transfer(BinaryWriteTransfer&);
template void InputAxis::Transfer(BinaryReadTransfer&);
template void InputAxis::Transfer(IDRemapTransfer&);
template void InputAxis::Transfer(TypeTreeTransfer&);
template void InputAxis::Transfer(LeastSizeTransfer&);

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // Undoes last frame's flip so that the button ramp works on the plain value; without it an
    // inverted axis would change sign each frame. A type not handled below keeps its value, as the
    // two flips cancel.
    if (invert)
        value = -value;
    switch (static_cast<InputAxisType>(type))
    {
    case InputAxisType::KeyOrMouseButton:
        UpdateButtons(input, deltaTime);
        break;
    case InputAxisType::MouseMovement: {
        const InputManager::MouseDelta delta = input.GetMouseDelta();
        // Neither clamped nor scaled by the time step; an `axis` other than 0 or 1 reads the
        // wheel.
        value = (axis == 0 ? delta.x : axis == 1 ? delta.y : delta.wheel) * sensitivity;
        break;
    }
    case InputAxisType::JoystickAxis:
        UpdateJoystick(input);
        break;
    default:
        break;
    }
    if (invert)
        value = -value;
}

void InputAxis::UpdateButtons(const InputManager& input, float deltaTime)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    // Opposite buttons held together freeze the value where it is.
    if (positive && negative)
        return;
    if (positive)
    {
        // Snapping spends this frame on reaching zero; the ramp starts with the next one.
        if (snap && value < 0.0f)
            value = 0.0f;
        else
        {
            value += sensitivity * deltaTime;
            // Gravity helps only while the value is still on the other side. From -0.5 with both
            // rates 3 and a step of 0.1 s: -0.2, then 0.1.
            if (value < 0.0f)
                value += gravity * deltaTime;
        }
        value = std::min(value, 1.0f);
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
            value = 0.0f;
        else
        {
            value -= sensitivity * deltaTime;
            if (value > 0.0f)
                value -= gravity * deltaTime;
        }
        value = std::max(value, -1.0f);
    }
    else if (gravity != 0.0f)
    {
        // With no button held the value falls back to zero and stops there, never crossing it.
        // Zero gravity leaves it standing.
        const float step = gravity * deltaTime;
        value = value > 0.0f ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
    }
}

// Rescales what lies beyond the dead zone so the value grows from 0 at its edge instead of
// jumping. With `dead` 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5.
void InputAxis::UpdateJoystick(const InputManager& input)
{
    const float v = input.GetJoystickAxis(joyNum, axis) * sensitivity;
    if (v > 1.0f)
        value = 1.0f;
    else if (v < -1.0f)
        value = -1.0f;
    else if (-dead < v && v < dead)
        value = 0.0f;
    else if (v > 0.0f)
        value = (v - dead) / (1.0f - dead);
    else
        value = -((-v - dead) / (1.0f - dead));
}
