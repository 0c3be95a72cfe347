// The base of the singleton objects that hold engine-wide settings and services. A manager is
// reached through its slot of the manager context, which it leaves when it is destroyed. The
// player calls the hooks below on the physics and network managers. Main thread only.
#pragma once

#include "Objects/Object.h"

class GameManager : public Object
{
    DECLARE_ABSTRACT_OBJECT_CLASS(GameManager, Object)

public:
    explicit GameManager(MemoryLabel label);

    // Before the first fixed step of a frame.
    virtual void OnFirstFixedStep() {}
    virtual void OnBeforeRender() {}
    virtual void OnFixedStep() {}
    virtual void OnAfterFixedSteps() {}
    // After the level loader has destroyed the last level's objects.
    virtual void FrameHook23() {}

    // Hands a setting to the scene that the manager simulates; 0 when it has none.
    virtual int ForwardSceneSetting(int /*setting*/, float /*value*/, int /*option*/) { return 0; }

    // In every frame whose time scale is zero.
    virtual void OnTimeStopped() {}
    virtual void OnQuitRequested() {}

    // After the update pass of the scripts.
    virtual void OnAfterUpdate() {}

protected:
    ~GameManager() override;
};
