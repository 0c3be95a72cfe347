// The engine that the scripting tests run in: the real script runtime on the data folder beside the test program,
// built from Tests/Content with the managed assemblies in its "Managed" folder, the global managers and the first
// level loaded from it. It starts once for each process, since the runtime cannot start twice. Main thread only.
#pragma once

#include "Scripting/ScriptingTypes.h"
#include "Tools/Builder/BuildContent.h"

#include <string>
#include <string_view>

namespace ScriptingTestEngine
{
// Builds the data folder from Tests/Content, and the shared shaders, into `dataFolder`; answers an error text, empty on
// success.
std::string BuildData(const std::string& contentFolder, const std::string& dataFolder,
                      const SharedShaders& sharedShaders = {});

// False, with the reason printed, when the engine did not start.
bool Start();
void Stop();

// Replaces whatever is loaded by the first level, within one frame.
void ReloadFirstLevel();

// Real time stands still between frames, and each frame moves it on by this much, so that every run plays alike.
inline constexpr double kFrameSeconds = 0.025;
// Moves the clock on and runs one frame of the player loop.
void PlayFrame();

// Writes what the mixer renders from now on to a WAV file of 32-bit floats at `path`, as a replay can; a new recording
// ends the one before. False when the file cannot be made.
bool RecordSound(const std::string& path);

// A class of the test assembly, or of any other loaded one.
MonoClass* FindClass(std::string_view nameSpace, std::string_view name);
} // namespace ScriptingTestEngine
