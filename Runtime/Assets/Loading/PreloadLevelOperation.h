// Loads a level. The loading thread reads its assets, lets the main thread integrate them, and reads the level's own
// objects; progress is then 0.9. The main thread activates the level as soon as that is allowed.
#pragma once

#include "Assets/Files/SerializedFileMetadata.h"
#include "Assets/Loading/PreloadManagerOperation.h"
#include "Objects/LoadedObjectLists.h"

enum class LevelLoadMode
{
    Replace = 0,
    Add = 1,
    MainData = 2,
    AddSecondKind = 5,
};

struct LevelLocation
{
    // Empty for an operation that only loads assets.
    std::string levelPath;
    std::string sharedAssetsPath;
    // -1 for a level that is not in the build settings.
    int index = -1;
};

// Makes the objects that were read into the scene, on the main thread. They are not registered yet.
using LevelActivator = void (*)(const LevelLocation& level, LevelLoadMode mode, LoadedObjectLists& objects);

class PreloadLevelOperation final : public PreloadManagerOperation
{
public:
    PreloadLevelOperation(LevelLocation level, LevelLoadMode mode, bool mustFinish, LevelActivator activate)
        : m_Level(std::move(level)), m_Mode(mode), m_MustFinish(mustFinish), m_Activate(activate)
    {
    }

    bool GetAllowActivation() const override { return m_AllowActivation; }
    void SetAllowActivation(bool allow) override { m_AllowActivation = allow; }

    void LoadOnLoadingThread() override;
    void IntegrateOnMainThread() override;
    bool NeedsMainThreadIntegration() const override { return !m_Level.levelPath.empty(); }
    bool MustFinishThisFrame() const override { return m_MustFinish; }

private:
    void IntegrateThreadLoadedObjects();
    std::vector<InstanceID> ReadPreloadList() const;
    std::vector<PathID> ChooseLevelObjects() const;
    bool IsLoadedFromLevel(ClassID classID) const;

    const LevelLocation m_Level;
    const LevelLoadMode m_Mode;
    const bool m_MustFinish;
    const LevelActivator m_Activate;
    std::atomic<bool> m_AllowActivation = true;
    // A file of the level did not open: nothing of it is read or activated.
    std::atomic<bool> m_Damaged = false;
    LoadedObjectLists m_LoadedObjects{MemoryLabel::Serialization};
};

// The operation is queued already.
OperationRef<PreloadManagerOperation> CreateLevelLoadOperation(LevelLocation level, LevelLoadMode mode, bool mustFinish,
                                                               LevelActivator activate);
