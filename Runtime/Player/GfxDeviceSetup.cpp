#include "Player/GfxDeviceSetup.h"

#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Objects/Settings/PlayerSettings.h"

#include <memory>

namespace
{
constexpr int kTargetGLES11 = 0;

std::unique_ptr<GfxDevice> s_Device;
} // namespace

int GetRendererKindForSettings(int targetGlesGraphics)
{
    return targetGlesGraphics == kTargetGLES11 ? kGfxRendererGLES1 : kGfxRendererGLES2;
}

bool InitializeGfxDevice()
{
    if (!IsOpenGLESContextCurrent())
        return false;
    const PlayerSettings* settings = GetPlayerSettings();
    const int target = settings != nullptr ? settings->GetOptions().targetGlesGraphics : 1;
    s_Device = std::make_unique<GfxDeviceGLES20>(GetRendererKindForSettings(target));
    SetGfxDevice(s_Device.get());
    SetReloadDeviceResourcesHook(ReloadGraphicsResources);
    GetGraphicsCaps().ComputeLightPrePassSupport();
    CreateRenderBufferManager();
    return true;
}

void CleanupGfxDevice()
{
    DestroyRenderBufferManager();
    SetReloadDeviceResourcesHook(nullptr);
    SetGfxDevice(nullptr);
    s_Device.reset();
}
