/*
 * Turns a bundle's description into serialized files, packs them into a container and writes that
 * to the bundles folder. BuildBundle chooses between the scene path and the asset path, then
 * either writes the container directly or enciphers it and wraps it with PackTextBundle.
 * BuildPlayerBundle ships the key through the same wrapper. Both take the key from one file in the
 * folder, so whichever needs it first makes it and the other reads the same one.
 */
#include "Tools/Builder/BundleBuilder.h"

#include "Assets/Loading/LevelFiles.h"
#include "Assets/Resources/TextAsset.h"
#include "Core/Text/Strings.h"
#include "Objects/Object.h"
#include "Tools/Builder/BuildRules.h"
#include "Tools/Builder/BundleCipher.h"
#include "Tools/Builder/BundleContainer.h"
#include "Tools/Builder/FieldFiller.h"

#include <algorithm>

namespace
{
// A missing setting means lzma; any text other than the two known words stops the build at the
// setting.
BundleCompression ReadCompression(const SourceNode& setting)
{
    if (!setting.IsPresent() || setting.GetText() == "lzma")
        return BundleCompression::Lzma;
    if (setting.GetText() != "raw")
        setting.Fail("expected lzma or raw");
    return BundleCompression::Raw;
}

// YAML nodes share their data when copied, so the two entries added here also show in the caller's
// node. Callers pass a map they do not use again.
Object& CreateTableOfContents(Document& owner, YAML::Node fields)
{
    fields["m_ClassCompatibility"] = HashClassLayouts();
    fields["m_RuntimeCompatibility"] = 1;
    Object& table = owner.Create(ClassID::AssetBundle);
    FillGeneratedFields(table, fields);
    return table;
}

// Gives two files: the shared assets, with the preload list, the table of contents and every
// shipped dependency, and the level, with the scene's own objects alone.
std::vector<BundledFile> BuildSceneFiles(Document& scene)
{
    // The generated objects go into a document of their own, since adding them to `scene` would
    // put them into the level file as well.
    Document generated(scene.GetName());
    // Only the last part of the name counts: a scene "World/Harbour" gives its files the name
    // "Harbour".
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

// Each asset gets a run of the preload table, while its documents are packed once per bundle. Say
// A and B both need T, with one object each: A gets index 0 and size 2 (T, A), B gets index 2 and
// size 2 (T, B), and the packed documents are T, A, B.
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
        // The check looks at `packed` while copy_if is still adding to it, so a document that
        // occurs twice within `needed` is also packed only once.
        const auto isNew = [&](Document* document) { return std::ranges::count(packed, document) == 0; };
        std::ranges::copy_if(needed, std::back_inserter(packed), isNew);

        const YAML::Node preloaded = ListObjectsOf(needed);
        YAML::Node info;
        // The index is the table's size before this asset's references go in; taken after the loop
        // below, it would point past them.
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
    // The main asset goes first, so its run starts at index 0 of the preload table.
    if (source["main"].IsPresent())
        fields["m_MainAsset"] = addAsset(source["main"]);
    // Names are stored in lower case, so a lookup has to use lower case too. force_insert appends
    // without searching for an equal key.
    for (const auto& [key, name] : source["assets"].GetEntries())
        fields["m_Container"].force_insert(ToLower(key.GetText()), addAsset(name));
    fields["m_PreloadTable"] = preloadTable;

    Document generated(bundle.GetName());
    OutputFile file(CacheFileName(bundle.GetName()));
    file.Append(std::array{&CreateTableOfContents(generated, fields)});
    for (const Document* document : packed)
        file.Append(document->GetObjects());
    return {{file.GetName(), file.Write()}};
}

// A bundle of one text asset, `name`, holding `bytes`.
Bytes PackTextBundle(const std::string& bundleName, const std::string& name, std::string bytes)
{
    // The text has a document apart from the table of contents, so the preload table built from
    // `texts` holds exactly one reference, matching index 0 and size 1 below.
    Document texts(bundleName + "/" + name);
    auto& asset = static_cast<TextAsset&>(texts.Create(ClassID::TextAsset));
    asset.SetName(name);
    asset.SetScript(std::move(bytes));

    YAML::Node info;
    info["preloadIndex"] = 0;
    info["preloadSize"] = 1;
    info["asset"] = asset.GetInstanceID();
    YAML::Node fields;
    fields["m_Container"] = YAML::Node(YAML::NodeType::Map);
    fields["m_Container"].force_insert(name, info);
    fields["m_PreloadTable"] = ListObjectsOf({&texts});

    Document generated(bundleName);
    OutputFile file(CacheFileName(bundleName));
    file.Append(std::array{&CreateTableOfContents(generated, fields)});
    file.Append(texts.GetObjects());
    // Without a previous container nothing is reused, and the contents are stored uncompressed.
    return PackBundle({{file.GetName(), file.Write()}}, BundleCompression::Raw, {});
}
} // namespace

std::string CacheFileName(const std::string& bundleName)
{
    // The name becomes a file in the download cache, and no two open bundles may share it.
    std::string fileName = "CAB-" + bundleName;
    // For example, "maps/city" becomes "CAB-maps+city".
    std::ranges::replace(fileName, '/', '+');
    return fileName;
}

void BuildBundle(ContentLibrary& content, const Document& bundle, const OutputFolder& folder)
{
    const SourceNode& source = content.GetSource(bundle);
    // The presence of `scene` decides the bundle's kind, and with it which other keys are
    // accepted: `main` and `assets` belong to asset bundles only.
    const bool isScene = source["scene"].IsPresent();
    if (isScene)
        source.AllowOnly({"compression", "scene", "enciphered"});
    else
        source.AllowOnly({"compression", "main", "assets", "enciphered"});
    // Anything but the exact words true and false is an error, so a misspelt value cannot quietly
    // leave a bundle unenciphered.
    const bool enciphered = source["enciphered"].IsPresent() && source["enciphered"].GetText() == "true";
    if (source["enciphered"].IsPresent() && !enciphered && source["enciphered"].GetText() != "false")
        source["enciphered"].Fail("expected true or false");

    const std::vector<BundledFile> files = isScene
                                               ? BuildSceneFiles(content.Find(source["scene"], {DocumentKind::Scene}))
                                               : BuildAssetFiles(content, bundle);
    const std::string name = bundle.GetName() + ".bundle";
    if (!enciphered)
    {
        // The container from the last build is handed in, so that unchanged files need not be
        // compressed again.
        folder.Write(name, PackBundle(files, ReadCompression(source["compression"]), folder.Read(name)));
        return;
    }
    // The bundle itself, enciphered, is the payload text of the bundle that is served.
    const Bytes inner = PackBundle(files, ReadCompression(source["compression"]), {});
    // The inner bundle was packed without a previous container because the folder holds only its
    // enciphered, wrapped form under this name. An enciphered bundle is therefore compressed anew
    // in each build.
    const Bytes payload = EncipherBundle(inner, LoadOrMakeBundleKey(folder.GetPath() / kBundleKeyFileName));
    folder.Write(name, PackTextBundle(bundle.GetName(), std::string(kPayloadAssetName),
                                      std::string(payload.begin(), payload.end())));
}

void BuildPlayerBundle(const OutputFolder& folder)
{
    // This may run before or after the enciphered bundles are built, or without any: the key file
    // is made here if it does not exist yet.
    const BundleKey key = LoadOrMakeBundleKey(folder.GetPath() / kBundleKeyFileName);
    folder.Write(std::string(kPlayerBundleName) + ".bundle",
                 PackTextBundle(std::string(kPlayerBundleName), std::string(kKeyTableAssetName), FormatBundleKey(key)));
}
