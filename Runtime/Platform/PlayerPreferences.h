// The player's preferences store: the file under the user's preferences folder, connected to the engine's own keys
// while the player runs. Main thread only.
#pragma once

#include <string>

class PreferencesStore;

// Null before OpenPlayerPreferences and after ClosePlayerPreferences.
PreferencesStore* GetPlayerPreferences();
void OpenPlayerPreferences();
// The store in another file, for tests.
void OpenPlayerPreferencesAt(const std::string& path);
// Writes what changed; logs a failure and returns false (the store's SaveError says why).
bool SavePlayerPreferences();
void ClosePlayerPreferences();
