// One configured axis: buttons, mouse movement or a joystick axis turned into one smoothed value a frame.
#pragma once

#include <string>

class InputManager;

enum class InputAxisType : int
{
    KeyOrMouseButton = 0,
    MouseMovement = 1,
    JoystickAxis = 2,
};

struct InputAxis
{
    std::string m_Name;
    std::string descriptiveName;
    std::string descriptiveNegativeName;
    int positiveButton = 0;
    int negativeButton = 0;
    int altPositiveButton = 0;
    int altNegativeButton = 0;
    int joyNum = 0;
    int type = 0;
    float value = 0.0f;
    int axis = 0;
    float gravity = 0.0f;
    float dead = 0.001f;
    float sensitivity = 0.1f;
    bool snap = false;
    bool invert = false;

    // Once a frame; `deltaTime` is the frame's time step.
    void Update(const InputManager& input, float deltaTime);

    static constexpr const char* GetTypeString() { return "InputAxis"; }

    // Buttons are stored by key name.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void UpdateButtons(const InputManager& input, float deltaTime);
    void UpdateJoystick(const InputManager& input);
};
