/*
 * Turns a content folder into documents of engine objects, in passes run by the constructor. Files
 * first become entries keyed by name, then the entries' objects are created with their fields
 * queued, and only afterwards are those fields filled, so a reference may point at a document
 * whatever order the files come in. Mesh, sound, music and atlas data follow, since they go into
 * objects that must already exist. The passes share the entry map, the settings document and lists
 * of imports put off until later. Resolving a reference to another document also records a
 * dependency on it.
 */
#include "Tools/Builder/ContentLibrary.h"

#include "Audio/AudioClip.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/GameObject.h"
#include "Objects/ScriptingHooks.h"
#include "Tools/Builder/AtlasImporter.h"
#include "Tools/Builder/BitmapFontImporter.h"
#include "Tools/Builder/BuildRules.h"
#include "Tools/Builder/FieldFiller.h"
#include "Tools/Builder/FontImporter.h"
#include "Tools/Builder/ImageImporter.h"
#include "Tools/Builder/LanguageImporter.h"
#include "Tools/Builder/MeshImporter.h"
#include "Tools/Builder/ShaderImporter.h"
#include "Tools/Builder/SoundImporter.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace fs = std::filesystem;

namespace
{
constexpr std::string_view kSettingsFile = "Settings.yaml";
constexpr std::string_view kManagedClassMark = "$";

// Keyed by the inner ending that is left once ".yaml" is gone: "title.prefab.yaml" is looked up as
// ".prefab". Several endings share a kind, so the kind alone does not tell a texture from a plain
// asset; AddFile marks the difference in the entry.
const std::map<std::string, DocumentKind> kKindsByEnding = {
    {".asset", DocumentKind::Asset},       {".prefab", DocumentKind::Prefab}, {".scene", DocumentKind::Scene},
    {".bundle", DocumentKind::Bundle},     {".texture", DocumentKind::Asset}, {".font", DocumentKind::Asset},
    {".bitmapfont", DocumentKind::Prefab}, {".atlas", DocumentKind::Prefab},
};
constexpr std::string_view kTextureEnding = ".texture";
constexpr std::string_view kFontEnding = ".font";
constexpr std::string_view kAtlasEnding = ".atlas";
// The fields of a sprite widget that name its atlas and its sprite, checked against the atlas's sprites.
constexpr std::string_view kSpriteAtlasField = "spriteAtlas";
constexpr std::string_view kSpriteNameField = "spriteNameText";

// An asset is named by its file; one of the engine's own by its path below the built-in folder, as the engine's
// table knows it ("GameSkin/button.png").
std::string AssetName(const std::string& documentName)
{
    if (documentName.starts_with(kBuiltinFolder))
        return documentName.substr(kBuiltinFolder.size());
    // Dots that are part of the name stay: "fonts/main.page" gives "main.page".
    return fs::path(documentName).filename().native();
}

// Serves both the settings, whose managers are global, and each scene, whose managers belong to
// the level; `base` tells the two apart. The fields are queued and not filled here, because they
// may refer to objects that have not been created yet.
void CreateManagers(Document& document, const SourceNode& managers, ClassID base)
{
    for (const auto& [className, fields] : managers.GetEntries())
    {
        // The document already holds the managers made in earlier turns of this loop, so a
        // repeated class is caught before a second object exists.
        if (document.FindObjectOfClass(StringToClassID(className.GetText())) != nullptr)
            className.Fail(className.GetText() + " is given twice");
        document.AddPendingFields({&document.Create(className, base), fields, nullptr});
    }
}

// A reference to a game object means its component when the field or the reference asks for one. A class name may be
// a managed one, marked by "$": an engine class, or a script class that a behaviour runs.
Object& SelectByClass(Object& target, std::string_view className, const SourceNode& reference)
{
    // Once the mark is off, both spellings are handled alike: "$AudioClip" selects the same as
    // "AudioClip".
    if (className.starts_with(kManagedClassMark))
        className.remove_prefix(kManagedClassMark.size());
    // A name that the engine does not know is taken for a script class, and the target must then
    // have a behaviour that runs it.
    if (StringToClassID(className) == ClassID::Undefined)
    {
        Object* behaviour = ScriptLibrary::SelectScriptBehaviour(target, className);
        if (behaviour == nullptr)
            reference.Fail('"' + reference.GetText() + "\" is not a " + std::string(className));
        return *behaviour;
    }
    const ClassID classID = StringToClassID(className);
    // The target itself comes first, so a field that accepts a game object gets the game object.
    // Only when the class does not fit is the target searched as a holder of components: a prefab
    // given to a Transform field yields the Transform of its root.
    if (target.IsDerivedFrom(classID))
        return target;
    // Only a game object has components to search, so a texture given where a material is wanted
    // ends in the failure below.
    const auto* gameObject = ObjectCast<GameObject>(&target);
    Object* component = gameObject != nullptr ? gameObject->QueryComponent(classID) : nullptr;
    if (component == nullptr)
        reference.Fail('"' + reference.GetText() + "\" is not a " + std::string(className));
    return *component;
}
} // namespace

