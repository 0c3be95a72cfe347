// The four folders that the engine and scripts read and write, worked out anew on each call. Any thread.
#pragma once

#include <string>

// Read-only, beside the executable, and answered whether or not they exist.
std::string GetAppDataPath();
std::string GetStreamingAssetsPath();

// Writable, and created when missing. Empty when that fails.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
