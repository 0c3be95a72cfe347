/*
 * Each Update hands one Behaviour member function to the shared RunPass, which first merges the
 * waiting behaviours and then walks them by order key. The managers live in four file-level
 * pointers that CreateBehaviourManagers fills and DestroyBehaviourManagers empties. The getters
 * dereference these without a check, so they may be called only between the two.
 */
#include "Objects/Managers/BehaviourManagers.h"

#include "Objects/Behaviour.h"

#include <memory>

namespace
{
std::unique_ptr<BehaviourManager> s_BehaviourManager;
std::unique_ptr<FixedBehaviourManager> s_FixedBehaviourManager;
std::unique_ptr<LateBehaviourManager> s_LateBehaviourManager;
std::unique_ptr<UpdateManager> s_UpdateManager;
} // namespace

void BehaviourManager::Update()
{
    RunPass(&Behaviour::Update);
}

void FixedBehaviourManager::Update()
{
    RunPass(&Behaviour::FixedUpdate);
}

void LateBehaviourManager::Update()
{
    RunPass(&Behaviour::LateUpdate);
}

// Calls the same function as BehaviourManager but walks its own lists, so a behaviour is reached
// here only if its node was added to this manager.
void UpdateManager::Update()
{
    RunPass(&Behaviour::Update);
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

UpdateManager& GetUpdateManager()
{
    return *s_UpdateManager;
}

void CreateBehaviourManagers()
{
    s_BehaviourManager = std::make_unique<BehaviourManager>();
    s_FixedBehaviourManager = std::make_unique<FixedBehaviourManager>();
    s_LateBehaviourManager = std::make_unique<LateBehaviourManager>();
    s_UpdateManager = std::make_unique<UpdateManager>();
}

void DestroyBehaviourManagers()
{
    s_BehaviourManager.reset();
    s_FixedBehaviourManager.reset();
    s_LateBehaviourManager.reset();
    s_UpdateManager.reset();
}
