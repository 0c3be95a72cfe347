// Writing a text to a file descriptor with the write system call alone, for code that runs where nothing else may:
// a signal handler, or a report of a heap that may itself be what broke. It takes no memory and no lock. A short
// write goes on from where it stopped; a failed one ends the text there, as there is nobody left to tell.
#pragma once

#include <string_view>

// Async-signal-safe; any thread.
void WriteSignalSafe(int descriptor, std::string_view text);
