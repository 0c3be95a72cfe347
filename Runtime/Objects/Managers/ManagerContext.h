// The one table through which the game managers are reached. It does not own them: the loaders
// fill the slots, and a manager leaves its slots when it is destroyed. Main thread only.
#pragma once

#include "Objects/ClassID.h"

#include <array>
#include <cstddef>

class GameManager;
class Object;

enum class ManagerSlot
{
    // Global managers, loaded once.
    PlayerSettings,
    InputManager,
    TagManager,
    AudioManager,
    ScriptMapper,
    MonoManager,
    GraphicsSettings,
    TimeManager,
    AnimationManager,
    DelayedCallManager,
    PhysicsManager,
    BuildSettings,
    QualitySettings,
    ResourceManager,
    NetworkManager,
    MasterServerInterface,
    NavMeshLayers,

    // Level managers, stored in each level.
    SceneSettings,
    RenderSettings,
    HaloManager,
    LightmapSettings,
    NavMeshSettings,
};

constexpr std::size_t kGlobalManagerCount = static_cast<std::size_t>(ManagerSlot::SceneSettings);
constexpr std::size_t kManagerCount = static_cast<std::size_t>(ManagerSlot::NavMeshSettings) + 1;

// Both arrays are indexed by ManagerSlot.
struct ManagerContext
{
    std::array<Object*, kManagerCount> managers;
    std::array<ClassID, kManagerCount> managerClassIDs;
};

// Finds the class of every slot, once the classes are registered. A slot whose class is not
// registered has an undefined class and is never filled.
void InitializeManagerContext();

const ManagerContext& GetManagerContext();

// Null empties the slot.
void SetManagerInContext(ManagerSlot slot, Object* manager);

// Both answer null for an empty slot.
Object* GetManagerPtrFromContext(ManagerSlot slot);
GameManager* GetGameManagerFromContext(ManagerSlot slot);

// The manager in `slot` as the class that the slot is known to hold, or null.
template <class Manager>
Manager* GetManagerSlot(ManagerSlot slot)
{
    return static_cast<Manager*>(GetManagerPtrFromContext(slot));
}

// Whether the world is playing. The player has no other state.
constexpr bool IsPlayingFlagSet()
{
    return true;
}
