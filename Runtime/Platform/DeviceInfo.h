// What the device says about itself: its model and the generation that follows from it, its system's name and
// version, its screen's density, processor and memory, and a few of its facilities (the idle timer, the backup
// attribute, the in-process copy buffer). The texts are read once and kept for the run; a replay may describe another
// device before anything asks. The texts and numbers may be read from any thread, the rest on the main thread.
#pragma once

#include <string>
#include <string_view>

// The system's name and version joined by one blank.
const std::string& GetOperatingSystemText();
const std::string& GetSystemName();
const std::string& GetSystemVersion();
// The hardware model identifier, such as the machine's processor architecture.
const std::string& GetMachineModel();
// Stands for another device: its model identifier and its system version. Only before the texts are first read.
void SetDeviceDescription(std::string_view model, std::string_view systemVersion);

// The values are those of the managed enum VeltoEngine.iPhoneGeneration: a number for each known phone, tablet and
// player model, one for each unknown model of a known family, and 0 for any other machine.
int GetDeviceGenerationOfModel(std::string_view model);
int GetDeviceGeneration();
// 160 dots an inch, 167 or 130 for tablets, times the screen's scale.
float GetScreenDPIOfModel(std::string_view model, float screenScale);
float GetScreenDPI();
// True when the version is at least `low` and below `high`, comparing the numbers between the dots as numbers.
bool IsVersionInRange(std::string_view version, std::string_view low, std::string_view high);
bool IsIOSVersionInRange(std::string_view low, std::string_view high);

// The processor's model name, or "UNKNOWN".
const std::string& GetProcessorName();
// 0 when the system does not say.
int GetPhysicalMemoryMB();

// Whether the display may dim and sleep when no one touches the device.
bool IsIdleTimerEnabled();
void SetIdleTimerEnabled(bool enabled);
// Keeps a file out of the user's backups; files here are never backed up, so there is nothing to mark. 0 as success.
int SetDoNotBackUp(const std::string& path);

// Text copied and pasted inside the process; it does not reach the system's clipboard.
std::string GetCopyBuffer();
void SetCopyBuffer(std::string_view text);
