// The four folders that the engine and scripts read and write, worked out anew on each call. Any thread.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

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

// Makes the user's folders (GetPrivateUserFolders) and the files directly in them readable and writable by their
// owner alone, narrowing what a folder or file made with wider rights has. What the game writes there later keeps
// those rights through the process's file mode mask, which the player sets at start. Returns what could not be
// narrowed, one line each; a folder that does not exist yet is no fault.
std::vector<std::string> MakeUserFoldersPrivate();

// Sets the process's file mode mask so that every folder and file made from now on is its owner's alone, and keeps
// the mask it had. Main thread, at start, before any other thread.
void MakeNewFilesPrivate();
// The mask the process had before MakeNewFilesPrivate (the present one until then): for the programs the game starts
// and for what it writes for its user outside the user's folders.
mode_t GetUsualFileModeMask();
// Gives a file the game has just made the rights that the usual mask leaves of read and write for all. The system's
// reason when it cannot, else empty.
std::string GiveUsualFileMode(const std::string& path);
