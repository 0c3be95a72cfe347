// Once per installation the player reports the device's hardware to a statistics address: one form-encoded POST at
// start-up, whose reply nobody reads. A preference makes sure it goes at most once. The address is the setting
// VELTO_STATISTICS_HOST ("host" or "host:port"); with none, nothing is sent and nothing is remembered. Main thread.
#pragma once

#include <string>
#include <string_view>

class WWW;

// The values of a report, in the order they are sent.
struct HardwareStatistics
{
    std::string os;
    std::string cpu;
    std::string gfxName;
    std::string gfxVendor;
    std::string gfxVersion;
    std::string gfxDriver;
    int cpuCount = 0;
    int ram = 0;
    int vram = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int flags = 0;
    std::string appId;
    std::string uuid;
    std::string model;
    std::string build;
};

// A space is "+"; bytes outside 0x20-0x7E and @&;:<>=?"'/\!#%+ are "%" and two lowercase hexadecimal digits.
std::string FormEscape(std::string_view text);
// The version text without the driver text and the character before it, where that stands at position 2 or later.
std::string RemoveDriverText(std::string version, std::string_view driver);
// The MD5 of the report's fixed text, the device identifier and the system, processor and graphics texts, in hex.
std::string HashHardwareStatistics(const HardwareStatistics& values);
std::string FormatHardwareStatistics(const HardwareStatistics& values);
// What this device reports.
HardwareStatistics GatherHardwareStatistics();

// Sends the report when the run is interactive, the player settings allow it, one is configured and none was sent
// before; the request stays in `slot` until ReleaseHardwareStatisticsRequest.
void SendHardwareStatistics(WWW*& slot);
void ReleaseHardwareStatisticsRequest(WWW*& slot);
