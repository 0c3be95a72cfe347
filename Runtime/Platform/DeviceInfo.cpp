/*
 * Answers questions about the device from one description that is built on first use and does not
 * change afterwards. Generation and screen density are both derived from its model text, and the
 * version range checks from its system version. An override therefore has to be set before any
 * getter reads the description, and the generation, the joined system text and the processor name
 * are cached in the same way. The copy buffer is separate state with a mutex of its own.
 */
#include "Platform/DeviceInfo.h"

#include <SDL.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <mutex>

namespace
{
constexpr const char* kUnknownProcessor = "UNKNOWN";
constexpr float kPhoneDPI = 160.0f;
constexpr float kLargeTabletDPI = 130.0f;
constexpr float kSmallTabletDPI = 167.0f;
// Has to stay equal to the value GetDeviceGenerationOfModel gives "iPad2,5" and above, since the
// density is chosen by it.
constexpr int kSmallTabletGeneration = 15;

struct DeviceDescription
{
    std::string model;
    std::string systemName;
    std::string systemVersion;
};

// Guards the two overrides only; the finished description is read without it because it is not
// written again.
std::mutex s_DescriptionMutex;
std::string s_ModelOverride;
std::string s_VersionOverride;

const DeviceDescription& GetDescription()
{
    // The language runs this initialiser once, even when several threads ask first together; the
    // others wait. Each empty override falls back on its own to what uname reports, so a model can
    // be replaced while the real version stays.
    static const DeviceDescription s_Description = [] {
        // Zeroed, so the texts are empty rather than garbage if uname fails.
        utsname name{};
        uname(&name);
        const std::scoped_lock lock(s_DescriptionMutex);
        return DeviceDescription{
            .model = s_ModelOverride.empty() ? std::string(name.machine) : s_ModelOverride,
            .systemName = name.sysname,
            .systemVersion = s_VersionOverride.empty() ? std::string(name.release) : s_VersionOverride,
        };
    }();
    return s_Description;
}

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The number after the comma of a model such as "iPad2,5", as atoi reads it.
int ModelNumber(std::string_view model)
{
    // "iPad2,5" gives 5. With no comma, or no digits after it, from_chars leaves the 0 in place.
    const std::size_t comma = model.find(',');
    int number = 0;
    if (comma != std::string_view::npos)
        std::from_chars(model.data() + comma + 1, model.data() + model.size(), number);
    return number;
}

struct ExactModel
{
    std::string_view model;
    int generation;
};

// Looked up before the prefixes: "iPhone2,1" gives 3 here, and would otherwise end as the unknown
// phone 10001.
constexpr ExactModel kExactModels[] = {
    {"iPhone1,1", 1}, {"iPhone1,2", 2}, {"iPhone2,1", 3}, {"iPod1,1", 4},
    {"iPod2,1", 5},   {"iPod3,1", 6},   {"iPod4,1", 9},   {"iPad1,1", 7},
};

// The next number of a dotted version, and the rest after it; 0 when none is left.
int TakeVersionPart(std::string_view& version)
{
    // "10.2.1" gives 10 and leaves "2.1". Text after the digits is skipped up to the next dot, so
    // "15-generic.3" gives 15 and leaves "3". The view shrinks on each call until it is empty,
    // which ends the loop in CompareVersions.
    int number = 0;
    const auto result = std::from_chars(version.data(), version.data() + version.size(), number);
    const std::size_t used = static_cast<std::size_t>(result.ptr - version.data());
    const std::size_t dot = version.find('.', used);
    version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
    return number;
}

int CompareVersions(std::string_view first, std::string_view second)
{
    // Runs until both are used up, with a missing part counting as 0: "6" equals "6.0", while
    // "6.10" is above "6.9" because 10 is compared with 9.
    while (!first.empty() || !second.empty())
    {
        const int a = TakeVersionPart(first);
        const int b = TakeVersionPart(second);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

std::string ReadProcessorName()
{
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);)
    {
        if (!StartsWith(line, "model name"))
            continue;
        // A line with nothing but blanks after the colon is passed over and the search goes on; a
        // file that cannot be opened yields no lines and so the fallback name.
        const std::size_t colon = line.find(':');
        const std::size_t start =
            colon == std::string::npos ? std::string::npos : line.find_first_not_of(' ', colon + 1);
        if (start != std::string::npos)
            return line.substr(start);
    }
    return kUnknownProcessor;
}

std::mutex s_CopyBufferMutex;
std::string s_CopyBuffer;
} // namespace

