// The internal calls of VeltoEngine.Time.
#include "Bindings/InternalCallTable.h"
#include "Objects/Managers/TimeManager.h"

namespace
{
// Exposes the engine's clock and time scale to scripts. Each call fetches the time manager afresh
// through one helper, which raises a managed exception when there is none, so the accessors
// themselves need no null test.
TimeManager& TimeOrRaise()
{
    TimeManager* time = GetTimeManager();
    if (time == nullptr)
        RaiseVeltoException("No time manager is loaded");
    return *time;
}

float Time_get_time()
{
    // Narrowed to float for the managed property, so precision shrinks as the value grows: around
    // 65536 neighbouring floats lie 0.0078125 apart.
    return static_cast<float>(TimeOrRaise().GetCurrentTime());
}

float Time_get_deltaTime()
{
    return TimeOrRaise().GetDeltaTime();
}

float Time_get_timeScale()
{
    return TimeOrRaise().GetTimeScale();
}

void Time_set_timeScale(float scale)
{
    TimeOrRaise().SetTimeScale(scale);
}

float Time_get_realtimeSinceStartup()
{
    return static_cast<float>(TimeOrRaise().GetRealtime());
}

const InternalCallTable kTimeCalls("VeltoEngine.Time",
                                   {
                                       INTERNAL_CALL("get_time", Time_get_time),
                                       INTERNAL_CALL("get_deltaTime", Time_get_deltaTime),
                                       INTERNAL_CALL("get_timeScale", Time_get_timeScale),
                                       INTERNAL_CALL("set_timeScale", Time_set_timeScale),
                                       INTERNAL_CALL("get_realtimeSinceStartup", Time_get_realtimeSinceStartup),
                                   });
} // namespace
