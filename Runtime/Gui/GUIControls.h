// The controls of the immediate-mode GUI that are decided natively: the push button, the toggle and the label. They
// act on the GUI state's current event, seen through the control filter; they draw only on repaint. Main thread.
#pragma once

#include "Core/Math/Rectf.h"

struct GUIContent;
struct GUIState;
class GUIStyle;

// The button's control hint.
inline constexpr int kButtonHint = 2001146706;

// True when the button was clicked in this event.
bool DoButton(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style);
bool DoButtonWithID(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style,
                    int controlID);
// The new value.
bool DoToggle(GUIState& state, const Rectf& position, bool value, const GUIContent& content, const GUIStyle& style,
              int controlID);
void DoLabel(GUIState& state, const Rectf& position, const GUIContent& content, const GUIStyle& style);
