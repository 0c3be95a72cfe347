// The native side of the test assembly's InternalCallProbe, which shows what an internal call may rely on.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Threads/Mutex.h"
#include "Objects/GameObject.h"
#include "Objects/Settings/BuildSettings.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tools/Builder/FieldFiller.h"

#include <cmath>
#include <future>
#include <thread>

namespace
{
struct Reading
{
    int count;
    float level;
    double precise;
};

Mutex s_Lock;
int s_ReleasedGuards = 0;

struct Guard
{
    ~Guard() { ++s_ReleasedGuards; }
};

void Probe_RaiseWhileLocked(MonoString* text)
{
    const ScopedLock lock(s_Lock);
    const Guard guard;
    RaiseArgumentException("%s", ScriptingStringToStdString(text).c_str());
}

// Raises the exception of the kind, with the text and the kind's number as its message.
void Probe_Raise(int kind, MonoString* text)
{
    const std::string message = ScriptingStringToStdString(text);
    if (kind == 0)
        RaiseSystemException("InvalidOperationException", "%s %d", message.c_str(), kind);
    if (kind == 1)
        RaiseNullExceptionMessage("%s %d", message.c_str(), kind);
    if (kind == 2)
        RaiseIndexOutOfRangeException("%s %d", message.c_str(), kind);
    if (kind == 3)
        RaiseSecurityException("%s %d", message.c_str(), kind);
    if (kind == 4)
        RaiseVeltoException("%s %d", message.c_str(), kind);
    RaiseNullException();
}

int Probe_CountReleasedGuards()
{
    return s_ReleasedGuards;
}

// Another thread tries, since the mutex lets its holder in again.
bool Probe_IsLockFree()
{
    return std::async(std::launch::async, [] { return !s_Lock.IsLocked(); }).get();
}

Reading Probe_MakeReading(int count, float level)
{
    return {count, level, count * static_cast<double>(level)};
}

void Probe_Scale(Reading* reading, float factor)
{
    reading->count = static_cast<int>(std::lround(reading->count * factor));
    reading->level *= factor;
}

// On a thread that the runtime has never met, and waits for it.
void Probe_LogFromNativeThread(MonoString* text)
{
    const std::string message = ScriptingStringToStdString(text);
    std::thread([&message] { LogInfo(message); }).join();
}

// Through the settings' own transfer, as a build that says so would store it.
void Probe_SetDebugBuild(bool isDebugBuild)
{
    YAML::Node fields;
    fields["isDebugBuild"] = isDebugBuild;
    FillGeneratedFields(*GetBuildSettings(), fields);
}

// As a build whose scripts have no mouse messages stores it.
void Probe_SetUsesOnMouseEvents(bool usesOnMouseEvents)
{
    YAML::Node fields;
    fields["usesOnMouseEvents"] = usesOnMouseEvents;
    FillGeneratedFields(*GetBuildSettings(), fields);
}

// As a stored scene may give it a tag number that no name stands for.
void Probe_SetTagNumber(MonoObject* gameObject, int tag)
{
    ResolveWrapperTo<GameObject>(gameObject)->SetTag(static_cast<std::uint16_t>(tag));
}

const InternalCallTable kProbeCalls("VeltoEngine.Tests.InternalCallProbe",
                                    {
                                        INTERNAL_CALL("RaiseWhileLocked", Probe_RaiseWhileLocked),
                                        INTERNAL_CALL("Raise", Probe_Raise),
                                        INTERNAL_CALL("CountReleasedGuards", Probe_CountReleasedGuards),
                                        INTERNAL_CALL("IsLockFree", Probe_IsLockFree),
                                        INTERNAL_CALL("MakeReading", Probe_MakeReading),
                                        INTERNAL_CALL("Scale", Probe_Scale),
                                        INTERNAL_CALL("LogFromNativeThread", Probe_LogFromNativeThread),
                                        INTERNAL_CALL("SetDebugBuild", Probe_SetDebugBuild),
                                        INTERNAL_CALL("SetUsesOnMouseEvents", Probe_SetUsesOnMouseEvents),
                                        INTERNAL_CALL("SetTagNumber", Probe_SetTagNumber),
                                    });
} // namespace
