/*
 * Keeps the playing animation components in two lists, one for the frame and one for the fixed
 * step, and updates one list per pass. Update picks the list by the time manager's current phase
 * and hands each component the same global time. Membership is the only state: Add, Remove and the
 * two queries work on raw pointers, so a component must be removed before it is destroyed.
 */
#include "Animation/AnimationManager.h"

#include "Animation/Animation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

AnimationManager::~AnimationManager() = default;

void AnimationManager::Update()
{
    const TimeManager* time = GetTimeManager();
    const bool fixedStep = time != nullptr && time->IsInFixedStep();
    const double globalTime = GetAnimationGlobalTime();
    // A component may leave, join or destroy others during its update: walk a copy by instance ID.
    std::vector<InstanceID> pending;
    for (Animation* animation : fixedStep ? m_Fixed : m_Update)
        pending.push_back(animation->GetInstanceID());
    for (const InstanceID id : pending)
    {
        // Looked up afresh, since an earlier update may have destroyed this component, taken it
        // out or moved it to the other list. One that joins during the pass waits for the next.
        auto* animation = dynamic_cast<Animation*>(FindObjectInMemory(id));
        if (animation != nullptr && Contains(*animation) && IsInFixedList(*animation) == fixedStep)
            animation->UpdateAnimation(globalTime);
    }
}

void AnimationManager::Add(Animation& animation, bool fixedStep)
{
    // Removing first keeps a component in one list at most, also when it changes lists.
    Remove(animation);
    (fixedStep ? m_Fixed : m_Update).push_back(&animation);
}

void AnimationManager::Remove(Animation& animation)
{
    std::erase(m_Update, &animation);
    std::erase(m_Fixed, &animation);
}

bool AnimationManager::Contains(const Animation& animation) const
{
    return std::ranges::find(m_Update, &animation) != m_Update.end() || IsInFixedList(animation);
}

bool AnimationManager::IsInFixedList(const Animation& animation) const
{
    return std::ranges::find(m_Fixed, &animation) != m_Fixed.end();
}

AnimationManager* GetAnimationManager()
{
    return GetManagerSlot<AnimationManager>(ManagerSlot::AnimationManager);
}

double GetAnimationGlobalTime()
{
    const TimeManager* time = GetTimeManager();
    if (time == nullptr)
        return 0.0;
    return time->IsInFixedStep() ? time->GetFixedTime() : time->GetCurrentTime();
}