ContentLibrary::ContentLibrary(const fs::path& folder, const SharedShaders& sharedShaders)
    : m_Folder(folder), m_SettingsSource(SourceNode::Load(folder / kSettingsFile))
{
    // The file system gives files in no particular order. Sorted sets fix the order in which they
    // are read, and with it which of several mistakes is reported first.
    std::set<fs::path> files;
    std::set<fs::path> importedFiles;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(folder))
    {
        const fs::path ending = file.path().extension();
        // Only the settings at the top of the folder are left out. A Settings.yaml further down
        // counts as a description, and AddFile refuses it for want of an inner ending.
        if (ending == ".yaml" && file.path() != folder / kSettingsFile)
            files.insert(file.path());
        else if (ending == kShaderFileEnding || ending == kScoreFileEnding || ending == kChartFileEnding ||
                 ending == kLanguageFileEnding)
            importedFiles.insert(file.path());
    }
    for (const fs::path& file : files)
        AddFile(folder, file);
    for (const fs::path& file : importedFiles)
        AddImportedFile(folder, file);
    // A set again, so that a shader reached through two overlapping folders, such as "a" and
    // "a/b", is added once and does not clash with itself. Names are taken relative to the content
    // folder, so the shared folder stays part of the shader's name.
    std::set<fs::path> sharedShaderFiles;
    for (const std::string& sharedFolder : sharedShaders.folders)
    {
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(sharedShaders.content / sharedFolder))
        {
            if (file.path().extension() == kShaderFileEnding)
                sharedShaderFiles.insert(file.path());
        }
    }
    for (const fs::path& file : sharedShaderFiles)
        AddImportedFile(sharedShaders.content, file);

    // The order matters: the assembly names stand in the MonoManager, which must exist before the
    // scripts are loaded, and creating the objects asks the script library for the scripts that
    // they run.
    CreateManagers(m_Settings, m_SettingsSource, ClassID::GlobalGameManager);
    LoadScripts();
    for (auto& [name, entry] : m_Entries)
        CreateObjects(entry);
    ImportShaderEntries();

    // From here on every reference can be resolved, because all objects exist. The settings have
    // no hierarchy, so a reference to a game object by its path fails there.
    FillObjects(m_Settings, nullptr);
    for (auto& [name, entry] : m_Entries)
        FillObjects(entry.document, entry.hierarchy.get());
    const auto refuse = [](const SourceNode& reference, std::string_view) -> InstanceID {
        reference.Fail("a mesh's skin refers to nothing");
    };
    for (const auto& [mesh, file, strips, skinFields] : m_MeshImports)
    {
        // The number of vertices is known only after the import, so the skin is checked and filled
        // after it. A mesh of 4 vertices needs exactly 4 skin entries; with no skin given, the
        // check is passed over.
        ImportMesh(file, *mesh, strips);
        if (const SourceNode skin = skinFields["m_Skin"];
            skin.IsPresent() && skin.GetItems().size() != mesh->GetVertexCount())
            skin.Fail("the skin needs one entry for each of the " + std::to_string(mesh->GetVertexCount()) +
                      " vertices");
        FillFields(*mesh, skinFields, refuse);
    }
    for (const auto& [clip, file] : m_SoundImports)
        ImportSound(file, *clip);
    // Excerpts are registered one by one while objects are created, so the music is rendered once
    // all of them are known.
    m_Music.Render();
    FinishAtlases();
    ListScripts();
}

