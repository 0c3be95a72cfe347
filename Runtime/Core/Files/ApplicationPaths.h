// The four folders that the engine and scripts read and write, worked out anew on each call. Any thread.
#pragma once

#include <string>

// Read-only, beside the executable, and answered whether or not they exist.
std::string GetAppDataPath();
std::string GetStreamingAssetsPath();

// Writable, and created when missing. Empty when that fails.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();

// Why the folder `path` cannot hold what is saved in it (made when missing, then a small file written, flushed to
// storage and removed): the system's reason, such as "Read-only file system" or "No space left on device". Empty
// when it can.
std::string FindFolderWriteFault(const std::string& path);
