#include "Tools/Builder/BundleBuilder.h"

#include "Assets/Loading/LevelFiles.h"
#include "Core/Text/Strings.h"
#include "Objects/Object.h"
#include "Tools/Builder/BuildRules.h"
#include "Tools/Builder/BundleContainer.h"
#include "Tools/Builder/FieldFiller.h"

#include <algorithm>

namespace
{
BundleCompression ReadCompression(const SourceNode& setting)
{
    if (!setting.IsPresent() || setting.GetText() == "lzma")
        return BundleCompression::Lzma;
    if (setting.GetText() != "raw")
        setting.Fail("expected lzma or raw");
    return BundleCompression::Raw;
}

Object& CreateTableOfContents(Document& owner, YAML::Node fields)
{
    fields["m_ClassCompatibility"] = HashClassLayouts();
    fields["m_RuntimeCompatibility"] = 1;
    Object& table = owner.Create(ClassID::AssetBundle);
    FillGeneratedFields(table, fields);
    return table;
}

std::vector<BundledFile> BuildSceneFiles(Document& scene)
{
    Document generated(scene.GetName());
    const std::string name = std::filesystem::path(scene.GetName()).filename();
    OutputFile sharedAssets(GetStreamedSharedAssetsFileName(name));
    OutputFile level(GetStreamedLevelFileName(name));

    const std::vector<Document*> dependencies = CollectShippedDependencies({&scene});
    PlacePreloadData(sharedAssets, dependencies, generated);
    sharedAssets.Append(std::array{&CreateTableOfContents(generated, YAML::Node(YAML::NodeType::Map))});
    for (const Document* dependency : dependencies)
        sharedAssets.Append(dependency->GetObjects());
    level.Append(scene.GetObjects());
    return {{sharedAssets.GetName(), sharedAssets.Write()}, {level.GetName(), level.Write()}};
}

std::vector<BundledFile> BuildAssetFiles(ContentLibrary& content, const Document& bundle)
{
    std::vector<Document*> packed;
    YAML::Node preloadTable(YAML::NodeType::Sequence);
    const auto addAsset = [&](const SourceNode& name) {
        Document& asset = content.Find(name, {DocumentKind::Asset, DocumentKind::Prefab});
        if (asset.GetName().starts_with(kBuiltinFolder))
            name.Fail("a built-in asset cannot be bundled");
        std::vector<Document*> needed = CollectShippedDependencies({&asset});
        needed.push_back(&asset);
        const auto isNew = [&](Document* document) { return std::ranges::count(packed, document) == 0; };
        std::ranges::copy_if(needed, std::back_inserter(packed), isNew);

        const YAML::Node preloaded = ListObjectsOf(needed);
        YAML::Node info;
        info["preloadIndex"] = preloadTable.size();
        info["preloadSize"] = preloaded.size();
        info["asset"] = asset.GetObjects().front()->GetInstanceID();
        for (const YAML::Node& reference : preloaded)
            preloadTable.push_back(reference);
        return info;
    };

    const SourceNode& source = content.GetSource(bundle);
    YAML::Node fields;
    fields["m_Container"] = YAML::Node(YAML::NodeType::Map);
    if (source["main"].IsPresent())
        fields["m_MainAsset"] = addAsset(source["main"]);
    for (const auto& [key, name] : source["assets"].GetEntries())
        fields["m_Container"].force_insert(ToLower(key.GetText()), addAsset(name));
    fields["m_PreloadTable"] = preloadTable;

    // The name becomes a file in the download cache, and no two open bundles may share it.
    std::string fileName = "CAB-" + bundle.GetName();
    std::ranges::replace(fileName, '/', '+');

    Document generated(bundle.GetName());
    OutputFile file(fileName);
    file.Append(std::array{&CreateTableOfContents(generated, fields)});
    for (const Document* document : packed)
        file.Append(document->GetObjects());
    return {{file.GetName(), file.Write()}};
}
} // namespace

void BuildBundle(ContentLibrary& content, const Document& bundle, const OutputFolder& folder)
{
    const SourceNode& source = content.GetSource(bundle);
    const bool isScene = source["scene"].IsPresent();
    if (isScene)
        source.AllowOnly({"compression", "scene"});
    else
        source.AllowOnly({"compression", "main", "assets"});

    const std::vector<BundledFile> files = isScene
                                               ? BuildSceneFiles(content.Find(source["scene"], {DocumentKind::Scene}))
                                               : BuildAssetFiles(content, bundle);
    const std::string name = bundle.GetName() + ".bundle";
    folder.Write(name, PackBundle(files, ReadCompression(source["compression"]), folder.Read(name)));
}
