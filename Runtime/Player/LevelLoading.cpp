/*
 * Takes a level from its name or index to running objects. LoadLevelAsync resolves the files and
 * queues an operation that carries ActivateLevel as its callback; with the objects read,
 * ActivateLevel picks one of three paths: replace the scene, add to it, or integrate the main
 * data. Replacing unloads the old level first, then registers and wakes the new objects, cleans up
 * and tells the game objects. Adding leaves the running level's managers and the recorded level
 * alone and merges the lightmaps. The paths share the record of the loaded level, which replacing
 * and the first load write.
 */
#include "Player/LevelLoading.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/LevelFiles.h"
#include "Assets/Loading/PreloadManager.h"
#include "Assets/Resources/BuiltinResourceTable.h"
#include "Assets/Resources/UnloadUnusedAssets.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Core/Time/MonotonicClock.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/TextureList.h"
#include "Input/TextKeyboard.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/SendMessage.h"
#include "Objects/ScriptingHooks.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/LightmapSettings.h"
#include "Objects/Transfer/IDCollectorFunctor.h"
#include "Objects/Transform.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/ParticleSystem.h"
#include "Player/GlobalManagers.h"
#include "Scripting/MonoBehaviour.h"
#include "Text/TextMeshGenerator.h"

namespace
{
// Which level is running. A negative index means that the name has to come from streamedName
// instead of the build settings.
struct LoadedLevel
{
    int index = BuildSettings::kNoLevel;
    // Only a level from a bundle has its name here.
    std::string streamedName;
};

LoadedLevel s_LoadedLevel;

// The built-in script of lightmapped terrain, which keeps lightmap indices of its own.
constexpr std::string_view kTerrainScriptName = "Terrain";

// Marks the kept objects DontSave for its lifetime, except those that were marked before.
class KeptObjectsScope
{
public:
    // Follows the strong references of every survivor, so that what a kept object uses is kept
    // with it. FindGameObjectsOfLevel passes over the marked objects, which is how they outlast
    // UnloadLevel.
    KeptObjectsScope()
    {
        std::set<InstanceID> reached;
        for (const PPtr<Object> kept : GetLevelSurvivors())
            CollectStrongReferences(*kept, reached);

        for (const InstanceID instanceID : reached)
        {
            Object* object = FindObjectInMemory(instanceID);
            // An object that is already marked is not recorded, so the destructor leaves its mark
            // in place.
            if (object == nullptr || HasAnyFlag(object->GetHideFlags(), HideFlags::DontSave))
                continue;
            m_Marked.emplace_back(object);
            // Past the override: a game object would hand its flags to components that have their own.
            object->Object::SetHideFlags(object->GetHideFlags() | HideFlags::DontSave);
        }
    }

    // Goes through references and not pointers, since an object may have been destroyed while the
    // scope was open.
    ~KeptObjectsScope()
    {
        // Keeps these three flags and clears the others, not DontSave alone.
        constexpr HideFlags kOthers = HideFlags::HideInHierarchy | HideFlags::HideInInspector | HideFlags::NotEditable;
        for (const PPtr<Object> marked : m_Marked)
        {
            if (Object* object = marked.GetIfLoaded())
                object->Object::SetHideFlags(object->GetHideFlags() & kOthers);
        }
    }

    // A copy would take the marks off when it ended, while the first scope still relied on them.
    KeptObjectsScope(const KeptObjectsScope&) = delete;
    KeptObjectsScope& operator=(const KeptObjectsScope&) = delete;

private:
    std::vector<PPtr<Object>> m_Marked;
};

// Gives the game objects an unload may destroy: those that are neither persistent nor marked
// DontSave. They are returned as references because destroying one hierarchy can take later
// entries of the list with it.
std::vector<PPtr<GameObject>> FindGameObjectsOfLevel()
{
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID::GameObject, &objects, true);
    std::vector<PPtr<GameObject>> found;
    for (const Object* object : objects)
    {
        if (!object->IsPersistent() && !HasAnyFlag(object->GetHideFlags(), HideFlags::DontSave))
            found.emplace_back(object->GetInstanceID());
    }
    return found;
}

// A game object without a transform does not count as a root; UnloadLevel reaches it in its second
// pass.
bool IsRoot(const GameObject& gameObject)
{
    const Transform* transform = gameObject.GetTransform();
    return transform != nullptr && transform->GetParent() == nullptr;
}

void RegisterLoadedObjects(LoadedObjectLists& objects)
{
    objects.RegisterLoadedObjectLists();
    objects.CheckConsistency();
}

