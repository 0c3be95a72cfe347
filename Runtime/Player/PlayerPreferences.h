// The player's preferences store: the file under the user's preferences folder, connected to the engine's own keys
// while the player runs. Main thread only.
#pragma once

class PreferencesStore;

// Null before OpenPlayerPreferences and after ClosePlayerPreferences.
PreferencesStore* GetPlayerPreferences();
void OpenPlayerPreferences();
// Writes what changed; logs a failure.
void SavePlayerPreferences();
void ClosePlayerPreferences();
