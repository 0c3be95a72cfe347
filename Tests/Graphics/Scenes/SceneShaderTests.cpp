// Shaders written as files of the content, parsed from their text, drawn in scenes the player loads.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

using testing::IsEmpty;

namespace
{
using SceneShaders = SceneRenderTest;

// The share of its own colour that linear fog from 0 to 10 leaves a point `distance` in front of a camera of the
// default projection (near 0.3, far 1000): fog runs on the depth of clip space.
float LinearFogShare(float distance)
{
    const float near = 0.3f;
    const float far = 1000.0f;
    const float clipZ = (far + near) / (far - near) * distance - 2.0f * far * near / (far - near);
    return std::clamp((10.0f - clipZ) / 10.0f, 0.0f, 1.0f);
}

SceneRenderTest::Rgba Fogged(const SceneRenderTest::Rgba& color, float share)
{
    const auto mix = [share](int own, int fog) {
        return static_cast<int>(std::lround(own * share + fog * (1 - share)));
    };
    return {mix(color[0], 0), mix(color[1], 0), mix(color[2], 255), 255};
}

TEST_F(SceneShaders, ThreeCombinerStagesTintTheBaseAndAddTheDetail)
{
    RenderFrame();
    Save("Combiner");
    // The checker's quadrants, tinted by (1, 0.5, 0.5), with the stripe's blue right half added.
    EXPECT_THAT(ColorAt(16, 16), IsNear(Rgba{0, 128, 0}, 2));
    EXPECT_THAT(ColorAt(48, 16), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(16, 48), IsNear(Rgba{255, 128, 128}, 2));
    EXPECT_THAT(ColorAt(48, 48), IsNear(Rgba{255, 0, 128}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneShaders, AGlslShaderPicksItsVariantByTheMaterialsKeywordsAndTakesTheScenesFog)
{
    LoadScene("Glsl");
    RenderFrame();
    Save("Glsl");
    const float share = LinearFogShare(5.0f);
    EXPECT_THAT(ColorAt(20, 32), IsNear(Fogged({0, 255, 0}, share), 3));
    EXPECT_THAT(ColorAt(44, 32), IsNear(Fogged({255, 0, 0}, share), 3));
    EXPECT_THAT(ColorAt(2, 32), IsNear(Rgba{0, 0, 0}, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneShaders, AShaderThatCannotRunHereDrawsWithItsFallback)
{
    LoadScene("Fallback");
    RenderFrame();
    Save("Fallback");
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{0, 128, 255}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

// The same scene on a device made as OpenGL ES 1.x, which runs no GPU programs.
class SceneShadersWithoutPrograms : public SceneRenderTest
{
protected:
    int GetRendererKind() const override { return kGfxRendererGLES1; }
};

TEST_F(SceneShadersWithoutPrograms, AGlslShaderFallsBackToItsFixedFunctionShaderWithTheFog)
{
    LoadScene("Glsl");
    RenderFrame();
    Save("GlslWithoutPrograms");
    // The fall-back's flat yellow on both sides: keywords choose nothing there.
    const Rgba yellow = Fogged({255, 255, 0}, LinearFogShare(5.0f));
    EXPECT_THAT(ColorAt(20, 32), IsNear(yellow, 3));
    EXPECT_THAT(ColorAt(44, 32), IsNear(yellow, 3));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
