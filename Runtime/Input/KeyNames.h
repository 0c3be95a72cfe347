// The names of the key codes, as settings store an axis's buttons. Codes run from 0 (no key) to 569; mouse button b
// is 323 + b and button b of joystick j is 330 + 20 j + b. The tables are built by the input manager's class start-up
// and are read-only afterwards. Main thread only.
#pragma once

#include <string>
#include <string_view>

inline constexpr int kKeyCodeCount = 570;
inline constexpr int kFirstMouseButton = 323;

// Once; a second call does nothing.
void BuildKeyNameTables();
void FreeKeyNameTables();

// Empty for a code without a name.
std::string KeyCodeToName(int code);
// 0 for a name that is empty or unknown.
int KeyNameToCode(std::string_view name);
