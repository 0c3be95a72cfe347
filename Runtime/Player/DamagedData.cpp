#include "Player/DamagedData.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Files/SerializedFile.h"
#include "Assets/Loading/LevelFiles.h"
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Threads/Mutex.h"
#include "Objects/Settings/BuildSettings.h"

#include <filesystem>
#include <utility>

namespace
{
Mutex s_FaultMutex;
std::optional<std::string> s_Fault;

std::string DescribeFault(const std::string& path, const std::string& reason)
{
    return "its data file " + path + " is " + reason + "; install the game again";
}

bool IsInDataFolder(const std::string& path)
{
    const std::string folder = std::filesystem::path(GetAppDataPath()).lexically_normal().string() + '/';
    return std::filesystem::path(path).lexically_normal().string().starts_with(folder);
}
} // namespace

std::optional<std::string> FindDamagedDataFiles()
{
    const BuildSettings* build = GetBuildSettings();
    if (build == nullptr)
        return std::nullopt;
    for (int level = 0; level < build->GetLevelCount(); ++level)
    {
        const std::string levelPath = MakeAbsolutePath(build->GetLevelFileName(level));
        if (!IsFileCreated(levelPath))
            return DescribeFault(levelPath, "missing");
        for (const std::string& path : {levelPath, MakeAbsolutePath(GetSharedAssetsFileName(level))})
        {
            if (!IsFileCreated(path))
                continue;
            if (const std::string fault = SerializedFile::FindCutShortFault(path); !fault.empty())
                return DescribeFault(path, fault);
        }
    }
    const std::string resources = MakeAbsolutePath(kResourcesFileName);
    if (IsFileCreated(resources))
    {
        if (const std::string fault = SerializedFile::FindCutShortFault(resources); !fault.empty())
            return DescribeFault(resources, fault);
    }
    return std::nullopt;
}

void WatchForDamagedData()
{
    GetPersistentManager().SetDamagedFileListener([](const std::string& path, const std::string& reason) {
        if (!IsInDataFolder(path))
            return;
        const ScopedLock lock(s_FaultMutex);
        if (!s_Fault)
            s_Fault = DescribeFault(path, reason);
    });
}

std::optional<std::string> TakeDamagedDataLine()
{
    const ScopedLock lock(s_FaultMutex);
    return std::exchange(s_Fault, std::nullopt);
}
