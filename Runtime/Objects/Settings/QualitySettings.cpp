/*
 * Keeps a list of quality levels usable and passes the current one to an installed callback. The
 * list comes from the built-in table or from stored data; CheckConsistency then repairs the levels
 * and the index, and OnLoaded lets the player's preference replace the index before it applies the
 * level. GetCurrent indexes the list without a check, so that repair has to come before the first
 * use. The callback is shared by the whole process, not held by the object.
 */
#include "Objects/Settings/QualitySettings.h"

#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/PreferencesStore.h"

#include <algorithm>
#include <bit>

namespace
{
// Counted from zero, this names "Good", the fourth row of the table below.
constexpr int kDefaultLevel = 3;

QualityLevelApplier s_Applier = nullptr;

// The rows already meet the limits in ClampToValidValues, and an edited row should too, because
// ResetDefaults does not clamp them.
std::vector<QualitySetting> MakeDefaultLevels()
{
    // The columns are the fields of QualitySetting in order.
    // clang-format off
    return {
        {"Fastest",   0, 0, 0, 1, 1,  15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 0,    4},
        {"Fast",      0, 0, 0, 1, 1,  20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 0,   16},
        {"Simple",    1, 1, 0, 1, 1,  20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 0,   64},
        {"Good",      2, 2, 1, 1, 2,  40.0f, 2, 0, 1, 0, false, true,  1, 1.0f, 0,  256},
        {"Beautiful", 3, 2, 2, 1, 2,  70.0f, 4, 0, 2, 2, true,  true,  1, 1.5f, 0, 1024},
        {"Fantastic", 4, 2, 2, 1, 4, 150.0f, 4, 0, 2, 2, true,  true,  1, 2.0f, 0, 4096},
    };
    // clang-format on
}

// Clamping comes first, since a negative number turned unsigned would be huge. With a maximum of
// 4, a value of 3 gives 2, 9 gives 4, and 0 or -5 gives 1.
int FloorToPowerOfTwo(int value, int maximum)
{
    return static_cast<int>(std::bit_floor(static_cast<unsigned>(std::clamp(value, 1, maximum))));
}
} // namespace

// Installing applies nothing by itself; the callback first runs at the next ApplySettings.
void SetQualityLevelApplier(QualityLevelApplier applier)
{
    s_Applier = applier;
}

QualitySettings* GetQualitySettings()
{
    return GetManagerSlot<QualitySettings>(ManagerSlot::QualitySettings);
}

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kMetaScriptField);
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation", kMetaScriptField | kMetaHidden);
    // Pads after the two flags, so that the numbers after them start aligned.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
}

void QualitySetting::ClampToValidValues()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = FloorToPowerOfTwo(shadowCascades, 4);
    // The order of the arguments matters: std::max answers its first argument when the comparison
    // fails, so a NaN becomes 0 here. The same holds for lodBias.
    shadowDistance = std::max(0.0f, shadowDistance);
    blendWeights = FloorToPowerOfTwo(blendWeights, 4);
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    // FloorToPowerOfTwo cannot answer 0, so off is handled apart: 1 gives 0, 3 gives 2, and 16
    // gives 8.
    antiAliasing = antiAliasing <= 1 ? 0 : FloorToPowerOfTwo(antiAliasing, 8);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    lodBias = std::max(0.0f, lodBias);
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    // Read ahead of the list it points into, so it cannot be checked here; CheckConsistency does
    // that.
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaScriptField);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaScriptField);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

INSTANTIATE_OBJECT_TRANSFER(QualitySettings);

void QualitySettings::ResetDefaults()
{
    Super::ResetDefaults();
    m_QualitySettings = MakeDefaultLevels();
    m_CurrentQuality = kDefaultLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Putting in one level keeps GetCurrent valid and gives the index below a range to be clamped
    // to.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevels()[kDefaultLevel]);
    for (QualitySetting& level : m_QualitySettings)
        level.ClampToValidValues();
    // The list has at least one entry by now, so the upper limit is not below 0, as std::clamp
    // requires.
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, static_cast<int>(m_QualitySettings.size()) - 1);
}

// A higher number means coarser, so the larger of the two wins: a level that allows 0 in a build
// stripped to 2 gives 2.
int QualitySettings::GetMaximumLODLevel() const
{
    return std::max(GetCurrent().maximumLODLevel, m_StrippedMaximumLODLevel);
}

void QualitySettings::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    if (const PreferencesStore* preferences = GetPlayerPreferences();
        preferences != nullptr && !m_QualitySettings.empty())
    {
        // The stored index goes in as the fallback. A saved 9 from a longer list becomes 5 when
        // there are six levels.
        const int saved = preferences->GetInt(kGraphicsQualityPreference, m_CurrentQuality);
        m_CurrentQuality = std::clamp(saved, 0, static_cast<int>(m_QualitySettings.size()) - 1);
    }
    ApplySettings(-1);
}

void QualitySettings::ApplySettings(int /*previousLevel*/) const
{
    // The LOD groups choose no level, so the level's LOD bias and limit have nowhere to go.
    if (s_Applier != nullptr && !m_QualitySettings.empty())
        s_Applier(GetCurrent());
}
