// The internal calls of VeltoEngine.SystemInfo.
#include "Bindings/InternalCallTable.h"
#include "Platform/DeviceInfo.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
MonoString* SystemInfo_get_operatingSystem()
{
    return ScriptingStringNew(GetOperatingSystemText());
}

MonoString* SystemInfo_get_deviceModel()
{
    return ScriptingStringNew(GetMachineModel());
}

const InternalCallTable kSystemInfoCalls("VeltoEngine.SystemInfo",
                                         {
                                             INTERNAL_CALL("get_operatingSystem", SystemInfo_get_operatingSystem),
                                             INTERNAL_CALL("get_deviceModel", SystemInfo_get_deviceModel),
                                         });
} // namespace
