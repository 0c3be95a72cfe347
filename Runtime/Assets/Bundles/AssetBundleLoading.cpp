/*
 * Finds the bundle object in a file, decides whether its recorded script and class hashes fit this
 * runtime, and takes its files down again. The hash checks let through what they cannot compare
 * and log each mismatch, while the caller gets a single error text. Unloading holds the preload
 * manager's lock throughout and works from a copied file list and an instance ID, because the
 * bundle can vanish on the way.
 */
#include "Assets/Bundles/AssetBundleLoading.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Settings/BuildSettings.h"

namespace
{
BundleScriptLookup s_ScriptLookup = nullptr;

bool HasCompatibleScripts(const AssetBundle& bundle)
{
    bool isCompatible = true;
    for (const AssetBundleScriptInfo& record : bundle.GetScriptCompatibility())
    {
        const std::optional<BundleScriptLayout> script = s_ScriptLookup ? s_ScriptLookup(record) : std::nullopt;
        // Without a lookup, or for a script it does not know, there is nothing to compare and the
        // record passes. A mismatch does not end the loop, so one run logs them all.
        if (!script || script->hash == record.hash)
            continue;
        LogWarning(Format("AssetBundle loading failed because the %s script serialization hash does not match. "
                          "Supported: %08x, loading: %08x\n",
                          script->fullClassName.c_str(), script->hash, record.hash));
        isCompatible = false;
    }
    return isCompatible;
}

bool HasCompatibleClasses(const AssetBundle& bundle)
{
    const BuildSettings* settings = GetBuildSettings();
    bool isCompatible = true;
    for (const auto& [classID, hash] : bundle.GetClassCompatibility())
    {
        // Ends up 0 when the build settings are absent or give no hash for the class; the record
        // then passes unchecked.
        const std::uint32_t supported = settings != nullptr ? settings->GetClassHash(classID) : 0;
        if (supported == 0 || supported == hash)
            continue;
        LogWarning(Format("AssetBundle loading failed because the %s class serialization hash does not match. "
                          "Supported: %08x, loading: %08x\n",
                          ClassIDToString(classID).c_str(), supported, hash));
        isCompatible = false;
    }
    return isCompatible;
}
} // namespace

void SetBundleScriptLookup(BundleScriptLookup lookup)
{
    s_ScriptLookup = lookup;
}

std::string DescribeBundleRefusal(std::string_view name, std::string_view reason)
{
    return "The asset bundle '" + std::string(name) + "' " + std::string(reason);
}

// Asks for path ID 1, then 2, and returns kNoInstanceID when neither holds an AssetBundle.
InstanceID FindAssetBundleInFile(std::string_view fileName)
{
    // The first object of a level's bundle is its preload list.
    for (const PathID pathID : {1, 2})
    {
        if (GetPersistentManager().ClassIDForPathAndPathID(fileName, pathID) == ClassID::AssetBundle)
            return GetPersistentManager().InstanceIDForPathAndPathID(fileName, pathID);
    }
    return kNoInstanceID;
}

bool CheckAssetBundleCompatibility(const AssetBundle& bundle, std::string_view name, std::string& error)
{
    // Fills error and returns false in one go, so the first failing check decides the text:
    // scripts, then classes, then the runtime flag.
    const auto refuse = [&](const std::string& reason) {
        error = DescribeBundleRefusal(name, "could not be loaded because " + reason +
                                                ". Rebuild the AssetBundle to fix this error.");
        return false;
    };
    error.clear();
    if (!HasCompatibleScripts(bundle))
        return refuse("it references scripts that are not compatible with the currently loaded ones");
    if (!HasCompatibleClasses(bundle))
        return refuse("it contains run-time classes of incompatible version");
    if (!bundle.IsRuntimeCompatible())
        return refuse("it is not compatible with this newer version of the Velto runtime");
    return true;
}

void UnloadFileObjects(std::string_view path)
{
    std::set<InstanceID> loaded;
    GetPersistentManager().GetLoadedInstanceIDsAtPath(path, loaded);
    // Unmapped first, so that no destructor can load one of them again.
    GetPersistentManager().UnmapFile(path);
    DestroyObjectsByInstanceIDs(std::vector(loaded.begin(), loaded.end()));
}

void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    // Waiting for the lock runs completion callbacks, which may unload this very bundle.
    const PPtr<AssetBundle> reference(&bundle);
    GetPreloadManager().LockLoading();
    // The wait above may have destroyed the bundle, so it is looked up without loading before it
    // is used. GetFileNames returns a copy, which outlives the bundle if the loop destroys it too.
    const auto fileNames = reference.GetIfLoaded() != nullptr ? bundle.GetFileNames() : std::nullopt;
    if (fileNames)
    {
        PersistentManager& manager = GetPersistentManager();
        for (const std::string& file : *fileNames)
        {
            // Closed first: it may be read from the stream's memory, which goes with the bundle.
            manager.CloseStream(file);
            if (unloadAllLoadedObjects)
                UnloadFileObjects(file);
            else
                manager.UnmapFile(file);
        }
        // Goes by the ID kept in reference, since the bundle itself may already be gone here.
        UnloadFileObject(reference.GetInstanceID());
    }
    else
    {
        LogError("Resource file has already been unloaded.");
    }
    // Reached from both branches, so the lock is released after a failed unload as well.
    GetPreloadManager().UnlockLoading();
}