const std::string& GetOperatingSystemText()
{
    static const std::string s_Text = GetSystemName() + " " + GetSystemVersion();
    return s_Text;
}

const std::string& GetSystemName()
{
    return GetDescription().systemName;
}

const std::string& GetSystemVersion()
{
    return GetDescription().systemVersion;
}

const std::string& GetMachineModel()
{
    return GetDescription().model;
}

void SetDeviceDescription(std::string_view model, std::string_view systemVersion)
{
    const std::scoped_lock lock(s_DescriptionMutex);
    s_ModelOverride = model;
    s_VersionOverride = systemVersion;
}

int GetDeviceGenerationOfModel(std::string_view model)
{
    for (const ExactModel& exact : kExactModels)
    {
        if (model == exact.model)
            return exact.generation;
    }
    // The comma belongs to the prefix: without it "iPhone30,1" would match as well, instead of
    // reaching the family value 10001.
    if (StartsWith(model, "iPhone3,"))
        return 8;
    if (StartsWith(model, "iPhone4,"))
        return 11;
    if (StartsWith(model, "iPhone5,"))
        return 13;
    if (StartsWith(model, "iPod5,"))
        return 14;
    // One family number covers two generations, parted by the number after the comma: "iPad2,4"
    // gives 10 and "iPad2,5" gives 15.
    if (StartsWith(model, "iPad2,"))
        return ModelNumber(model) < 5 ? 10 : 15;
    if (StartsWith(model, "iPad3,"))
        return ModelNumber(model) < 4 ? 12 : 16;
    // The bare family names match every model tested above too, so they have to come last.
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

int GetDeviceGeneration()
{
    static const int s_Generation = GetDeviceGenerationOfModel(GetMachineModel());
    return s_Generation;
}

float GetScreenDPIOfModel(std::string_view model, float screenScale)
{
    float dpi = kPhoneDPI;
    // "iPad2,5" at scale 2 gives 167 * 2 = 334, "iPad2,1" gives 130 * 2 = 260.
    if (StartsWith(model, "iPad"))
        dpi = GetDeviceGenerationOfModel(model) == kSmallTabletGeneration ? kSmallTabletDPI : kLargeTabletDPI;
    return dpi * screenScale;
}

float GetScreenDPI()
{
    // The display's pixels are the engine's: one to a point.
    return GetScreenDPIOfModel(GetMachineModel(), 1.0f);
}

bool IsVersionInRange(std::string_view version, std::string_view low, std::string_view high)
{
    // The upper end is excluded: from "6.0" to "7.0", "6.1.3" is inside and "7" is not.
    return CompareVersions(version, low) >= 0 && CompareVersions(version, high) < 0;
}

bool IsIOSVersionInRange(std::string_view low, std::string_view high)
{
    return IsVersionInRange(GetSystemVersion(), low, high);
}

const std::string& GetProcessorName()
{
    static const std::string s_Name = ReadProcessorName();
    return s_Name;
}

int GetPhysicalMemoryMB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports an unknown value as -1, which must not enter the product.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Widened before multiplying: 1048576 pages of 4096 bytes are 4294967296 bytes, too many for
    // 32 bits, and come out as 4096.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool IsIdleTimerEnabled()
{
    return SDL_IsScreenSaverEnabled() == SDL_TRUE;
}

void SetIdleTimerEnabled(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

int SetDoNotBackUp(const std::string& /*path*/)
{
    return 0;
}

std::string GetCopyBuffer()
{
    // The text is copied out while the lock is held, so a later SetCopyBuffer cannot change what
    // the caller got.
    const std::scoped_lock lock(s_CopyBufferMutex);
    return s_CopyBuffer;
}

void SetCopyBuffer(std::string_view text)
{
    const std::scoped_lock lock(s_CopyBufferMutex);
    s_CopyBuffer = text;
}
