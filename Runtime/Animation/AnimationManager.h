// Steps every playing Animation component once a frame, and those that animate physics once a fixed step. A
// component is in at most one of the two lists; it joins and leaves them itself. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

#include <vector>

class Animation;

class AnimationManager final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AnimationManager, GlobalGameManager)

public:
    explicit AnimationManager(MemoryLabel label) : Super(label) {}

    // The frame pass: the fixed-step list inside a fixed step, else the update list. Components may join, leave
    // or destroy others during the pass.
    void Update();

    void Add(Animation& animation, bool fixedStep);
    void Remove(Animation& animation);
    bool Contains(const Animation& animation) const;
    bool IsInFixedList(const Animation& animation) const;

protected:
    ~AnimationManager() override;

private:
    std::vector<Animation*> m_Update;
    std::vector<Animation*> m_Fixed;
};

// Null before the managers are made.
AnimationManager* GetAnimationManager();

// The global time that animation follows: the fixed-step time inside a fixed step; 0 without a time manager.
double GetAnimationGlobalTime();
