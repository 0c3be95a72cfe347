/*
 * Owns the process's one preferences store and connects it to the engine's preference text hook.
 * The hook holds a plain pointer, so it is disconnected before the store is replaced or destroyed.
 */
#include "Platform/PlayerPreferences.h"

#include "Core/Files/PathName.h"
#include "Core/Files/SystemFolders.h"
#include "Platform/PreferencesStore.h"

#include <memory>

namespace
{
constexpr const char* kPreferencesFileName = "preferences.txt";

std::unique_ptr<PreferencesStore> s_Store;
} // namespace

PreferencesStore* GetPlayerPreferences()
{
    return s_Store.get();
}

void OpenPlayerPreferences()
{
    OpenPlayerPreferencesAt(AppendPathName(GetPreferencesDirectory(), kPreferencesFileName));
}

void OpenPlayerPreferencesAt(const std::string& path)
{
    // The assignment below destroys any earlier store, which the hook must no longer point to by
    // then.
    SetPreferenceTextStore(nullptr);
    s_Store = std::make_unique<PreferencesStore>(path);
    SetPreferenceTextStore(s_Store.get());
}

bool SavePlayerPreferences()
{
    // With no store open there is nothing to write, which counts as success.
    return !s_Store || s_Store->Save();
}

void ClosePlayerPreferences()
{
    // Saved while the store still exists; a failure does not stop the closing.
    SavePlayerPreferences();
    SetPreferenceTextStore(nullptr);
    s_Store.reset();
}
