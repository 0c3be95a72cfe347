#include "Platform/PlatformDevice.h"

#include "Platform/Desktop/DesktopDevice.h"
#include "Platform/Replay/ReplayDevice.h"

#include <cstdlib>

std::unique_ptr<PlatformDevice> CreatePlatformDevice(std::string& error)
{
    const char* replayFile = std::getenv("VELTO_REPLAY");
    if (replayFile == nullptr || *replayFile == '\0')
        return std::make_unique<DesktopDevice>();
    auto device = std::make_unique<ReplayDevice>();
    error = device->Load(replayFile);
    if (!error.empty())
        return nullptr;
    return device;
}
