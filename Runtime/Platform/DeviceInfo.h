// What the device says about itself. The texts are read once and kept for the run. Any thread.
#pragma once

#include <string>

// The system's name and version joined by one blank.
const std::string& GetOperatingSystemText();
// The hardware model identifier, such as the machine's processor architecture.
const std::string& GetMachineModel();
