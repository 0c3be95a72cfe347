/*
 * Turns a stream's files into a loaded bundle. ExtractAssetBundle first looks for a bundle that
 * the stream already gave, then checks the file names, opens the files with the persistent manager
 * and loads the table of contents from the first one. The bundle holds a share of the stream, and
 * the stream remembers the bundle's ID, which is how a second call finds it. A bundle that fails
 * the compatibility check is unloaded again.
 */
#include "Assets/Bundles/ExtractAssetBundle.h"

#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/LevelFiles.h"
#include "Core/Log/Log.h"

#include <algorithm>

namespace
{
using Files = std::vector<WebStreamFileEntry>;

// The names of the first two files decide. An empty list is refused, which lets the later steps
// use the first file without asking.
bool HasBundleFileNames(const Files& files)
{
    if (files.empty())
        return false;
    const std::string& first = files.front().name;
    return first.starts_with(kStreamedLevelPrefix) || first.starts_with("CustomAssetBundle") ||
           first.starts_with("CAB") || (files.size() > 1 && files[1].name.starts_with(kStreamedLevelPrefix));
}

// Opens all of them or none.
bool OpenFiles(const Files& files, std::string_view name)
{
    PersistentManager& manager = GetPersistentManager();
    // Held from the check to the last open, so that no other thread can open a file of the same
    // name in between.
    const ScopedLock lock(manager);
    if (std::ranges::any_of(files, [&](const WebStreamFileEntry& file) { return manager.IsFileOpen(file.name); }))
    {
        LogError(DescribeBundleRefusal(name,
                                       "can't be loaded because another asset bundle with the same files are already "
                                       "loaded"));
        return false;
    }

    const auto open = [&](const WebStreamFileEntry& file) {
        // A file without blocks is not in memory and cannot be opened this way, so it fails the
        // whole set.
        return file.blocks != nullptr && manager.OpenStreamFromMemory(file.name, file.blocks, file.start, file.end);
    };
    if (std::ranges::all_of(files, open))
        return true;
    // This may name files that were never reached. None of the names was open before, so no other
    // bundle's file is closed.
    for (const WebStreamFileEntry& file : files)
        manager.CloseStream(file.name);
    LogError(DescribeBundleRefusal(name,
                                   "can't be loaded because it was not built with the right version or build target."));
    return false;
}

// Files without a table of contents get an empty one, which passes no compatibility check.
AssetBundle* CreateEmptyAssetBundle()
{
    auto* bundle = CreateObject<AssetBundle>();
    bundle->ResetDefaults();
    bundle->OnLoaded(LoadMode::CreatedFromCode);
    bundle->MarkRuntimeIncompatible();
    return bundle;
}

AssetBundle* CreateAssetBundle(std::string_view name, const Files& files, VeltoWebStream& stream,
                               CompatibilityChecks checks)
{
    // The files must be open by now, since the table of contents is loaded from the first of them.
    AssetBundle* bundle = PPtr<AssetBundle>(FindAssetBundleInFile(files.front().name)).Get();
    if (bundle == nullptr)
        bundle = CreateEmptyAssetBundle();
    std::vector<std::string> fileNames;
    std::ranges::transform(files, std::back_inserter(fileNames), &WebStreamFileEntry::name);
    // Attached before the check, so that a refused bundle already has its stream and file names
    // when it is unloaded.
    bundle->AttachStream(ShareStream(stream), std::move(fileNames));
    stream.SetAssetBundleID(bundle->GetInstanceID());

    std::string error;
    // With the checks disabled, even the empty bundle made for a missing table of contents is
    // returned.
    if (checks == CompatibilityChecks::Disabled || CheckAssetBundleCompatibility(*bundle, name, error))
        return bundle;
    LogError(error);
    UnloadAssetBundleFiles(*bundle, true);
    return nullptr;
}

} // namespace

std::shared_ptr<VeltoWebStream> ShareStream(VeltoWebStream& stream)
{
    // Each call takes its own reference, and the pointer's deleter gives back exactly that one
    // instead of deleting the stream.
    stream.Retain();
    return {&stream, std::mem_fn(&VeltoWebStream::Release)};
}

AssetBundle* ExtractAssetBundle(VeltoWebStream* stream, std::string_view name, CompatibilityChecks checks)
{
    if (stream == nullptr || stream->HasFailed())
        return nullptr;
    // An ID whose object is no longer loaded gives null here, and the files are opened anew.
    if (AssetBundle* extracted = PPtr<AssetBundle>(stream->GetAssetBundleID()).GetIfLoaded())
        return extracted;

    const Files files = stream->GetFiles();
    if (!HasBundleFileNames(files))
    {
        LogError("The velto3d file is not a valid asset bundle.");
        return nullptr;
    }
    return OpenFiles(files, name) ? CreateAssetBundle(name, files, *stream, checks) : nullptr;
}
