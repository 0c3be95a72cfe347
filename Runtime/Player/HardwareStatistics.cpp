/*
 * Collects facts about the device, turns them into a form-encoded body and posts that body once.
 * SendHardwareStatistics drives the rest: it checks its conditions, sets the guard preference,
 * gathers the values, formats them and stores the request in the caller's slot. The hash is
 * computed from the unescaped values while the body is being put together. The caller owns the
 * request from then on and gives it back through ReleaseHardwareStatisticsRequest.
 */
#include "Player/HardwareStatistics.h"

#include "Core/Hashing/MD5.h"
#include "Core/Process/CommandLine.h"
#include "Core/Process/Preferences.h"
#include "Core/Threads/ProcessorCount.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Platform/DeviceIdentifier.h"
#include "Platform/DeviceInfo.h"
#include "Platform/ScreenManager.h"
#include "Web/WWW.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The preference that marks the report as done. Under another key, installations that have already
// reported would report again.
constexpr std::string_view kGuardKey = "StatsDone";
// Mixed into every report's hash; 28 characters.
constexpr std::string_view kHashText = "Velto hardware report, 2026.";
// Stops the build when an edit changes the length of the text; an edit that keeps the length still
// changes every hash.
static_assert(kHashText.size() == 28);
constexpr std::string_view kEngineVersion = "4.2.0f4";
constexpr int kPlatform = 8;
constexpr const char* kHexDigits = "0123456789abcdef";

std::string ConfiguredHost()
{
    const char* host = std::getenv("VELTO_STATISTICS_HOST");
    return host != nullptr ? host : "";
}
} // namespace

std::string FormEscape(std::string_view text)
{
    constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+";
    std::string escaped;
    for (const char character : text)
    {
        // As a signed char, a byte from 0x80 up would be negative and index before the start of
        // the digits below. With the cast, '/' (0x2F) becomes "%2f" and 0xC3 becomes "%c3".
        const auto byte = static_cast<unsigned char>(character);
        if (byte == ' ')
            escaped += '+';
        else if (byte < 0x20 || byte > 0x7E || kEscaped.find(character) != std::string_view::npos)
            escaped += {'%', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        else
            escaped += character;
    }
    return escaped;
}

std::string RemoveDriverText(std::string version, std::string_view driver)
{
    if (driver.empty())
        return version;
    const std::size_t at = version.find(driver);
    // With the version "ES 2.0 X-12" and the driver "X-12" the match is at 7, so five characters
    // go from position 6 on and "ES 2.0" is left. A match at 0 or 1 leaves the text whole.
    if (at != std::string::npos && at >= 2)
        version.erase(at - 1, driver.size() + 1);
    return version;
}

std::string HashHardwareStatistics(const HardwareStatistics& values)
{
    // The texts are joined without separators and in a fixed order; another order would give
    // another hash for the same device.
    const std::string text = std::string(kHashText) + values.uuid + values.os + values.cpu + values.gfxName +
                             values.gfxVendor + values.gfxVersion;
    MD5Digest digest{};
    ComputeMD5({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, digest);
    std::string hex;
    // The high half of each byte comes first, so 0x0A is written "0a" and the 16 bytes give 32
    // digits.
    for (const std::uint8_t byte : digest)
        hex += {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    return hex;
}

std::string FormatHardwareStatistics(const HardwareStatistics& values)
{
    const auto number = [](int value) { return std::to_string(value); };
    // The spaces around the x are escaped in the table below: 960 by 640 is sent as "960+x+640".
    const std::string screen = std::to_string(static_cast<unsigned>(values.screenWidth)) + " x " +
                               std::to_string(static_cast<unsigned>(values.screenHeight));
    // The loop below joins keys and values as they stand, so any escaping a value gets has to
    // happen in this table.
    const std::pair<const char*, std::string> fields[] = {
        {"os", FormEscape(values.os)},
        {"cpu", FormEscape(values.cpu)},
        {"gfxname", FormEscape(values.gfxName)},
        {"gfxvendor", FormEscape(values.gfxVendor)},
        {"gfxversion", FormEscape(values.gfxVersion)},
        {"gfxdriver", FormEscape(values.gfxDriver)},
        {"cpucount", number(values.cpuCount)},
        {"ram", number(values.ram)},
        {"vram", number(values.vram)},
        {"screen", FormEscape(screen)},
        {"platform", number(kPlatform)},
        {"flags", number(values.flags)},
        {"hash", HashHardwareStatistics(values)},
        {"appId", FormEscape(values.appId)},
        {"uuid", values.uuid},
        {"model", values.model},
        {"velto", std::string(kEngineVersion)},
        {"build", values.build},
    };
    std::string body;
    for (const auto& [key, value] : fields)
        body += (body.empty() ? "" : "&") + std::string(key) + "=" + value;
    return body;
}

HardwareStatistics GatherHardwareStatistics()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    HardwareStatistics values;
    values.os = GetOperatingSystemText();
    values.cpu = GetProcessorName();
    values.gfxName = caps.rendererString;
    values.gfxVendor = caps.vendorString;
    values.gfxDriver = caps.driverLibraryString;
    // Needs gfxDriver, which is why the driver is filled in first.
    values.gfxVersion = RemoveDriverText(caps.versionString, values.gfxDriver);
    values.cpuCount = GetProcessorCount();
    values.ram = GetPhysicalMemoryMB();
    values.vram = static_cast<int>(caps.videoMemoryMB);
    // Without a screen manager both sizes stay 0 and the report is still made.
    if (const ScreenManager* screen = GetScreenManager())
    {
        values.screenWidth = screen->GetWidth();
        values.screenHeight = screen->GetHeight();
    }
    const BuildSettings* build = GetBuildSettings();
    // 1 for a build that ships its scripts compiled ahead of time, as the player does.
    values.flags = build != nullptr ? 1 : 0;
    values.build = build != nullptr ? build->GetVersion() : "0.0.0";
    if (const PlayerSettings* player = GetPlayerSettings())
        values.appId = player->GetOptions().iPhoneBundleIdentifier;
    values.uuid = GetDeviceUniqueIdentifier();
    values.model = GetMachineModel();
    return values;
}

void SendHardwareStatistics(WWW*& slot)
{
    const PlayerSettings* settings = GetPlayerSettings();
    const std::string host = ConfiguredHost();
    // These checks come before the guard is set, so a run that fails one of them leaves a later
    // run free to report.
    if (!IsInteractiveRun() || settings == nullptr || !settings->GetOptions().enableHWStatistics || host.empty() ||
        GetPreferenceBool(kGuardKey, false))
        return;
    // Set before the request exists: a request that fails is not repeated at the next start.
    SetPreferenceBool(kGuardKey, true);
    const std::string body = FormatHardwareStatistics(GatherHardwareStatistics());
    // The old pointer is overwritten without a release, so the slot must not hold a request at
    // this point.
    slot = WWW::Create("http://" + host + "/HWStats.cgi", reinterpret_cast<const std::uint8_t*>(body.data()),
                       static_cast<int>(body.size()), {{"Content-Type", "application/x-www-form-urlencoded"}}, false, 0,
                       0);
}

// Clearing the slot makes a second call, or a call when nothing was sent, do nothing.
void ReleaseHardwareStatisticsRequest(WWW*& slot)
{
    if (slot == nullptr)
        return;
    slot->Release();
    slot = nullptr;
}
