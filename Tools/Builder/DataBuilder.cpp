/*
 * Distributes the content's documents over the player's data files: a level file and a shared
 * assets file for each listed scene, then one file for the resources. The constructor does all the
 * placing, and WriteTo only writes the result. The steps share a set of placed documents, so each
 * goes into the first file that needs it and is not repeated in later ones. Managers are placed
 * with the first level but may still be filled afterwards, because nothing is written before
 * WriteTo. Apart from that, PlaceBuiltinResources gives the engine's own assets the IDs that its
 * table expects.
 */
#include "Tools/Builder/DataBuilder.h"

#include "Assets/Loading/LevelFiles.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Core/Text/Strings.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Meshes/PrimitiveMeshes.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/NamedObject.h"
#include "Objects/Settings/BuildSettings.h"
#include "Tools/Builder/BuildRules.h"
#include "Tools/Builder/FieldFiller.h"

DataBuilder::DataBuilder(ContentLibrary& content) : m_Content(content)
{
    YAML::Node buildSettings;
    buildSettings["m_Version"] = std::string(kEngineVersion);
    buildSettings["runtimeClassHashes"] = HashClassLayouts();
    FillGeneratedFields(RequireManager(ClassID::BuildSettings), buildSettings);
    // Called for its effect alone: it creates the manager if the settings give none.
    RequireManager(ClassID::ResourceManager);

    const std::vector<SourceNode> levels = content.GetSettingsSource()["BuildSettings"]["levels"].GetItems();
    if (levels.empty())
        content.GetSettingsSource().Fail("BuildSettings must list at least one scene under \"levels\"");
    for (int index = 0; index < std::ssize(levels); ++index)
    {
        Document& scene = content.Find(levels[index], {DocumentKind::Scene});
        // Scenes go into the same set as assets, so the insertion doubles as the check for a scene
        // listed twice.
        if (!m_Placed.insert(&scene).second)
            levels[index].Fail("the scene is listed twice");
        PlaceLevel(index, scene);
    }
    // Comes after the levels, so an asset that a level needs stays in that level's shared file.
    PlaceResources();
}

Object& DataBuilder::RequireManager(ClassID classID)
{
    Object* manager = m_Content.GetSettings().FindObjectOfClass(classID);
    return manager != nullptr ? *manager : m_Content.GetSettings().Create(classID);
}

void DataBuilder::PlaceLevel(int index, Document& scene)
{
    const bool isFirst = index == 0;
    const auto& settings = static_cast<const BuildSettings&>(RequireManager(ClassID::BuildSettings));
    OutputFile& level = m_Files.emplace_back(settings.GetLevelFileName(index));
    std::vector<Document*> users = {&scene};
    if (isFirst)
    {
        PlaceGlobalManagers(level);
        // The settings' dependencies, such as the shaders and the listed scripts, thereby ship
        // with the first level.
        users.push_back(&m_Content.GetSettings());
    }
    // In the first level the managers' slots come before the scene: with 10 slots, its objects
    // would start at 11. Other levels start at 1.
    level.Append(scene.GetObjects(), isFirst ? kGlobalManagerCount + 1 : 1);

    const std::vector<Document*> dependencies = CollectShippedDependencies(users);
    OutputFile& sharedAssets = m_Files.emplace_back(GetSharedAssetsFileName(index));
    // The preload data gets the full list of dependencies, also those that an earlier file holds,
    // while PlaceNewAssets adds only those not placed yet.
    PlacePreloadData(sharedAssets, dependencies, m_Generated);
    PlaceNewAssets(sharedAssets, dependencies);
}

void DataBuilder::PlaceGlobalManagers(OutputFile& mainData)
{
    for (std::size_t slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const ClassID classID = GetManagerContext().managerClassIDs[slot];
        // The ID follows from the slot, so an undefined slot leaves a gap and does not shift the
        // rest: slot 4 is always ID 5.
        if (classID != ClassID::Undefined)
            mainData.Place(RequireManager(classID), static_cast<PathID>(slot + 1));
    }
}

