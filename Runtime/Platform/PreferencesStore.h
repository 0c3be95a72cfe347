// The user's preferences: small named integers, floats and texts kept across runs in one text file. Changes live in
// memory until Save, which writes a temporary file and renames it over the old one, so a crash at any moment leaves
// the old file or the new one. Lines that cannot be read are skipped and the rest is kept, with a copy of the damaged
// file beside it; a file that cannot be opened at all, or one past its bound (FileBounds.h), is set aside under a new
// name. Neither is ever overwritten, and no save writes a file past the bound.
// Main thread only.
#pragma once

#include "Core/Process/Preferences.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class PreferencesStore final : public PreferenceTextStore
{
public:
    using Value = std::variant<int, float, std::string>;

    // Reads `path` if it exists. A damaged file is copied to `path` + ".damaged" (with a number when taken), or
    // renamed there when it cannot be opened or is past its bound.
    explicit PreferencesStore(std::string path);

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // The stored value when it has that kind, else the default.
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file when something changed since it was read or written. A failure is logged and returns false;
    // SaveError then tells what failed and why, until a save succeeds.
    bool Save();
    const std::string& GetSaveError() const { return m_SaveError; }

    const std::string& GetPath() const { return m_Path; }

    std::string GetText(std::string_view key) const override { return GetString(key, ""); }
    void SetText(std::string_view key, std::string_view text) override { SetString(key, text); }

private:
    // At signs become underscores, so both spellings name one preference.
    static std::string EscapeKey(std::string_view key);
    // Read answers this for a file past its bound, whose `length` it sets.
    static constexpr int kTooLarge = -2;
    // The number of lines that could not be read, -1 when the file could not be read at all, or kTooLarge.
    int Read(std::uint64_t& length);
    // Adds the preference that one line holds; false when it holds none.
    bool ReadLine(const std::string& line);
    void KeepDamagedCopy(int badLines);

    std::string m_Path;
    std::map<std::string, Value, std::less<>> m_Values;
    std::string m_SaveError;
    bool m_IsChanged = false;
};
