// Everything in a content folder, read into engine objects. Construction fails with a BuildError at the first mistake.
// The format is described in docs/content.md.
#pragma once

#include "Tools/Builder/BitmapFontImporter.h"
#include "Tools/Builder/BuildContent.h"
#include "Tools/Builder/HierarchyBuilder.h"
#include "Tools/Builder/MusicImporter.h"
#include "Tools/Builder/ScriptLibrary.h"

#include <map>
#include <memory>
#include <utility>

class AudioClip;
class Mesh;
class Texture2D;

enum class DocumentKind
{
    Asset,
    Prefab,
    Scene,
    Bundle
};

class ContentLibrary
{
public:
    explicit ContentLibrary(const std::filesystem::path& folder, const SharedShaders& sharedShaders = {});

    // The global managers.
    Document& GetSettings() { return m_Settings; }
    const SourceNode& GetSettingsSource() const { return m_SettingsSource; }

    // By name. A bundle's document has no objects of its own.
    std::vector<Document*> GetDocuments(std::initializer_list<DocumentKind> kinds, std::string_view folder = "");
    const SourceNode& GetSource(const Document& document) const { return m_Entries.at(document.GetName()).source; }
    // The script assets, the engine's own among them.
    std::vector<Document*> GetScripts() const { return m_Scripts.GetDocuments(); }

    // Fails unless `name` is that of a document of one of these kinds.
    Document& Find(const SourceNode& name, std::initializer_list<DocumentKind> kinds);

private:
    struct Entry
    {
        Entry(const std::string& name, DocumentKind kind, const SourceNode& source)
            : kind(kind), source(source), document(name)
        {
        }

        DocumentKind kind;
        SourceNode source;
        // Set for an asset made from a file of another kind than YAML: a shader, a score, a chart or a
        // language file.
        std::filesystem::path importedFile;
        // Set for the glyph page of a bitmap font, rendered when its description was read.
        std::shared_ptr<BitmapFontPage> glyphPage;
        Document document;
        // Scenes and prefabs have one.
        std::unique_ptr<HierarchyBuilder> hierarchy;
        // Where the image of a texture lies; empty for every other document.
        std::filesystem::path imageFolder;
        bool isFont = false;
        // Where the pictures of an atlas lie; empty for every other document.
        std::filesystem::path atlasFolder;
    };

    void LoadScripts();
    void ListScripts();
    void AddFile(const std::filesystem::path& folder, const std::filesystem::path& file);
    // A file that is an asset by itself: a shader, a score, a chart or a language file.
    void AddImportedFile(const std::filesystem::path& folder, const std::filesystem::path& file);
    void AddBitmapFont(const std::string& name, const SourceNode& source);
    void ImportShaderEntries();
    void CreateObjects(Entry& entry);
    Object& CreateAsset(Document& document, const SourceNode& className);
    void CreateHierarchy(Entry& entry);
    void CreateHierarchy(Entry& entry, const SourceNode& source);
    void CreateAtlas(Entry& entry);
    void FinishAtlases();
    void CheckSpriteName(const SourceNode& fields) const;
    void FillObjects(Document& document, const HierarchyBuilder* hierarchy);
    Document& Find(const std::string& name, std::initializer_list<DocumentKind> kinds, const SourceNode& where);

    std::filesystem::path m_Folder;
    SourceNode m_SettingsSource;
    Document m_Settings{"Settings"};
    std::map<std::string, Entry> m_Entries;
    ScriptLibrary m_Scripts;
    // Meshes to fill from their mesh files once every document's fields are set.
    struct MeshImport
    {
        Mesh* mesh;
        std::filesystem::path file;
        bool strips;
        // Fields that only hold together with the imported vertices: the skin and the bind poses.
        SourceNode skinFields;
    };
    std::vector<MeshImport> m_MeshImports;
    std::vector<std::pair<AudioClip*, std::filesystem::path>> m_SoundImports;
    // Atlases whose material and component take their page and sprite records once every field is set.
    struct AtlasImport
    {
        Object* material;
        Object* atlas;
        Texture2D* page;
        YAML::Node records;
    };
    std::vector<AtlasImport> m_AtlasImports;
    // The sprite names of each atlas, by the atlas's name.
    std::map<std::string, std::vector<std::string>> m_AtlasSpriteNames;
    MusicImporter m_Music;
};
