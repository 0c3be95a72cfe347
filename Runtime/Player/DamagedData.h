// The game's own data, the files of its data folder, is the installation: when one of them is missing, cut short or
// damaged, nothing the game does can mend it, and what it would show is a screen without its objects. So the game
// ends with one line that names the file and says what is wrong with it. At start that is a failed start; later, a
// file that does not open while the game runs ends it in order at the next frame. Files from elsewhere (bundles, the
// cache) are judged by those who load them.
#pragma once

#include <optional>
#include <string>

// Reads the data folder's checksum list and checks against it, before the script runtime reads any of them, that every
// listed file is there, that the script files are whole and that the list names every file of the script folder: what
// is wrong, worded as below (an assembly as "its script assembly PATH is damaged"); none when all is well. A list that
// is missing, unreadable or malformed is a damaged data file like any other; only a data folder that is not there at
// all is left to the script runtime's start, which fails on it. From then on a data file is checked as it is opened,
// and one the list does not name is not used. Main thread, once, before the script runtime starts.
std::optional<std::string> CheckShippedFiles(const std::string& dataFolder);

// What is wrong with the levels or resources when one is missing or cut short (reading only the files' headers), as
// "its data file PATH is missing; ..."; none when they are whole. Main thread, once the build settings are loaded.
std::optional<std::string> FindDamagedDataFiles();

// From now on a data file that fails to open is kept for TakeDamagedDataLine. Main thread, before any level loads.
void WatchForDamagedData();

// What is wrong, worded as above, once a data file failed to open; asked by the main thread.
std::optional<std::string> TakeDamagedDataLine();
