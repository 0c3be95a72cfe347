// The engine's own texts and yes/no flags in the user's preferences. While no store is connected, every key is
// missing and nothing is kept. Main thread only.
#pragma once

#include <string>
#include <string_view>

// What Core needs of the platform's preferences.
class PreferenceTextStore
{
public:
    virtual ~PreferenceTextStore() = default;

    // Empty when the key is missing or holds no text.
    virtual std::string GetText(std::string_view key) const = 0;
    virtual void SetText(std::string_view key, std::string_view text) = 0;
};

// The store must live until it is replaced. Null disconnects it.
void SetPreferenceTextStore(PreferenceTextStore* store);

std::string GetPreferenceString(std::string_view key);
void SetPreferenceString(std::string_view key, std::string_view text);

// Stored as exactly "yes" or "no"; anything else reads as `defaultValue`.
bool GetPreferenceBool(std::string_view key, bool defaultValue);
void SetPreferenceBool(std::string_view key, bool value);