void AddLoadedFile(std::string_view path, LoadedObjectLists& objects)
{
    // The stream of a level from an open bundle stays open, as IsStreamedLevelAvailable asks for
    // that same stream when the level is wanted again. Other files are closed once their objects
    // are in memory.
    if (!GetPersistentManager().HasLoadedStream(path))
        GetPersistentManager().CloseStream(path);
    objects.AwakeInScriptOrder(LoadMode::LevelLoad);
}

// The order matters: managers can be woken only when registered, and they fill their slots before
// the other objects wake and may ask for them.
void IntegrateLoadedLevel(std::string_view path, LoadedObjectLists& objects)
{
    RegisterLoadedObjects(objects);
    LoadManagersFromLoadedObjects(objects);
    AddLoadedFile(path, objects);
}

// Runs after a level replaced another and after the main data, but not for an added level. The
// physics manager may be absent; the delayed call manager has to exist.
void StartLevel()
{
    if (Object* physics = GetManagerPtrFromContext(ManagerSlot::PhysicsManager))
        physics->OnLoaded(LoadMode::Default);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterLevelLoad);
    ApplyQualitySettings();
}

// The level's particles take one step of the frame that loaded it, outside the frame's own particle passes, and its
// renderers join the scene, so that the level's first drawn frame finds them as later frames do.
void StepParticlesOnce()
{
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
    ParticleEmitter::UpdateAll();
    ParticleSystem::SyncUpdateJobs();
    Renderer::UpdatePendingRenderers();
}

// Cleans up between the waking of the new level and its start. It runs after integration, so
// assets that the new level shares with the old one are in use again when the unused ones are
// unloaded.
void PostLevelLoad()
{
    // First: meshes of texts refer to fonts the level may have taken away, and the unloading would free them.
    ClearTextMeshGeneratorCache();
    UnloadUnusedAssets();
    if (IsGfxDevice())
    {
        // Render textures come back with their contents undefined; the device sets all of its state again.
        RenderTexture::ReleaseAll();
        GetGfxDevice().InvalidateState();
    }
    if (ScriptingHooks* scripting = GetScriptingHooks())
        scripting->CollectManagedHeap();
    StepParticlesOnce();
    StartLevel();
}

void PlayerLoadLevel(const LevelLocation& level, LoadedObjectLists& objects)
{
    // The text entry of the level that goes is closed.
    TextKeyboard::HideActive();
    {
        const KeptObjectsScope keptObjects;
        UnloadLevel();
    }
    // Recorded before the objects wake, so that code which asks for the loaded level while waking
    // gets the new one.
    s_LoadedLevel.index = level.index;
    s_LoadedLevel.streamedName = level.index < 0 ? GetStreamedLevelName(level.levelPath) : "";

    IntegrateLoadedLevel(level.levelPath, objects);
    PostLevelLoad();
    ListedTexturesLevelLoaded();
    // Sent after the level has started. A level from a bundle sends its negative index, and
    // GetLoadedLevelName then tells which one it is.
    SendMessageToAllActiveGameObjects(Messages::kOnLevelWasLoaded, MessageArgument::FromInt(level.index));
    ResetLegacyParticleRandoms();
    GetTimeManager()->OnLevelLoaded();
}

// The first level replaces no scene, so no game objects are destroyed and no level message is
// sent. The level managers that LoadFirstLevel set up beforehand make way for those in the file.
void IntegrateMainData(LoadedObjectLists& objects)
{
    DestroyLevelManagers();
    IntegrateLoadedLevel(kMainDataFileName, objects);
    StartLevel();
}

constexpr LoadedObjectLists::List kAllLoadedLists[] = {
    LoadedObjectLists::List::Managers,       LoadedObjectLists::List::Assets,
    LoadedObjectLists::List::Rigidbodies,    LoadedObjectLists::List::GameObjectsAndComponents,
    LoadedObjectLists::List::LateComponents, LoadedObjectLists::List::MonoBehaviours};

