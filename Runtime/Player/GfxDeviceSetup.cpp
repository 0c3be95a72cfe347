#include "Player/GfxDeviceSetup.h"

#include "Core/ColorSpace.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Objects/Settings/PlayerSettings.h"
#include "Platform/Displays/DisplayManager.h"

#include <memory>

namespace
{
constexpr int kTargetGLES11 = 0;

std::unique_ptr<GfxDevice> s_Device;

// A frame the device presents goes to the main display, unless the application is inactive or a surface rebuild
// holds presents back.
void PresentFrameHook()
{
    PresentMainDisplay();
}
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
    // Linear rendering needs sRGB textures and targets; without them the device works in gamma whatever was chosen.
    const bool hasSRGB = HasGLExtension("GL_EXT_sRGB") && HasGLExtension("GL_NV_sRGB_formats");
    SetLinearColorSpaceSupported(hasSRGB);
    SetActiveGraphicsSetting(hasSRGB && settings != nullptr ? settings->GetOptions().activeColorSpace
                                                            : ColorSpace::Gamma);
    SetReloadDeviceResourcesHook(ReloadGraphicsResources);
    SetPresentFrameHook(PresentFrameHook);
    GetGraphicsCaps().ComputeLightPrePassSupport();
    CreateRenderBufferManager();
    return true;
}

void CleanupGfxDevice()
{
    DestroyRenderBufferManager();
    SetReloadDeviceResourcesHook(nullptr);
    SetPresentFrameHook(nullptr);
    SetGfxDevice(nullptr);
    s_Device.reset();
}
