// What a level load does after the new level is in place, seen through the particle scenes on Mesa: its particles
// take one step of the loading frame, render textures lose their contents, the device sets its state again, the
// quality level is applied and the older particle path's generators start again.
#include "Tests/Particles/Scenes/ParticleSceneTest.h"

#include "Assets/Loading/PreloadManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Graphics/Textures/Texture.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/LevelSurvivors.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/ObjectClass.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Settings/QualitySettings.h"
#include "Particles/Modules/Legacy/LegacyParticle.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemRenderer.h"
#include "Player/LevelLoading.h"

#include <GLES2/gl2.h>

using namespace testing;

namespace
{
class LevelLoadStep : public ParticleSceneTest
{
protected:
    void RegisterTestClasses() override
    {
        ParticleSceneTest::RegisterTestClasses();
        // The older path's emitter is not registered in the engine; a level load still steps any on its list.
        RegisterObjectClass<ParticleEmitter>();
    }
};

TEST_F(LevelLoadStep, ALevelLoadedWithinAFrameStepsItsParticlesOnceAndFindsRenderTexturesDeviceAndQualitySetAgain)
{
    LoadScene("Busy");
    StepFrames(3, 0.033);

    // Kept over the load, as a script's texture would be.
    RenderTexture& target = *CreateObject<RenderTexture>();
    target.ResetDefaults();
    target.SetWidth(16);
    target.SetHeight(16);
    target.OnLoaded(LoadMode::CreatedFromCode);
    target.SetHideFlags(HideFlags::DontSave);
    ASSERT_TRUE(target.Create());
    // Someone else changed the context, and the texture settings are not the level's.
    glDisable(GL_DEPTH_TEST);
    SetMasterTextureLimit(3, false);
    SetAnisotropicFilteringMode(2);
    GetLegacyRandom(LegacyRandom::kAnimator).Next();
    GetLegacyRandom(LegacyRandom::kEmitter).Next();
    // An emitter of the older path kept across levels, 100 particles a second.
    GameObject& kept = CreateGameObjectWithTransform("Kept emitter");
    DontDestroyOnLoad(&kept);
    auto& legacy = *static_cast<ParticleEmitter*>(AddComponent(kept, ClassID::ParticleEmitter));
    legacy.minEmission = 100.0f;
    legacy.maxEmission = 100.0f;
    legacy.maxEnergy = 10.0f;

    ASSERT_NE(LoadLevelAsync("SubEmitters", BuildSettings::kNoLevel, LevelLoadMode::Replace, true), nullptr);
    GetPreloadManager().UpdatePreloading();

    // One step of the loading frame's length, and the renderer is in the scene before the level's first drawing.
    const ParticleSystem& parent = ComponentOf<ParticleSystem>("Parent");
    EXPECT_FLOAT_EQ(parent.GetRunState().cycleTime, 0.033f);
    EXPECT_GT(parent.GetParticleCount(), 0u);
    EXPECT_EQ(legacy.GetParticles().size(), 3u);
    EXPECT_TRUE(ComponentOf<ParticleSystemRenderer>("Parent").IsInScene());
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    const QualitySetting& level = GetQualitySettings()->GetCurrent();
    EXPECT_EQ(GetMasterTextureLimit(), level.textureQuality);
    EXPECT_EQ(GetAnisotropicFilteringMode(), level.anisotropicTextures);
    ParticleRandom animator(2);
    ParticleRandom emitter(5);
    EXPECT_EQ(GetLegacyRandom(LegacyRandom::kAnimator).Next(), animator.Next());
    EXPECT_EQ(GetLegacyRandom(LegacyRandom::kEmitter).Next(), emitter.Next());
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
    SetMasterTextureLimit(0, false);
    SetAnisotropicFilteringMode(1);
}
} // namespace