// The added level's renderers name its own lightmaps, which now follow the scene's: each index moves by `offset`.
// An index that moves past the last lightmap there can be leaves its renderer without one. Scripts that place
// lightmapped terrain are told the offset.
void ShiftLightmapIndices(const LoadedObjectLists& objects, int offset)
{
    for (const LoadedObjectLists::List list : kAllLoadedLists)
    {
        for (const InstanceID id : objects.GetInstanceIDs(list))
        {
            Renderer* renderer = ObjectCast<Renderer>(FindObjectInMemory(id));
            // Renderers without a lightmap keep their index, since moving it could make it name a
            // real one.
            if (renderer == nullptr || !renderer->IsLightmapped())
                continue;
            const int shifted = renderer->GetLightmapIndex() + offset;
            renderer->SetLightmapIndexInt(shifted < BaseRenderer::kFirstSpecialLightmapIndex ? shifted : -1);
        }
    }
    // Asked quietly: a build need not carry the script.
    const BuiltinResourceEntry* entry =
        GetBuiltinResourceTable().FindBuiltinResourceEntry(kTerrainScriptName, ClassID::MonoScript);
    const Object* terrain = entry != nullptr ? InstanceIDToObject(entry->instanceID) : nullptr;
    if (terrain == nullptr)
        return;
    // Other behaviours are passed over: the message goes to those whose script is the terrain
    // script itself.
    for (const InstanceID id : objects.GetInstanceIDs(LoadedObjectLists::List::MonoBehaviours))
    {
        auto* behaviour = ObjectCast<MonoBehaviour>(FindObjectInMemory(id));
        if (behaviour != nullptr && behaviour->GetScript() == terrain)
            SendMessageToObject(*behaviour, Messages::kShiftLightmapIndex, MessageArgument::FromInt(offset));
    }
}

void MergeLightmaps(const LoadedObjectLists& objects, const LightmapSettings& loaded, LightmapSettings& current)
{
    if (loaded.GetLightmaps().empty())
        return;
    if (loaded.GetLightmapsMode() != current.GetLightmapsMode())
    {
        const char* currentName = GetLightmapsModeName(current.GetLightmapsMode());
        LogWarning(Format("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                          "Loaded: %s. Will use: %s.",
                          currentName, GetLightmapsModeName(loaded.GetLightmapsMode()), currentName));
    }
    // The offset is the count before the append. With 3 lightmaps in the scene and 2 loaded, the
    // indices 0 and 1 become 3 and 4, which is where AppendLightmaps puts the new ones. Appending
    // first would give 5 as the offset.
    ShiftLightmapIndices(objects, static_cast<int>(current.GetLightmaps().size()));
    current.AppendLightmaps(loaded.GetLightmaps());
}

// Does not call LoadManagersFromLoadedObjects, so the slots are not refilled from the added level.
// Its lightmap settings serve as a source for the merge and are then destroyed.
void IntegrateAdditiveLevel(std::string_view path, LoadedObjectLists& objects)
{
    RegisterLoadedObjects(objects);
    AddLoadedFile(path, objects);
    for (const InstanceID manager : objects.GetInstanceIDs(LoadedObjectLists::List::Managers))
    {
        if (LightmapSettings* loaded = PPtr<LightmapSettings>(manager).GetIfLoaded())
        {
            // A script may have destroyed the current settings.
            if (LightmapSettings* current = GetLightmapSettings())
                MergeLightmaps(objects, *loaded, *current);
            else if (!loaded->GetLightmaps().empty())
                LogWarning("The loaded level's lightmaps are left out, since there are no lightmap settings to add "
                           "them to.");
            // Comes after the merge, which still reads the lightmaps from this object.
            DestroySingleObject(loaded);
            // A level has one.
            break;
        }
    }
}

// The callback given to each level operation. Both adding modes are treated alike here.
void ActivateLevel(const LevelLocation& level, LevelLoadMode mode, LoadedObjectLists& objects)
{
    switch (mode)
    {
    case LevelLoadMode::Replace:
        return PlayerLoadLevel(level, objects);
    case LevelLoadMode::Add:
    case LevelLoadMode::AddSecondKind:
        return IntegrateAdditiveLevel(level.levelPath, objects);
    case LevelLoadMode::MainData:
        return IntegrateMainData(objects);
    }
}
} // namespace

// Prepares the state that the main data is integrated into: level 0 is recorded, the survivors are
// forgotten, and empty lists make LoadManagersFromLoadedObjects fill the slots without any loaded
// objects. It then queues the main data as an operation that must finish, and blocks until the
// queue is done.
void LoadFirstLevel()
{
    s_LoadedLevel = {};
    s_LoadedLevel.index = 0;
    ForgetLevelSurvivors();
    LoadedObjectLists nothing(MemoryLabel::Serialization);
    LoadManagersFromLoadedObjects(nothing);

    const LevelLocation mainData = {std::string(kMainDataFileName), GetSharedAssetsFileName(0), 0};
    const auto operation = CreateLevelLoadOperation(mainData, LevelLoadMode::MainData, true, ActivateLevel);
    GetPreloadManager().WaitForAllOperations();
    GetTimeManager()->ResetTime();
}

