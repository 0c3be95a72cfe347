// The four update passes of a frame. Their managers exist from the initialisation of the
// Behaviour class to its clean-up. Main thread only.
#pragma once

#include "Objects/Managers/BaseBehaviourManager.h"

// Behaviour::Update, once a frame, after the fixed steps.
class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::FixedUpdate, in every fixed step.
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::LateUpdate, once a frame, after the update pass.
class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Behaviour::Update, once a frame, just before rendering.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override;
};

BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
UpdateManager& GetUpdateManager();

void CreateBehaviourManagers();

// Behaviours that are still registered are left with unlinked nodes.
void DestroyBehaviourManagers();