void DataBuilder::PlaceResources()
{
    OutputFile& file = m_Files.emplace_back(std::string(kResourcesFileName));
    YAML::Node fields;
    // Set up front, so that the container is a map even when there are no resources.
    fields["m_Container"] = YAML::Node(YAML::NodeType::Map);
    for (Document* resource : m_Content.GetDocuments({DocumentKind::Asset, DocumentKind::Prefab}, kResourcesFolder))
    {
        std::vector<Document*> needed = CollectShippedDependencies({resource});
        needed.push_back(resource);
        PlaceNewAssets(file, needed);

        const InstanceID asset = resource->GetObjects().front()->GetInstanceID();
        // The key is the lower-case name below the resources folder: "UI/Logo" there becomes
        // "ui/logo". The asset may lie in a level's file, as the entry refers to it by instance
        // ID.
        fields["m_Container"].force_insert(ToLower(resource->GetName().substr(kResourcesFolder.size())), asset);
        YAML::Node dependency;
        dependency["m_Object"] = asset;
        dependency["m_Dependencies"] = ListObjectsOf(needed);
        fields["m_DependentAssets"].push_back(dependency);
    }
    FillGeneratedFields(RequireManager(ClassID::ResourceManager), fields);
}

void DataBuilder::PlaceNewAssets(OutputFile& file, const std::vector<Document*>& assets)
{
    for (const Document* asset : assets)
    {
        if (m_Placed.insert(asset).second)
            file.Append(asset->GetObjects());
    }
}

void DataBuilder::WriteTo(const OutputFolder& folder) const
{
    for (const OutputFile& file : m_Files)
        folder.Write(file.GetName(), file.Write());
}

std::vector<Object*> PlaceBuiltinResources(ContentLibrary& content, OutputFile& file)
{
    std::vector<Object*> made;
    // Shared by the three loops below, so that no ID is given out twice. For content a second
    // claim is an error; scripts and primitives are then just passed over.
    std::set<PathID> taken;
    for (Document* document : content.GetDocuments({DocumentKind::Asset, DocumentKind::Prefab}, kBuiltinFolder))
    {
        const SourceNode& source = content.GetSource(*document);
        if (!CollectShippedDependencies({document}).empty())
            source.Fail("a built-in asset may refer only to other built-in assets");
        // A prefab is placed by its root; an imported font by each of its objects, which share its name.
        std::vector<Object*> placed = {document->GetObjects().front()};
        if (document->GetObjects().front()->GetClassID() == ClassID::Font)
            placed = document->GetObjects();
        for (Object* asset : placed)
        {
            // The table knows an asset by the name it is stored under, which a shader does not show.
            const auto* named = dynamic_cast<const NamedObject*>(asset);
            const std::string name = named != nullptr ? named->NamedObject::GetName() : asset->GetName();
            const auto* entry = GetBuiltinResourceTable().FindBuiltinResourceEntry(name, asset->GetClassID());
            if (entry == nullptr || !taken.insert(entry->pathID).second)
                source.Fail("the engine asks for no further " + asset->GetClassName() + " named " + name);
            file.Place(*asset, entry->pathID);
        }
    }
    // The engine's own scripts, which its script objects run.
    for (Document* script : content.GetScripts())
    {
        Object& asset = *script->GetObjects().front();
        const auto* entry = GetBuiltinResourceTable().FindBuiltinResourceEntry(asset.GetName(), asset.GetClassID());
        // The insertion stands last, so a script that fails the other tests does not use up an ID.
        if (script->GetName().starts_with(kBuiltinFolder) && entry != nullptr && taken.insert(entry->pathID).second)
            file.Place(asset, entry->pathID);
    }
    // The primitives' meshes are made here, unless the content gives its own.
    for (const PrimitiveMeshName& primitive : GetPrimitiveMeshNames())
    {
        const auto* entry = GetBuiltinResourceTable().FindBuiltinResourceEntry(primitive.name, ClassID::Mesh);
        // Content was placed first and has claimed its IDs, which is how a mesh of its own
        // replaces the generated one.
        if (entry == nullptr || !taken.insert(entry->pathID).second)
            continue;
        auto* mesh = CreateObject<Mesh>();
        BuildPrimitiveMesh(*mesh, primitive.shape);
        file.Place(*mesh, entry->pathID);
        made.push_back(mesh);
    }
    // The generated meshes belong to no document, so the caller learns of them only through this
    // list.
    return made;
}