void ContentLibrary::LoadScripts()
{
    // Settings without a MonoManager are allowed: no assemblies are loaded then, and ListScripts
    // has nothing to fill.
    Object* manager = m_Settings.FindObjectOfClass(ClassID::MonoManager);
    if (manager == nullptr)
        return;
    // The assembly names hold no references, so they can be set before anything else.
    const auto refuse = [](const SourceNode& reference, std::string_view) -> InstanceID {
        reference.Fail("the MonoManager refers to nothing");
    };
    // These fields also wait in the queue that CreateManagers filled, so FillObjects sets them
    // again later. They are set early because LoadAssemblies reads them from the object.
    FillFields(*manager, m_SettingsSource["MonoManager"], refuse);
    m_Scripts.LoadAssemblies(*manager);
}

// The scripting manager lists every script, and the first level ships them.
void ContentLibrary::ListScripts()
{
    // Scripts are still requested while fields are being filled, through references to them, so
    // the list is taken only at the end of the constructor.
    Object* manager = m_Settings.FindObjectOfClass(ClassID::MonoManager);
    const std::vector<Document*> scripts = m_Scripts.GetDocuments();
    if (manager == nullptr || scripts.empty())
        return;
    for (Document* script : scripts)
        m_Settings.AddDependency(*script);
    YAML::Node fields;
    fields["m_Scripts"] = ListObjectsOf(scripts);
    FillGeneratedFields(*manager, fields);
}

void ContentLibrary::AddFile(const fs::path& folder, const fs::path& file)
{
    const SourceNode source = SourceNode::Load(file);
    const auto kind = kKindsByEnding.find(file.stem().extension());
    if (kind == kKindsByEnding.end())
        source.Fail("the name must end in .asset.yaml, .texture.yaml, .font.yaml, .bitmapfont.yaml, .atlas.yaml, "
                    ".prefab.yaml, "
                    ".scene.yaml or .bundle.yaml");
    // Both endings come off, and the folders below the content folder stay: "ui/title.prefab.yaml"
    // is named "ui/title".
    const std::string name = file.lexically_relative(folder).replace_extension().replace_extension();
    if (kind->first == kBitmapFontEnding)
    {
        AddBitmapFont(name, source);
        return;
    }
    // The kind is not part of the name, so "title.prefab.yaml" and "title.asset.yaml" in one
    // folder clash and stop the build.
    const auto [entry, added] = m_Entries.try_emplace(name, name, kind->second, source);
    if (!added)
        source.Fail("another file is named \"" + name + "\" too");
    // The folder does two jobs: it is where the image is looked for, and being set at all is what
    // marks the entry as a texture in CreateObjects. The atlas folder below works the same way.
    if (kind->first == kTextureEnding)
        entry->second.imageFolder = file.parent_path();
    entry->second.isFont = kind->first == kFontEnding;
    if (kind->first == kAtlasEnding)
        entry->second.atlasFolder = file.parent_path();
}

void ContentLibrary::AddImportedFile(const fs::path& folder, const fs::path& file)
{
    // One ending comes off here, not two, since no ".yaml" follows it. These names share one map
    // with the described assets, so a shader and a texture of the same name in the same folder
    // clash.
    const std::string name = fs::path(file.lexically_relative(folder)).replace_extension();
    const auto [entry, added] = m_Entries.try_emplace(name, name, DocumentKind::Asset, SourceNode::ForFile(file));
    if (!added)
        SourceNode::ForFile(file).Fail("another file is named \"" + name + "\" too");
    entry->second.importedFile = file;
}

