#include "Player/DamagedData.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Files/SerializedFile.h"
#include "Assets/Loading/LevelFiles.h"
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/DataChecksums.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Mutex.h"
#include "Objects/Settings/BuildSettings.h"
#include "Scripting/MonoManager.h"

#include <filesystem>
#include <set>
#include <utility>

namespace
{
Mutex s_FaultMutex;
std::optional<std::string> s_Fault;
// Read once at start, then only read.
std::optional<DataChecksums> s_Checksums;
Mutex s_CheckedMutex;
// The data files found whole since they were opened first, which are not hashed again when they are opened anew.
std::set<std::string, std::less<>> s_CheckedFiles;

std::string DescribeFault(const std::string& path, const std::string& reason)
{
    return "its data file " + path + " is " + reason + "; install the game again";
}

bool IsInDataFolder(const std::string& path)
{
    const std::string folder = std::filesystem::path(GetAppDataPath()).lexically_normal().string() + '/';
    return std::filesystem::path(path).lexically_normal().string().starts_with(folder);
}

bool IsScriptAssembly(const std::filesystem::path& relative)
{
    return *relative.begin() == kManagedFolderName && relative.extension() == ".dll";
}

std::string DescribeShippedFault(const std::filesystem::path& folder, const std::string& relative,
                                 const std::string& reason)
{
    const std::string path = (folder / relative).string();
    if (IsScriptAssembly(relative))
        return "its script assembly " + path + " is " + reason;
    return DescribeFault(path, reason);
}

std::string DescribeShippedFault(const std::filesystem::path& folder, const std::string& relative,
                                 ShippedFileState state)
{
    return DescribeShippedFault(folder, relative, state == ShippedFileState::Missing ? "missing" : "damaged");
}

// Why a file is not one the list vouches for: the list lost its line, or the file was never shipped.
std::string DescribeUnlisted()
{
    return "not named in the checksum list " + (s_Checksums->GetFolder() / kDataChecksumsFileName).string();
}

// "damaged" for a listed file that does not match its checksum, and why a data file that the list does not name is
// not used; else nothing. A missing file the opener finds itself.
std::string CheckDataFile(const std::string& path)
{
    const std::filesystem::path relative =
        std::filesystem::path(path).lexically_normal().lexically_relative(s_Checksums->GetFolder());
    if (relative.empty() || *relative.begin() == "..")
        return {};
    const std::string name = relative.generic_string();
    {
        const ScopedLock lock(s_CheckedMutex);
        if (s_CheckedFiles.contains(name))
            return {};
    }
    const ShippedFileState state = s_Checksums->Check(name);
    if (state == ShippedFileState::Damaged)
        return "damaged";
    // Every data file the game opens is one the builder listed, so a list without it cannot vouch for it.
    if (state == ShippedFileState::Unlisted)
        return DescribeUnlisted();
    if (state == ShippedFileState::Whole)
    {
        const ScopedLock lock(s_CheckedMutex);
        s_CheckedFiles.insert(name);
    }
    return {};
}
} // namespace

std::optional<std::string> CheckShippedFiles(const std::string& dataFolder)
{
    std::string fault;
    s_Checksums = DataChecksums::Read(dataFolder, fault);
    if (!fault.empty())
    {
        s_Checksums.reset();
        return DescribeFault(fault, "damaged");
    }
    if (!s_Checksums)
    {
        // The one case let through without a list is a data folder that is not there at all: the script runtime's
        // start, which needs its class library from it, says so and ends the start.
        if (!IsDirectoryCreated(dataFolder))
            return std::nullopt;
        return DescribeFault(AppendPathName(dataFolder, kDataChecksumsFileName), "missing");
    }
    // The script runtime reads more of the managed folder than the assemblies it is given (symbol files,
    // configuration and libraries beside them, when they are there), so a file there that the list does not name
    // would be read unchecked.
    if (const std::optional<std::string> unlisted = s_Checksums->FindUnlisted(kManagedFolderName))
        return DescribeShippedFault(s_Checksums->GetFolder(), *unlisted, DescribeUnlisted());
    // The script runtime reads every file of the managed folder at start, and a damaged one can take it down: those
    // are hashed now. Of the others only the size is looked at; each is hashed as it is opened.
    for (const auto& [relative, entry] : s_Checksums->GetEntries())
    {
        const std::string path = (s_Checksums->GetFolder() / relative).string();
        if (*std::filesystem::path(relative).begin() == kManagedFolderName)
        {
            if (const ShippedFileState state = s_Checksums->Check(relative);
                state == ShippedFileState::Missing || state == ShippedFileState::Damaged)
                return DescribeShippedFault(s_Checksums->GetFolder(), relative, state);
            continue;
        }
        if (!IsFileCreated(path))
            return DescribeFault(path, "missing");
        if (const auto size = static_cast<std::uint64_t>(GetFileLength(path)); size < entry.size)
            return DescribeFault(path, Format("cut short: it holds %llu of its %llu bytes",
                                              static_cast<unsigned long long>(size),
                                              static_cast<unsigned long long>(entry.size)));
        else if (size > entry.size)
            return DescribeFault(path, "damaged");
    }
    return std::nullopt;
}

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
    if (s_Checksums)
        GetPersistentManager().SetFileCheck(CheckDataFile);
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
