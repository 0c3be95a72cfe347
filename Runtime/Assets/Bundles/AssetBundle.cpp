/*
 * Serialises a bundle's table of contents and turns names into loaded objects. A lookup runs from
 * FindEntries, which picks a range of m_Container, to CollectMatching, which loads an asset, lets
 * the caller's selector choose from it and then has PreloadEntry load the entry's slice of
 * m_PreloadTable. The main asset takes the opposite order, dependencies first. The loading methods
 * are const because they change what is in memory, not the table.
 */
#include "Assets/Bundles/AssetBundle.h"

#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Objects/Transfer/Transfers.h"

AssetBundle::AssetBundle(MemoryLabel label) : Super(label)
{
    SetHideFlags(HideFlags::DontSave);
}

template <class TransferFunction>
void AssetBundleScriptInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(className, "className");
    transfer.Transfer(nameSpace, "nameSpace");
    transfer.Transfer(assemblyName, "assemblyName");
    transfer.Transfer(hash, "hash");
}

template <class TransferFunction>
void AssetInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(preloadIndex, "preloadIndex");
    transfer.Transfer(preloadSize, "preloadSize");
    transfer.Transfer(asset, "asset");
}

template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_PreloadTable, "m_PreloadTable");
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    transfer.Transfer(m_ScriptCompatibility, "m_ScriptCompatibility");
    transfer.Transfer(m_ClassCompatibility, "m_ClassCompatibility");
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

INSTANTIATE_OBJECT_TRANSFER(AssetBundle);

void AssetBundle::AttachStream(std::shared_ptr<VeltoWebStream> stream, std::vector<std::string> fileNames)
{
    m_Stream = std::move(stream);
    m_StreamFileNames = std::move(fileNames);
}

std::optional<std::vector<std::string>> AssetBundle::GetFileNames() const
{
    // An attached stream wins over a cached file list, even when its own list of names is empty.
    if (m_Stream != nullptr)
        return m_StreamFileNames;
    return m_CachedFiles ? std::optional(m_CachedFiles->fileNames) : std::nullopt;
}

AssetBundle::Entries AssetBundle::FindEntries(std::string_view name) const
{
    // The keys are in lower case, so the name is folded before the search. A name held twice
    // yields both entries, an unknown one an empty range.
    const auto [first, last] = m_Container.equal_range(ToLower(name));
    return {first, last};
}

void AssetBundle::PreloadEntry(const AssetInfo& entry) const
{
    if (entry.preloadSize <= 0)
        return;
    // Compared by subtraction, so a large index plus size cannot overflow. With 10 table entries,
    // index 8 and size 3 fail, as 3 > 2; an index of 12 leaves -2, which every positive size
    // exceeds.
    if (entry.preloadIndex < 0 || entry.preloadSize > std::ssize(m_PreloadTable) - entry.preloadIndex)
    {
        LogError("An entry of the asset bundle lies outside its preload table.", GetInstanceID());
        return;
    }
    for (const PPtr<Object>& dependency : std::span(m_PreloadTable).subspan(entry.preloadIndex, entry.preloadSize))
        dependency.Get();
}

void AssetBundle::PreloadAssetBundleEntryDependencies(std::string_view name) const
{
    const Entries entries = FindEntries(name);
    // Past this check a non-empty name has at least one entry, so begin() can be read below; of
    // duplicates only the first is preloaded.
    if (!name.empty() && entries.empty())
        return;
    const AssetInfo& entry = name.empty() ? m_MainAsset : entries.begin()->second;
    if (entry.asset.GetIfLoaded() == nullptr)
        PreloadEntry(entry);
}

std::vector<Object*> AssetBundle::CollectMatching(Entries entries, const Selector& select, bool firstOnly) const
{
    std::vector<Object*> collected;
    for (const auto& [name, entry] : entries)
    {
        Object* asset = entry.asset.Get();
        const std::vector<Object*> selected = asset != nullptr ? select(*asset) : std::vector<Object*>();
        if (selected.empty())
            continue;
        PreloadEntry(entry);
        collected.insert(collected.end(), selected.begin(), selected.end());
        // Stops after the first entry that yields something, which need not be the first entry:
        // duplicates whose asset the selector rejects are loaded and passed over.
        if (firstOnly)
            break;
    }
    return collected;
}

Object* AssetBundle::LoadNamed(std::string_view name, const Selector& select) const
{
    const std::vector<Object*> found = CollectMatching(FindEntries(name), select, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> AssetBundle::LoadAllOfType(const Selector& select) const
{
    return CollectMatching({m_Container.begin(), m_Container.end()}, select, false);
}

Object* AssetBundle::GetMainAsset() const
{
    PreloadAssetBundleEntryDependencies("");
    return m_MainAsset.asset.Get();
}