// A bitmap font is three documents: its glyph page, a material over it and the prefab of its font component.
void ContentLibrary::AddBitmapFont(const std::string& name, const SourceNode& source)
{
    // Rendered at once, because the descriptions of the material and the prefab come out of the
    // rendering. The three entries then go through the later passes like others.
    BitmapFontSources sources = RenderBitmapFont(source, name);
    const auto add = [&](const std::string& entryName, DocumentKind kind, const SourceNode& entrySource) -> Entry& {
        // A clash is reported at the font's own description, since the generated nodes come from
        // no file that could be named.
        const auto [entry, added] = m_Entries.try_emplace(entryName, entryName, kind, entrySource);
        if (!added)
            source.Fail("another file is named \"" + entryName + "\" too");
        return entry->second;
    };
    // A font "main" takes the names "main", "main.material" and "main.page", so a file
    // "main.page.asset.yaml" beside it would clash.
    add(name, DocumentKind::Prefab, SourceNode(sources.prefab));
    add(name + ".material", DocumentKind::Asset, SourceNode(sources.material));
    Entry& page = add(name + ".page", DocumentKind::Asset, source);
    page.glyphPage = std::make_shared<BitmapFontPage>(std::move(sources.page));
}

// The script mapper lists every shader, and the first level ships them.
void ContentLibrary::ImportShaderEntries()
{
    std::vector<ImportedShader> shaders;
    for (auto& [name, entry] : m_Entries)
    {
        // The list keeps pointers into m_Entries. They stay valid because a std::map does not move
        // its elements.
        if (entry.importedFile.extension() == kShaderFileEnding)
            shaders.push_back({&entry.document, entry.importedFile});
    }
    if (shaders.empty())
        return;
    Object* mapper = m_Settings.FindObjectOfClass(ClassID::ScriptMapper);
    // The settings need not mention a script mapper. If they do, that object is used, so there is
    // never a second one.
    if (mapper == nullptr)
        mapper = &m_Settings.Create(ClassID::ScriptMapper);
    ImportShaders(shaders, static_cast<ScriptMapper&>(*mapper));
    // DataBuilder counts the settings among the users of the first level, so a shader is shipped
    // there even when no scene refers to it.
    for (const ImportedShader& shader : shaders)
        m_Settings.AddDependency(*shader.document);
}

