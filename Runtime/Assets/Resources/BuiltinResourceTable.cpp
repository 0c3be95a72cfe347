/*
 * Expands runs of consecutive path IDs into one entry per asset name, sorts the entries and finds
 * them by name and class with a binary search. A runtime initialiser makes the table and its
 * clean-up frees it. The entries start without instance IDs, which InitializeBuiltinResources
 * fills in from the persistent manager, so it has to run after the initialiser and before a caller
 * uses an entry's instance ID.
 */
#include "Assets/Resources/BuiltinResourceTable.h"

#include "Assets/Files/PersistentManager.h"
#include "Core/Process/RuntimeInitializers.h"

#include <algorithm>

namespace
{
// Resources of one class with consecutive path IDs.
struct ResourceRun
{
    ClassID classID;
    PathID firstPathID;
    // The order counts: the name at index i gets firstPathID + i, so inserting or removing one
    // moves the IDs of those after it. The entries keep these views, so the text must outlive the
    // table, as string literals do.
    std::vector<std::string_view> names;
};

// The runs may stand in any order, since the constructor sorts the entries. A name may recur with
// another class: Arial.ttf is a Material at 10100, a Font at 10102 and a Texture2D at 10103. Two
// names may also share one path ID, as Arial.ttf and Font.mat do for the Material at 10100.
std::vector<ResourceRun> ListResources()
{
    // clang-format off
    return {
        {ClassID::Shader, 60, {
            "Shadow-ScreenBlur.shader", "Camera-DepthTexture.shader", "Camera-DepthNormalTexture.shader",
            "Internal-PrePassLighting.shader", "Internal-PrePassCollectShadows.shader",
            "Internal-CombineDepthNormals.shader", "Internal-BlitCopy.shader", "Shadow-ScreenBlurRotated.shader",
            "Internal-Clear.shader"}},
        {ClassID::Shader, 102, {"Internal-Flare.shader"}},
        {ClassID::Shader, 105, {"Internal-Halo.shader"}},
        {ClassID::Texture2D, 10001, {"Soft.psd"}},
        {ClassID::Shader, 9000, {
            "Internal-GUITextureClip.shader", "Internal-GUITextureClipText.shader", "Internal-GUITexture.shader",
            "Internal-GUITextureBlit.shader"}},
        {ClassID::Material, 10100, {"Arial.ttf"}},
        {ClassID::Material, 10100, {"Font.mat"}},
        {ClassID::Shader, 10101, {"Font.shader"}},
        {ClassID::Font, 10102, {"Arial.ttf"}},
        {ClassID::Texture2D, 10103, {"Arial.ttf"}},
        {ClassID::Mesh, 10202, {"Cube.fbx"}},
        {ClassID::Mesh, 10206, {"New-Cylinder.fbx", "New-Sphere.fbx", "New-Capsule.fbx", "New-Plane.fbx", "Quad.fbx"}},
        {ClassID::Mesh, 10200, {"Sphere.fbx"}},
        {ClassID::Mesh, 10203, {"Cylinder.fbx", "Plane.fbx", "Capsule.fbx"}},
        {ClassID::Texture2D, 10401, {"EscToExit_back.png", "EscToExit_text.png"}},
        {ClassID::Texture2D, 10411, {"WarningSign.psd"}},
        {ClassID::MonoBehaviour, 11000, {"GameSkin/GameSkin.guiskin"}},
        {ClassID::Texture2D, 11001, {
            "GameSkin/box.png", "GameSkin/button active.png", "GameSkin/button hover.png",
            "GameSkin/button on hover.png", "GameSkin/button on.png", "GameSkin/button.png",
            "GameSkin/horizontal scrollbar thumb.png", "GameSkin/horizontal scrollbar.png",
            "GameSkin/horizontalslider.png", "GameSkin/slider thumb active.png", "GameSkin/slider thumb.png",
            "GameSkin/slidert humb hover.png", "GameSkin/toggle active.png", "GameSkin/toggle hover.png",
            "GameSkin/toggle on hover.png", "GameSkin/toggle on.png", "GameSkin/toggle on active.png",
            "GameSkin/toggle.png", "GameSkin/vertical scrollbar thumb.png", "GameSkin/vertical scrollbar.png",
            "GameSkin/verticalslider.png", "GameSkin/window on.png", "GameSkin/window.png", "GameSkin/textfield.png",
            "GameSkin/textfield on.png", "GameSkin/textfield hover.png"}},
        {ClassID::MonoScript, 11998, {"DeveloperConsole", "UserAuthorizationDialog", "Terrain", "GUISkin"}},
    };
    // clang-format on
}

// Sort and search must both use this key. It leaves out the instance ID, so AssignInstanceIDs can
// write to sorted entries without disturbing their order.
std::pair<std::string_view, ClassID> GetKey(const BuiltinResourceEntry& entry)
{
    return {entry.name, entry.classID};
}

std::unique_ptr<BuiltinResourceTable> s_Table;

const RuntimeInitializer s_Initializer([] { s_Table = std::make_unique<BuiltinResourceTable>(); },
                                       [] { s_Table.reset(); });
} // namespace

const BuiltinResourceTable& GetBuiltinResourceTable()
{
    return *s_Table;
}

void InitializeBuiltinResources()
{
    s_Table->AssignInstanceIDs();
}

BuiltinResourceTable::BuiltinResourceTable()
{
    for (const ResourceRun& run : ListResources())
    {
        // The run that starts at 10203 gives Cylinder.fbx 10203, Plane.fbx 10204 and Capsule.fbx
        // 10205.
        PathID pathID = run.firstPathID;
        for (const std::string_view name : run.names)
            m_Entries.push_back({name, run.classID, pathID++});
    }
    std::ranges::sort(m_Entries, {}, GetKey);
}

void BuiltinResourceTable::AssignInstanceIDs()
{
    for (BuiltinResourceEntry& entry : m_Entries)
        entry.instanceID = GetPersistentManager().InstanceIDForPathAndPathID(kBuiltinResourcesPath, entry.pathID);
}

const BuiltinResourceEntry* BuiltinResourceTable::FindBuiltinResourceEntry(std::string_view name, ClassID classID) const
{
    const std::pair key(name, classID);
    const auto found = std::ranges::lower_bound(m_Entries, key, {}, GetKey);
    // For an absent key the search stops at the next greater entry or at the end, hence both
    // tests. The pointer stays valid as long as the table, because only the constructor adds
    // entries.
    return found != m_Entries.end() && GetKey(*found) == key ? &*found : nullptr;
}