bool IsStreamedLevelAvailable(std::string_view name)
{
    return GetPersistentManager().HasLoadedStream(GetStreamedLevelFileName(name));
}

// With an index other than -1 the name serves the error messages alone, and bundles are not asked.
// With -1 an open bundle wins over a level of the same name in the build settings.
std::optional<LevelLocation> ResolveLevel(std::string_view name, int index)
{
    if (index == BuildSettings::kNoLevel)
    {
        // The index is left out of this location; PlayerLoadLevel takes a negative one as the sign
        // of a bundle level.
        if (IsStreamedLevelAvailable(name))
            return LevelLocation{GetStreamedLevelFileName(name), GetStreamedSharedAssetsFileName(name)};
        index = GetBuildSettings()->GetLevelIndex(name);
    }

    const std::string fileName = GetBuildSettings()->GetLevelFileName(index);
    if (!fileName.empty() && IsFileCreated(fileName))
        return LevelLocation{fileName, GetSharedAssetsFileName(index), index};
    // The build settings know the level but its file is not there. The error further down covers a
    // level they do not know.
    if (!fileName.empty())
    {
        LogError(Format("Level '%s' (%d) couldn't be loaded because its file %s is missing", std::string(name).c_str(),
                        index, MakeAbsolutePath(fileName).c_str()));
        return std::nullopt;
    }
    LogError(Format("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\n"
                    "To add a level to the build settings use the menu File->Build Settings...",
                    std::string(name).c_str(), index));
    return std::nullopt;
}

OperationRef<PreloadManagerOperation> LoadLevelAsync(std::string_view name, int index, LevelLoadMode mode,
                                                     bool mustFinish)
{
    const std::optional<LevelLocation> level = ResolveLevel(name, index);
    return level ? CreateLevelLoadOperation(*level, mode, mustFinish, ActivateLevel) : nullptr;
}

// Collects the game objects once, then goes over the list twice, and the level managers go after
// them. What is to be kept must be marked DontSave before the call, as PlayerLoadLevel does.
void UnloadLevel()
{
    const double start = GetMonotonicSeconds();
    const std::vector<PPtr<GameObject>> gameObjects = FindGameObjectsOfLevel();
    // Roots go first and take their children along. If A is the parent of B, destroying A empties
    // the reference to B, which is then skipped. The second pass takes what is left, such as
    // objects without a transform or below a parent that was kept.
    for (const bool onlyRoots : {true, false})
    {
        for (const PPtr<GameObject> reference : gameObjects)
        {
            GameObject* gameObject = reference.GetIfLoaded();
            if (gameObject != nullptr && (!onlyRoots || IsRoot(*gameObject)))
                DestroyGameObjectHierarchy(*gameObject);
        }
    }
    DestroyLevelManagers();
    if (GameManager* physics = GetGameManagerFromContext(ManagerSlot::PhysicsManager))
        physics->FrameHook23();
    PrintConsole("UnloadTime: %f ms\n", (GetMonotonicSeconds() - start) * 1000.0);
}

int GetLoadedLevel()
{
    return s_LoadedLevel.index;
}

// Index 0 and up is looked up in the build settings. Before the first level the index is negative
// and the stored name empty, so the result is empty too.
std::string GetLoadedLevelName()
{
    return GetLoadedLevel() >= 0 ? GetBuildSettings()->GetLevelName(GetLoadedLevel()) : s_LoadedLevel.streamedName;
}

int GetLevelCount()
{
    return GetBuildSettings()->GetLevelCount();
}

// Answers for the whole preload manager, so it is true during any operation that keeps the manager
// busy.
bool IsLoadingLevel()
{
    return GetPreloadManager().IsBusy();
}

namespace
{
// Passes the LevelLoader interface on to the free functions and has no state of its own. The
// leading :: is needed: without it each method would call itself.
class PlayerLevelLoader final : public LevelLoader
{
public:
    OperationRef<PreloadManagerOperation> LoadLevelAsync(std::string_view name, int index, LevelLoadMode mode,
                                                         bool mustFinish) override
    {
        return ::LoadLevelAsync(name, index, mode, mustFinish);
    }

    int GetLoadedLevel() const override { return ::GetLoadedLevel(); }
    std::string GetLoadedLevelName() const override { return ::GetLoadedLevelName(); }
    bool IsStreamedLevelAvailable(std::string_view name) const override { return ::IsStreamedLevelAvailable(name); }
};
} // namespace

// Made at the first call and kept until the process ends, so the reference may be stored.
LevelLoader& GetPlayerLevelLoader()
{
    static PlayerLevelLoader loader;
    return loader;
}