// The marks on an entry are tested before its kind, because the kind is too coarse: a texture is
// also an Asset and an atlas also a Prefab. Tested by kind first, an atlas would be read as an
// ordinary prefab description. A bundle matches no branch and gets no objects.
void ContentLibrary::CreateObjects(Entry& entry)
{
    if (entry.importedFile.extension() == kShaderFileEnding)
    {
        CreateShaderAsset(entry.document, entry.importedFile);
        return;
    }
    if (entry.importedFile.extension() == kLanguageFileEnding)
    {
        CreateLanguageAsset(entry.document, entry.importedFile, AssetName(entry.document.GetName()));
        return;
    }
    // Shaders and language files have returned above, so what is left is a score or a chart, and
    // both go to the music importer.
    if (!entry.importedFile.empty())
    {
        m_Music.CreateAsset(entry.document, entry.importedFile, AssetName(entry.document.GetName()));
        return;
    }
    if (entry.glyphPage)
    {
        const BitmapFontPage& page = *entry.glyphPage;
        auto& texture = static_cast<Texture2D&>(entry.document.Create(ClassID::Texture2D));
        texture.SetName(AssetName(entry.document.GetName()));
        if (!texture.InitTexture(page.width, page.height, kTexFormatRGBA32, 0, 1))
            entry.source.Fail("the glyph page cannot be made");
        // RGBA32 takes 4 bytes a pixel, so the page's pixels must fill width x height x 4 bytes: a
        // page of 256 x 128 copies 131072.
        std::memcpy(texture.GetRawImageData(), page.pixels.data(), page.pixels.size());
    }
    else if (!entry.atlasFolder.empty())
    {
        CreateAtlas(entry);
    }
    else if (entry.isFont)
    {
        ImportFont(entry.document, entry.source, AssetName(entry.document.GetName()));
    }
    else if (!entry.imageFolder.empty())
    {
        Texture2D& texture = ImportImage(entry.document, entry.source, entry.imageFolder);
        texture.SetName(AssetName(entry.document.GetName()));
    }
    else if (entry.kind == DocumentKind::Asset)
    {
        const auto [className, fields] = entry.source.GetOnlyEntry();
        Object& asset = CreateAsset(entry.document, className);
        asset.SetName(AssetName(entry.document.GetName()));
        // A mesh may come from a mesh file beside its description, which fills it once its own fields are set.
        if (auto* mesh = ObjectCast<Mesh>(&asset); mesh != nullptr && fields["source"].IsPresent())
        {
            // The source is relative to the description, not to the content folder: "raw/tree"
            // named by the asset "models/house" lies at "models/raw/tree".
            const fs::path folder = m_Folder / fs::path(entry.document.GetName()).parent_path();
            const SourceNode strips = fields["strips"];
            // The skin and bind poses are held back until the vertices are imported. Strips count
            // as false when left out.
            m_MeshImports.push_back({mesh, folder / fields["source"].GetText(),
                                     strips.IsPresent() && strips.As<bool>("true or false"),
                                     fields.Only({"m_Skin", "m_BindPose"})});
            // Only the mesh's remaining fields are queued: "source" and "strips" are instructions
            // to the builder and no fields of the object.
            entry.document.AddPendingFields(
                {&asset, fields.Without({"source", "strips", "m_Skin", "m_BindPose"}), nullptr});
        }
        // A clip may be an excerpt of a score, named as an asset.
        else if (auto* excerpt = ObjectCast<AudioClip>(&asset); excerpt != nullptr && fields["excerpt"].IsPresent())
        {
            const SourceNode scoreName = fields["excerpt"]["score"];
            // Unlike a source file, a score is named from the top of the content folder, without
            // its ending. The ending of the imported file is checked too, as the name may belong
            // to some other asset.
            const auto score = m_Entries.find(scoreName.GetText());
            if (score == m_Entries.end() || score->second.importedFile.extension() != kScoreFileEnding)
                scoreName.Fail("there is no score named \"" + scoreName.GetText() + '"');
            m_Music.AddExcerpt(*excerpt, score->second.importedFile, fields["excerpt"]);
            entry.document.AddPendingFields({&asset, fields.Without({"excerpt"}), nullptr});
        }
        // A clip's sound comes from a sound file beside its description in the same way.
        else if (auto* clip = ObjectCast<AudioClip>(&asset); clip != nullptr && fields["source"].IsPresent())
        {
            const fs::path folder = m_Folder / fs::path(entry.document.GetName()).parent_path();
            m_SoundImports.push_back({clip, folder / fields["source"].GetText()});
            entry.document.AddPendingFields({&asset, fields.Without({"source"}), nullptr});
        }
        else
        {
            entry.document.AddPendingFields({&asset, fields, nullptr});
        }
    }
    else if (entry.kind != DocumentKind::Bundle)
    {
        CreateHierarchy(entry);
    }
}

// An asset of a class that is no engine class is a script object: a script behaviour of no game object, whose script
// decides its fields.
Object& ContentLibrary::CreateAsset(Document& document, const SourceNode& className)
{
    if (StringToClassID(className.GetText()) != ClassID::Undefined)
        return document.Create(className, ClassID::NamedObject);
    Document& script = m_Scripts.Require(className, ScriptLibrary::Use::Asset);
    // The dependency makes the script ship with the asset that runs it.
    document.AddDependency(script);
    Object& asset = document.Create(ClassID::MonoBehaviour);
    // The script is attached at creation, so that it is known by the time FillObjects sets the
    // fields that it decides.
    GetScriptingHooks()->SetBehaviourScript(asset, script.GetObjects().front());
    return asset;
}

void ContentLibrary::CreateHierarchy(Entry& entry)
{
    CreateHierarchy(entry, entry.source);
}

