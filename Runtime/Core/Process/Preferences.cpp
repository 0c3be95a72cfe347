/*
 * Forwards reads and writes to one borrowed store and keeps flags as the words yes and no. Without
 * a store a read gives the empty text, which matches neither word, so GetPreferenceBool falls back
 * to its default.
 */
#include "Core/Process/Preferences.h"

namespace
{
constexpr std::string_view kYes = "yes";
constexpr std::string_view kNo = "no";

PreferenceTextStore* s_Store = nullptr;
} // namespace

void SetPreferenceTextStore(PreferenceTextStore* store)
{
    s_Store = store;
}

std::string GetPreferenceString(std::string_view key)
{
    return s_Store ? s_Store->GetText(key) : std::string();
}

void SetPreferenceString(std::string_view key, std::string_view text)
{
    if (s_Store)
        s_Store->SetText(key, text);
}

bool GetPreferenceBool(std::string_view key, bool defaultValue)
{
    const std::string text = GetPreferenceString(key);
    if (text == kYes)
        return true;
    if (text == kNo)
        return false;
    return defaultValue;
}

void SetPreferenceBool(std::string_view key, bool value)
{
    SetPreferenceString(key, value ? kYes : kNo);
}
