// Where the application and its user's files lie on this machine. Each answer is an absolute path that need not
// exist yet, or empty when the environment names no home. Any thread.
#pragma once

#include <string>
#include <vector>

// The folder that holds the executable.
std::string GetBundlePath();

// $VELTO_HOME/Documents, or else $XDG_DATA_HOME/<executable name>/Documents.
std::string GetDocumentsDirectory();

// $VELTO_HOME/Library, or else $XDG_DATA_HOME/<executable name>/Library: what the application keeps for itself.
std::string GetLibraryDirectory();

// $VELTO_HOME/Caches, or else $XDG_CACHE_HOME/<executable name>/Caches.
std::string GetCachesDirectory();

// $VELTO_HOME/Preferences, or else $XDG_CONFIG_HOME/<executable name>/Preferences.
std::string GetPreferencesDirectory();

// Every folder above that holds what a user saves, each with its `<executable name>` folder when it lies under an XDG
// folder: the folders that are this user's alone. The folder that VELTO_HOME names is the caller's, and not among them.
std::vector<std::string> GetPrivateUserFolders();