// A prefab whose root holds the atlas component, with the page and its material in the same document.
void ContentLibrary::CreateAtlas(Entry& entry)
{
    entry.source.AllowOnly({"material", "padding", "sprites"});
    // Builds in memory the description of a prefab with a single, still empty atlas component, so
    // that the atlas goes through the same code as a written prefab. FinishAtlases fills the
    // component.
    YAML::Node component;
    component[std::string(kAtlasClassName)] = YAML::Node(YAML::NodeType::Map);
    YAML::Node root;
    root["components"].push_back(component);
    // Must come before the page and the material are made: a reference to a document means its
    // first object, which has to be the prefab's root and not its texture.
    CreateHierarchy(entry, SourceNode(root));
    Object* atlas = entry.document.FindObjectOfClass(ClassID::MonoBehaviour);
    const std::string name = AssetName(entry.document.GetName());
    PackedAtlas packed = PackAtlas(entry.document, entry.source, entry.atlasFolder);
    packed.page->SetName(name);
    Object& material = entry.document.Create(ClassID::Material);
    material.SetName(name);
    entry.document.AddPendingFields({&material, entry.source["material"], nullptr});
    m_AtlasImports.push_back({&material, atlas, packed.page, packed.records});
    // Recorded while objects are created, so the names of every atlas are known when
    // CheckSpriteName runs during filling, whichever document comes first.
    m_AtlasSpriteNames[entry.document.GetName()] = packed.names;
}

void ContentLibrary::FinishAtlases()
{
    for (const auto& [material, atlas, page, records] : m_AtlasImports)
    {
        YAML::Node texture;
        // Generated fields refer to an object by its instance ID, where a written description
        // would give a name to be resolved.
        texture["m_SavedProperties"]["m_TexEnvs"]["_MainTex"]["m_Texture"] = page->GetInstanceID();
        FillGeneratedFields(*material, texture);
        YAML::Node fields;
        fields["atlasMaterial"] = material->GetInstanceID();
        fields["atlasSprites"] = records;
        FillGeneratedFields(*atlas, fields);
    }
}

// A sprite widget in a prefab or scene must name a sprite that its atlas has.
void ContentLibrary::CheckSpriteName(const SourceNode& fields) const
{
    if (!fields.IsMap())
        return;
    const SourceNode atlas = fields[std::string(kSpriteAtlasField)];
    const SourceNode sprite = fields[std::string(kSpriteNameField)];
    // Without both an atlas and a sprite as plain values there is nothing to compare.
    if (!atlas.IsScalar() || !sprite.IsScalar())
        return;
    const std::string reference = atlas.GetText();
    // Drops a class given after the colon: "ui/icons:Transform" gives "ui/icons". With no colon,
    // find returns npos and the whole text is kept.
    const auto found = m_AtlasSpriteNames.find(reference.substr(0, reference.find(':')));
    // Text that names no atlas, such as "none", is no mistake here; resolving the reference
    // decides whether it is valid.
    if (found == m_AtlasSpriteNames.end())
        return;
    const std::string name = sprite.GetText();
    if (std::ranges::count(found->second, name) == 0)
        sprite.Fail("the atlas \"" + found->first + "\" has no sprite named \"" + name + '"');
}

void ContentLibrary::CreateHierarchy(Entry& entry, const SourceNode& source)
{
    // Hands over the prefab's description and not its objects, so a prefab can be used before its
    // own entry has had its turn in CreateObjects.
    const auto findPrefab = [this](const SourceNode& name) { return GetSource(Find(name, {DocumentKind::Prefab})); };
    const auto findScript = [this, &entry](const SourceNode& className) -> Object& {
        Document& script = m_Scripts.Require(className);
        entry.document.AddDependency(script);
        return *script.GetObjects().front();
    };
    // Kept in the entry beyond this call, because FillObjects uses it to find game objects by
    // path.
    entry.hierarchy = std::make_unique<HierarchyBuilder>(entry.document, findPrefab, findScript);
    if (entry.kind == DocumentKind::Prefab)
    {
        // The root is named by the last part of the document's name: "ui/menu" gives "menu".
        entry.hierarchy->AddPrefabRoot(source, fs::path(entry.document.GetName()).filename().native());
    }
    else
    {
        source.AllowOnly({"managers", "objects"});
        CreateManagers(entry.document, source["managers"], ClassID::LevelGameManager);
        for (const SourceNode& description : source["objects"].GetItems())
            entry.hierarchy->AddSceneRoot(description);
    }
    entry.hierarchy->LinkTransforms();
}

