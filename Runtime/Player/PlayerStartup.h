// The player from a running process to the first frame and back: start-up in fixed steps that end the process with
// code 1 at the first failure, the pause state, one frame of the shell's tick, and the orderly shutdown in which
// scripts may still veto a quit that is not forced. Main thread only.
#pragma once

#include "Platform/PlatformDevice.h"

#include <string>

enum class PlayerPause
{
    Running = 0,
    // Scripts paused the player.
    ByPlayer = 1,
    // The application lost its focus or is shutting down.
    BySystem = 2,
};

// Starts the script runtime, the engine without graphics, the screen for a display of `displaySize`, the engine's
// graphics half and the motion and location sensors, from the folder that holds the executable. Returns only on
// success; a failure prints its line and ends the process with code 1.
void PlayerStartup(const std::string& bundlePath, DisplaySize displaySize);
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& bundlePath);
bool PlayerInitEngineGraphics();
void LoadFirstLevelAndStartStats();
// The accelerometer's samples a second in the player settings; 0 before they are loaded.
int GetAccelerometerFrequency();

void SetPlayerPause(PlayerPause state);
PlayerPause GetPlayerPause();
bool GetRunInBackground();
// Changes the setting; turning it on while the system paused the player resumes it at once.
void SetRunInBackground(bool run);

// One frame while the player runs. True when a quit was asked for (the input manager's request, which scripts set)
// and the player has cleaned up.
bool PlayerLoopStep();

// Tells the scripts the player quits; false when one of them cancelled a quit that was not forced.
bool NotifyQuit(bool forceQuit);
// False when the quit was cancelled. The preferences are written before the engine is taken down and again after,
// so that what scripts save in their last callbacks is kept.
bool PlayerCleanup(bool cleanupEngine, bool forceQuit);
