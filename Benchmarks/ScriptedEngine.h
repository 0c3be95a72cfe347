// The engine with its script runtime on the JIT, started on the scripting tests' data folder, for the benchmarks that
// run scripts of the test assemblies. One at a time, on the main thread.
#pragma once

#include "Assets/Files/PathNamePersistentManager.h"

#include <optional>
#include <string>

// The scripting tests' data folder beside the benchmark program.
std::string GetScriptedDataFolder();

// Starts scripts, the object model and the global managers; false, with what failed on standard error, when it cannot.
bool StartScriptedEngine(std::optional<PathNamePersistentManager>& persistentManager);

// Undoes StartScriptedEngine, whether it succeeded or not.
void StopScriptedEngine(std::optional<PathNamePersistentManager>& persistentManager);
