#include "Player/PlayerLoop.h"

#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Log.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Managers/DelayedCallManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"

namespace
{
bool s_IsInLoop = false;

void RunDelayedCalls(DelayedCallMode pass)
{
    if (auto* delayedCalls = GetManagerSlot<DelayedCallManager>(ManagerSlot::DelayedCallManager))
        delayedCalls->Update(pass);
}

void RunFixedSteps(TimeManager& time)
{
    while (time.StepFixedTime())
    {
        if (IsPlayingFlagSet())
        {
            GetFixedBehaviourManager().Update();
            RunDelayedCalls(DelayedCallMode::AfterFixedStep);
        }
    }
}
} // namespace

void PlayerLoop()
{
    if (s_IsInLoop)
    {
        LogError("PlayerLoop called recursively!");
        return;
    }
    s_IsInLoop = true;

    TimeManager* time = GetTimeManager();
    if (time != nullptr)
        time->Update();
    GetPreloadManager().UpdatePreloading();
    RunDelayedCalls(DelayedCallMode::StartOfFrame);
    if (time != nullptr)
        RunFixedSteps(*time);
    GetBehaviourManager().Update();
    RunDelayedCalls(DelayedCallMode::AfterUpdate);
    GetLateBehaviourManager().Update();
    RunDelayedCalls(DelayedCallMode::AfterUpdate);
    GetUpdateManager().Update();
    RunDelayedCalls(DelayedCallMode::EndOfFrame);

    s_IsInLoop = false;
}
