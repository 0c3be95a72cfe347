/*
 * Translates between key codes and the names under which buttons are stored. One ordered table is
 * written out by code, and the reverse table is derived from it, so the two agree. Both live from
 * BuildKeyNameTables to FreeKeyNameTables; outside that span lookups return an empty name or 0
 * instead of failing.
 */
#include "Input/KeyNames.h"

#include <map>
#include <memory>

namespace
{
constexpr int kFirstJoystickButton = 330;
constexpr int kJoystickCount = 12;
constexpr int kButtonsPerJoystick = 20;

struct KeyNameTables
{
    std::map<int, std::string> names;
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, int, std::less<>> codes;
};

std::unique_ptr<KeyNameTables> s_Tables;

// The position in the list sets the code: in the list from 300, "caps lock" is 301. Inserting a
// name shifts all that follow it.
void AddRange(std::map<int, std::string>& names, int first, std::initializer_list<const char*> list)
{
    for (const char* name : list)
        names[first++] = name;
}

std::map<int, std::string> MakeNames()
{
    std::map<int, std::string> names;
    AddRange(names, 8, {"backspace", "tab"});
    names[12] = "clear";
    names[13] = "return";
    names[19] = "pause";
    names[27] = "escape";
    names[32] = "space";
    for (int code = 33; code <= 64; ++code)
    {
        // Code 37 gets no name, so it can't be stored as a button.
        if (code != 37)
            names[code] = std::string(1, static_cast<char>(code));
    }
    // Runs from "[" to "z"; the capitals, 65 to 90, have no names.
    for (int code = 91; code <= 122; ++code)
        names[code] = std::string(1, static_cast<char>(code));
    names[127] = "delete";
    for (int n = 0; n <= 95; ++n)
        names[160 + n] = "world " + std::to_string(n);
    for (int n = 0; n <= 9; ++n)
        names[256 + n] = "[" + std::to_string(n) + "]";
    AddRange(names, 266, {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals"});
    AddRange(names, 273, {"up", "down", "right", "left", "insert", "home", "end", "page up", "page down"});
    for (int n = 1; n <= 15; ++n)
        names[281 + n] = "f" + std::to_string(n);
    AddRange(names, 300, {"numlock",     "caps lock", "scroll lock", "right shift", "left shift",   "right ctrl",
                          "left ctrl",   "right alt", "left alt",    "right cmd",   "left cmd",     "left super",
                          "right super", "alt gr",    "compose",     "help",        "print screen", "sys req",
                          "break",       "menu",      "power",       "euro",        "undo"});
    for (int n = 0; n <= 6; ++n)
        names[kFirstMouseButton + n] = "mouse " + std::to_string(n);
    for (int joystick = 0; joystick < kJoystickCount; ++joystick)
    {
        for (int button = 0; button < kButtonsPerJoystick; ++button)
        {
            // Joystick 2, button 3 is 330 + 40 + 3 = 373. The last code is 330 + 220 + 19 = 569.
            const int code = kFirstJoystickButton + kButtonsPerJoystick * joystick + button;
            names[code] = joystick == 0 ? "joystick button " + std::to_string(button)
                                        : "joystick " + std::to_string(joystick) + " button " + std::to_string(button);
        }
    }
    return names;
}
} // namespace

void BuildKeyNameTables()
{
    // A second call keeps the tables already built.
    if (s_Tables)
        return;
    s_Tables = std::make_unique<KeyNameTables>();
    s_Tables->names = MakeNames();
    // Runs in ascending code order, so if two codes shared a name, the higher one would be found.
    for (const auto& [code, name] : s_Tables->names)
        s_Tables->codes[name] = code;
}

void FreeKeyNameTables()
{
    s_Tables.reset();
}

std::string KeyCodeToName(int code)
{
    if (!s_Tables)
        return {};
    const auto found = s_Tables->names.find(code);
    return found != s_Tables->names.end() ? found->second : std::string();
}

// 0 means no key, which is unambiguous because code 0 has no name.
int KeyNameToCode(std::string_view name)
{
    if (!s_Tables || name.empty())
        return 0;
    const auto found = s_Tables->codes.find(name);
    return found != s_Tables->codes.end() ? found->second : 0;
}