void ContentLibrary::FillObjects(Document& document, const HierarchyBuilder* hierarchy)
{
    for (const Document::PendingFields& pending : document.TakePendingFields())
    {
        const auto findTarget = [&](const std::string& name, const SourceNode& reference) -> Object& {
            // A name takes one of three forms: a script below the scripts folder, a game object of
            // the same document when it starts with "/", or else another document, which stands
            // for its first object. The first and the last record a dependency; a game object
            // needs none, being in this document already.
            if (name.starts_with(ScriptLibrary::kScriptsFolder))
            {
                Document& script =
                    m_Scripts.Require(name.substr(ScriptLibrary::kScriptsFolder.size()), reference, std::nullopt);
                document.AddDependency(script);
                return *script.GetObjects().front();
            }
            if (!name.starts_with('/'))
            {
                // Scenes and bundles are left out of the kinds, so a field that names one stops
                // the build.
                Document& target = Find(name, {DocumentKind::Asset, DocumentKind::Prefab}, reference);
                document.AddDependency(target);
                return *target.GetObjects().front();
            }
            GameObject* target = hierarchy != nullptr ? hierarchy->Find(pending.scope, name) : nullptr;
            if (target == nullptr)
                reference.Fail("there is no game object \"" + name + '"');
            return *target;
        };
        const auto resolve = [&](const SourceNode& reference, std::string_view fieldClass) {
            const std::string text = reference.GetText();
            // Tested before any lookup, so an empty reference records no dependency.
            if (text == "none")
                return kNoInstanceID;
            const std::size_t colon = text.find(':');
            // For "ui/menu:Transform" the colon is at 7, so "ui/menu" is looked up and "Transform"
            // then selects the component. With no colon, the whole text is the name.
            Object* target = &findTarget(text.substr(0, colon), reference);
            if (colon != std::string::npos)
                target = &SelectByClass(*target, text.substr(colon + 1), reference);
            // The field's own class has the last word, also over a class given in the reference,
            // so an object of the wrong class never reaches the field.
            return SelectByClass(*target, fieldClass, reference).GetInstanceID();
        };
        CheckSpriteName(pending.fields);
        FillFields(*pending.object, pending.fields, resolve);
    }
}

std::vector<Document*> ContentLibrary::GetDocuments(std::initializer_list<DocumentKind> kinds, std::string_view folder)
{
    std::vector<Document*> documents;
    for (auto& [name, entry] : m_Entries)
    {
        // An empty folder matches every name. The test compares text only, so "ui" would also
        // match "uikit/logo"; a folder should end in "/". The map keeps the result sorted by name,
        // which makes the order of placing repeatable.
        if (name.starts_with(folder) && std::ranges::count(kinds, entry.kind) > 0)
            documents.push_back(&entry.document);
    }
    return documents;
}

Document& ContentLibrary::Find(const SourceNode& name, std::initializer_list<DocumentKind> kinds)
{
    return Find(name.GetText(), kinds, name);
}

Document& ContentLibrary::Find(const std::string& name, std::initializer_list<DocumentKind> kinds,
                               const SourceNode& where)
{
    const auto found = m_Entries.find(name);
    if (found == m_Entries.end())
        where.Fail("there is nothing named \"" + name + '"');
    if (std::ranges::count(kinds, found->second.kind) == 0)
        where.Fail('"' + name + "\" is of the wrong kind here");
    // The reference lasts as long as the library, since entries are never removed and the map does
    // not move them.
    return found->second.document;
}
