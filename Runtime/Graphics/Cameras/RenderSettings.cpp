/*
 * Holds a level's ambient light and fog, repairs loaded values and pushes them to the device.
 * Transfer streams the fields, CheckConsistency brings mode and density into range, and
 * ApplyToDevice hands the result both to the device and to the global fog mode on the shader side.
 * Fog is off when either the switch or the mode says so, because GetFogMode folds the two
 * together.
 */
#include "Graphics/Cameras/RenderSettings.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/PassState.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Fog, "m_Fog");
    // m_Fog is a single byte, so the stream is realigned before the four-byte values that follow.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor");
    transfer.Transfer(m_FogMode, "m_FogMode");
    transfer.Transfer(m_FogDensity, "m_FogDensity");
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart");
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd");
    transfer.Transfer(m_AmbientLight, "m_AmbientLight");
}

INSTANTIATE_OBJECT_TRANSFER(RenderSettings);

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Going through the setter applies its range check to the stored value: 7 or -1 becomes
    // kFogOff.
    SetFogMode(m_FogMode);
    m_FogDensity = std::max(m_FogDensity, 0.0f);
}

void RenderSettings::SetFogMode(int mode)
{
    // A mode outside the table (from a damaged file) means no fog rather than an unknown formula.
    m_FogMode = mode >= kFogLinear && mode <= kFogExp2 ? mode : kFogOff;
}

void RenderSettings::ApplyToDevice() const
{
    GfxDevice& device = GetGfxDevice();
    // Ambient goes out before the fog test, since the early return below would otherwise skip it.
    device.SetAmbient({m_AmbientLight.r, m_AmbientLight.g, m_AmbientLight.b, m_AmbientLight.a});
    if (GetFogMode() == kFogOff)
    {
        DisableSceneFog(device);
        return;
    }
    Fenwright::SetGlobalFogMode(GetFogMode());
    // The built-in fog values that a pass's default fog statement refers to.
    BuiltinShaderParams& builtins = device.GetBuiltinParamValues();
    builtins.SetVector("velto_FogColor", {m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a});
    // Start, end and density are single numbers carried in x, because the built-in block stores
    // four-float vectors.
    builtins.SetVector("velto_FogStart", {m_LinearFogStart, 0.0f, 0.0f, 0.0f});
    builtins.SetVector("velto_FogEnd", {m_LinearFogEnd, 0.0f, 0.0f, 0.0f});
    builtins.SetVector("velto_FogDensity", {m_FogDensity, 0.0f, 0.0f, 0.0f});
    GfxFogParams fog;
    fog.mode = GetFogMode();
    fog.color = {m_FogColor.r, m_FogColor.g, m_FogColor.b, m_FogColor.a};
    fog.start = m_LinearFogStart;
    fog.end = m_LinearFogEnd;
    fog.density = m_FogDensity;
    device.EnableFog(fog);
}

void DisableSceneFog(GfxDevice& device)
{
    // Both sides are cleared together; otherwise passes that inherit the scene's fog would keep
    // the previous mode.
    Fenwright::SetGlobalFogMode(kFogOff);
    device.DisableFog();
}

RenderSettings* GetRenderSettings()
{
    return GetManagerSlot<RenderSettings>(ManagerSlot::RenderSettings);
}

int GetGlobalFogMode()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetFogMode() : kFogOff;
}
