/*
 * Holds one table of manager pointers and class IDs, both indexed by ManagerSlot.
 * InitializeManagerContext turns the class names into IDs and leaves the pointers untouched. The
 * other functions index the pointer array without a range check, so a slot must be one of the
 * enumerators.
 */
#include "Objects/Managers/ManagerContext.h"

#include "Objects/ClassRegistry.h"
#include "Objects/Managers/GameManager.h"

#include <algorithm>

namespace
{
// In the order of ManagerSlot.
constexpr std::array kManagerClassNames = {
    "PlayerSettings",        "InputManager",     "TagManager",      "AudioManager",     "ScriptMapper",
    "MonoManager",           "GraphicsSettings", "TimeManager",     "AnimationManager", "DelayedCallManager",
    "PhysicsManager",        "BuildSettings",    "QualitySettings", "ResourceManager",  "NetworkManager",
    "MasterServerInterface", "NavMeshLayers",    "SceneSettings",   "RenderSettings",   "HaloManager",
    "LightmapSettings",      "NavMeshSettings",
};
// Catches a missing or surplus name but not two swapped ones, which would give each slot the
// other's class.
static_assert(kManagerClassNames.size() == kManagerCount);

// Static storage starts zeroed, so every slot reads as null until it is set.
ManagerContext s_Context;
} // namespace

void InitializeManagerContext()
{
    std::ranges::transform(kManagerClassNames, s_Context.managerClassIDs.begin(),
                           [](const char* name) { return StringToClassID(name); });
}

const ManagerContext& GetManagerContext()
{
    return s_Context;
}

void SetManagerInContext(ManagerSlot slot, Object* manager)
{
    s_Context.managers[static_cast<std::size_t>(slot)] = manager;
}

Object* GetManagerPtrFromContext(ManagerSlot slot)
{
    return s_Context.managers[static_cast<std::size_t>(slot)];
}

GameManager* GetGameManagerFromContext(ManagerSlot slot)
{
    return GetManagerSlot<GameManager>(slot);
}
