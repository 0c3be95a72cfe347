// The context handed to the crowd's update and to the mesh maker. Logging and timing are switched on, but every log
// and timer call does nothing and the accumulated time of any timer is -1. Main thread only.
#pragma once

#include <Recast.h>

class CrowdProfiler final : public rcContext
{
public:
    CrowdProfiler() : rcContext(true)
    {
        enableLog(true);
        enableTimer(true);
    }

protected:
    void doResetLog() override {}
    void doLog(rcLogCategory, const char*, int) override {}
    void doResetTimers() override {}
    void doStartTimer(rcTimerLabel) override {}
    void doStopTimer(rcTimerLabel) override {}
    int doGetAccumulatedTime(rcTimerLabel) const override { return -1; }
};
