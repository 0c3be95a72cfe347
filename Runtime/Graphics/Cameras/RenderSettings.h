// The look of the loaded level that every camera shares: ambient light and fog. Cameras hand both to the device
// before they draw; pass application reads the fog mode for passes that do not choose their own.
// Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Objects/Managers/LevelGameManager.h"

#include <cstdint>

class GfxDevice;

enum FogMode : std::int32_t
{
    kFogOff = 0,
    kFogLinear = 1,
    kFogExp = 2,
    kFogExp2 = 3,
};

class RenderSettings final : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager)

public:
    using LevelGameManager::LevelGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;

    bool GetUseFog() const { return m_Fog != 0; }
    // kFogOff while fog is off.
    int GetFogMode() const { return m_Fog ? m_FogMode : kFogOff; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }

    void SetUseFog(bool on) { m_Fog = on; }
    void SetFogMode(int mode);
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }

    // Hands ambient light and fog to the current device, and the fog to the passes that take the scene's.
    void ApplyToDevice() const;

private:
    std::uint8_t m_Fog = 0;
    std::int32_t m_FogMode = kFogExp2;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
};

// Null between levels.
RenderSettings* GetRenderSettings();
// No fog for the device nor for the passes that leave their fog to the scene: a camera's render without settings.
void DisableSceneFog(GfxDevice& device);
// The level's fog mode, kFogOff between levels; passes whose fog mode is unset use it.
int GetGlobalFogMode();
