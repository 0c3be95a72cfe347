// The table of contents of an open bundle: its named assets, its main asset and what to load before each. It keeps the
// bundle's files readable until UnloadAssetBundleFiles. Listing an asset does not keep it in memory. Main thread only,
// once it is integrated.
#pragma once

#include "Core/Containers/IteratorRange.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class VeltoWebStream;

// The files of a bundle that was opened from the download cache.
struct CachedBundleFileList
{
    int version = 0;
    std::vector<std::string> fileNames;
};

struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    std::uint32_t hash = 0;

    static constexpr const char* GetTypeString() { return "AssetBundleScriptInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct AssetInfo
{
    // A range of the preload table.
    std::int32_t preloadIndex = 0;
    std::int32_t preloadSize = 0;
    PPtr<Object> asset;

    static constexpr const char* GetTypeString() { return "AssetInfo"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class AssetBundle final : public NamedObject
{
    DECLARE_OBJECT_CLASS(AssetBundle, NamedObject)

public:
    // By lower-case name.
    using Container = std::multimap<std::string, AssetInfo>;
    using Entries = IteratorRange<Container::const_iterator>;
    using ClassHashes = std::vector<std::pair<ClassID, std::uint32_t>>;

    // Answers what the caller wants of an asset, in order: the asset itself, one of a prefab's components, or nothing.
    using Selector = std::function<std::vector<Object*>(Object& asset)>;

    explicit AssetBundle(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool SkipsDependencyScan() const override { return true; }

    // Names match in any case. Whatever is selected has its dependencies loaded.
    Object* LoadNamed(std::string_view name, const Selector& select) const;
    std::vector<Object*> LoadAllOfType(const Selector& select) const;
    Object* GetMainAsset() const;

    // Loads what an entry needs, unless its asset is in memory. The empty name is the main asset's.
    void PreloadAssetBundleEntryDependencies(std::string_view name) const;

    const std::vector<AssetBundleScriptInfo>& GetScriptCompatibility() const { return m_ScriptCompatibility; }
    const ClassHashes& GetClassCompatibility() const { return m_ClassCompatibility; }
    bool IsRuntimeCompatible() const { return m_RuntimeCompatibility != 0; }
    void MarkRuntimeIncompatible() { m_RuntimeCompatibility = 0; }

    // Where the files came from. The bundle keeps the stream, whose memory they are read from.
    void AttachStream(std::shared_ptr<VeltoWebStream> stream, std::vector<std::string> fileNames);
    void AttachCachedFiles(CachedBundleFileList files) { m_CachedFiles = std::move(files); }
    // Nothing for a bundle that has neither.
    std::optional<std::vector<std::string>> GetFileNames() const;

private:
    Entries FindEntries(std::string_view name) const;
    std::vector<Object*> CollectMatching(Entries entries, const Selector& select, bool firstOnly) const;
    void PreloadEntry(const AssetInfo& entry) const;

    std::uint32_t m_RuntimeCompatibility = 1;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    ClassHashes m_ClassCompatibility;
    AssetInfo m_MainAsset;
    std::vector<PPtr<Object>> m_PreloadTable;
    Container m_Container;

    std::shared_ptr<VeltoWebStream> m_Stream;
    std::vector<std::string> m_StreamFileNames;
    std::optional<CachedBundleFileList> m_CachedFiles;
};
