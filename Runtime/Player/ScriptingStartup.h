// Starts the script runtime for the engine: the runtime on the data folder's "Managed" folder, every internal call,
// and the object model's connection to it. It runs before the global managers load, since the scripting manager loads
// the assemblies then. Once for each process, on the main thread.
#pragma once

#include <string_view>

// False when the runtime did not start; the engine then has no scripts.
bool InitializeScripting(std::string_view dataFolder);
// After the last object with a wrapper is gone.
void CleanupScripting();
