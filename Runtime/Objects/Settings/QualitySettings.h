// Named quality levels and which of them is current. Whoever renders reads the current level each time it needs a
// value; the texture settings are handed the level when it is applied. The player's saved choice of level wins over
// the stored one. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

#include <string>
#include <vector>

struct QualitySetting
{
    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int vSyncCount = 0;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;

    static constexpr const char* GetTypeString() { return "QualitySetting"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ClampToValidValues();
};

class QualitySettings final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // After either there is at least one level, and the current index names one.
    void ResetDefaults() override;
    void CheckConsistency() override;
    // Takes the saved choice of level, within the list, and applies it.
    void OnLoaded(LoadMode mode) override;

    // Hands the current level to the texture settings. The previous level is -1 when none was applied.
    void ApplySettings(int previousLevel = -1) const;

    int GetCurrentIndex() const { return m_CurrentQuality; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }

    // The current level's, but no finer than what the build has kept.
    int GetMaximumLODLevel() const;

private:
    int m_CurrentQuality = 0;
    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
};

// Null until the global managers are loaded.
QualitySettings* GetQualitySettings();

// The preference that holds the saved choice of level.
inline constexpr const char* kGraphicsQualityPreference = "VeltoGraphicsQuality";

// What applying a level does to the textures, which lie above this layer; their owner installs it. Null uninstalls.
using QualityLevelApplier = void (*)(const QualitySetting& level);
void SetQualityLevelApplier(QualityLevelApplier applier);
