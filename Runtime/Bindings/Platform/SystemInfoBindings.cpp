// The internal calls of VeltoEngine.SystemInfo.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Device/GraphicsCaps.h"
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

int SystemInfo_get_graphicsShaderLevel()
{
    return GetGraphicsCaps().shaderCaps;
}

// Image effects draw into render textures of the screen's size, which need not be a power of two.
bool SystemInfo_get_supportsImageEffects()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderToTexture && caps.npotRT > kNPOTNone;
}

const InternalCallTable kSystemInfoCalls(
    "VeltoEngine.SystemInfo", {
                                  INTERNAL_CALL("get_operatingSystem", SystemInfo_get_operatingSystem),
                                  INTERNAL_CALL("get_deviceModel", SystemInfo_get_deviceModel),
                                  INTERNAL_CALL("get_graphicsShaderLevel", SystemInfo_get_graphicsShaderLevel),
                                  INTERNAL_CALL("get_supportsImageEffects", SystemInfo_get_supportsImageEffects),
                              });
} // namespace
