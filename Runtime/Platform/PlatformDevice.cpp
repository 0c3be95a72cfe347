#include "Platform/PlatformDevice.h"

#include "Core/Math/Random.h"
#include "Platform/Desktop/DesktopDevice.h"
#include "Platform/Replay/ReplayDevice.h"

#include <cstdlib>

namespace
{
// A replay draws the scripts' random numbers from the same start every run, so that it repeats exactly.
constexpr std::uint32_t kReplaySeed = 20121221u;
} // namespace

std::unique_ptr<PlatformDevice> CreatePlatformDevice(std::string& error)
{
    const char* replayFile = std::getenv("VELTO_REPLAY");
    if (replayFile == nullptr || *replayFile == '\0')
        return std::make_unique<DesktopDevice>();
    GetSharedRandom().SetSeed(kReplaySeed);
    auto device = std::make_unique<ReplayDevice>();
    error = device->Load(replayFile);
    if (!error.empty())
        return nullptr;
    return device;
}
