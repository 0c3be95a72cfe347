#include "Assets/Loading/PreloadLevelOperation.h"

#include "Assets/Files/PersistentManager.h"
#include "Assets/Loading/PreloadData.h"
#include "Assets/Loading/PreloadManager.h"

namespace
{
constexpr float kProgressWhenRead = 0.9f;
}

OperationRef<PreloadManagerOperation> CreateLevelLoadOperation(LevelLocation level, LevelLoadMode mode, bool mustFinish,
                                                               LevelActivator activate)
{
    OperationRef<PreloadManagerOperation> operation(
        new PreloadLevelOperation(std::move(level), mode, mustFinish, activate));
    GetPreloadManager().Enqueue(*operation);
    return operation;
}

std::vector<InstanceID> PreloadLevelOperation::ReadPreloadList() const
{
    if (m_Level.sharedAssetsPath.empty())
        return {};
    PersistentManager& manager = GetPersistentManager();
    // With the mutex held, the main thread can neither integrate the list nor detach and destroy it.
    const ScopedLock lock(manager);
    const InstanceID listID = manager.InstanceIDForPathAndPathID(m_Level.sharedAssetsPath, PreloadData::kPathID);
    Object* const justRead = manager.LoadObjectFromOtherThread(listID);

    const ObjectRegistryLock registryLock;
    const Object* object = manager.IsThreadLoaded(listID) ? justRead : FindObjectInMemory(listID);
    std::vector<InstanceID> assets;
    if (const auto* list = ObjectCast<PreloadData>(object))
    {
        for (const PPtr<Object>& asset : list->GetAssets())
            assets.push_back(asset.GetInstanceID());
    }
    return assets;
}

bool PreloadLevelOperation::IsLoadedFromLevel(ClassID classID) const
{
    if (ClassDerivesFrom(classID, ClassID::GlobalGameManager))
        return false;
    // An added level brings no managers, but its lightmaps are merged with the current ones.
    const bool isAdditive = m_Mode == LevelLoadMode::Add || m_Mode == LevelLoadMode::AddSecondKind;
    return !isAdditive || !ClassDerivesFrom(classID, ClassID::LevelGameManager) || classID == ClassID::LightmapSettings;
}

std::vector<PathID> PreloadLevelOperation::ChooseLevelObjects() const
{
    const ScopedLock lock(GetPersistentManager());
    std::vector<PathID> pathIDs;
    if (const SerializedFile* file = GetPersistentManager().FileForPath(m_Level.levelPath))
    {
        file->CollectLivePathIDs(pathIDs);
        std::erase_if(pathIDs, [&](PathID pathID) { return !IsLoadedFromLevel(file->ClassIDOf(pathID)); });
    }
    return pathIDs;
}

void PreloadLevelOperation::IntegrateThreadLoadedObjects()
{
    // The main thread may be waiting for the load to finish, and has to integrate first: it hears of it once it may.
    GetPersistentManager().AllowIntegrationAndWait([] { GetPreloadManager().ReportProgress(); });
}

void PreloadLevelOperation::LoadOnLoadingThread()
{
    PersistentManager& manager = GetPersistentManager();
    // A level whose file or shared assets are damaged is not read at all: its objects would come without what they
    // refer to, each saying so, before the damage is told.
    {
        const ScopedLock lock(manager);
        const auto damaged = [&](const std::string& path) { return !path.empty() && manager.IsFileDamaged(path); };
        m_Damaged = damaged(m_Level.sharedAssetsPath) || damaged(m_Level.levelPath);
    }
    if (m_Damaged)
    {
        m_Progress = kProgressWhenRead;
        if (m_Level.levelPath.empty())
            MarkDone();
        return;
    }
    const ProceduralLoadHooks* procedural = GetProceduralLoadHooks();
    if (procedural != nullptr)
        procedural->beginLoadStamp();
    const std::vector<InstanceID> assets = ReadPreloadList();
    const std::vector<PathID> levelObjects = ChooseLevelObjects();

    LoadProgress progress(m_Progress, kProgressWhenRead, assets.size() + levelObjects.size());
    manager.ReadObjectsOnThread(assets, progress);
    if (m_Level.levelPath.empty())
    {
        IntegrateThreadLoadedObjects();
        if (procedural != nullptr)
            procedural->waitForLoadStamp(progress);
        MarkDone();
        return;
    }

    manager.ReadFileOnThread(m_Level.sharedAssetsPath, std::nullopt, PersistentManager::ReadAs::Assets, progress);
    IntegrateThreadLoadedObjects();
    {
        const ScopedLock lock(manager);
        manager.ReadFileOnThread(m_Level.levelPath, levelObjects, PersistentManager::ReadAs::Level, progress);
        manager.TakeThreadLoadedObjects(m_LoadedObjects);
    }
    // Outside the file lock: the main thread uploads the generated textures meanwhile.
    if (procedural != nullptr)
        procedural->waitForLoadStamp(progress);
    m_Progress = kProgressWhenRead;
}

void PreloadLevelOperation::IntegrateOnMainThread()
{
    if (!m_Damaged)
        m_Activate(m_Level, m_Mode, m_LoadedObjects);
    m_LoadedObjects.Clear();
    MarkDone();
}
