// Grab passes of a scene the player loads: strips that show what lies behind them, grabbed for each strip or once a
// frame for every strip that names the grab.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"

using testing::IsEmpty;

namespace
{
using SceneGrabs = SceneRenderTest;

struct StripCase
{
    const char* where;
    int x;
    int y;
    SceneRenderTest::Rgba expected;
};

// The strips lie at half brightness over what they grabbed; where two overlap, the nearer one halves again what it
// grabbed, which holds the farther one only when it grabbed after that was drawn.
const StripCase kStripCases[] = {
    {"behind every strip", 4, 48, {255, 0, 0}},       {"between the pairs", 52, 32, {0, 255, 0}},
    {"upper far strip alone", 12, 48, {128, 0, 0}},   {"upper strips over red", 28, 48, {64, 0, 0}},
    {"upper strips over green", 36, 48, {0, 64, 0}},  {"upper near strip alone", 52, 48, {0, 128, 0}},
    {"lower far strip alone", 12, 16, {128, 0, 0}},   {"lower strips over red", 28, 16, {128, 0, 0}},
    {"lower strips over green", 36, 16, {0, 128, 0}}, {"lower near strip alone", 52, 16, {0, 128, 0}},
};

// The second time round the engine was started again, and the grab texture's name has another id.
TEST_F(SceneGrabs, StripsShowWhatWasDrawnBeforeTheirGrab)
{
    for (const bool again : {false, true})
    {
        SCOPED_TRACE(again ? "started again" : "first start");
        if (again)
            StartAgainWithOtherIDs();
        LoadScene("Grab");
        for (int frame = 0; frame < 2; ++frame)
        {
            RenderFrame();
            if (frame == 0 && !again)
                Save("Grab");
            for (const StripCase& strip : kStripCases)
                EXPECT_THAT(ColorAt(strip.x, strip.y), IsNear(strip.expected, 3)) << strip.where << ", frame " << frame;
            // Each frame gives its grab textures back, and the next takes the same two again.
            const RenderBufferManager& pool = *GetRenderBufferManager();
            EXPECT_EQ(pool.GetTakenCount(), 0u);
            EXPECT_EQ(pool.GetFreeCount(), 2u);
        }
        EXPECT_THAT(m_Log.Errors(), IsEmpty());
    }
}

// A camera over the right half of the screen, four units across: it grabs its own half, and its strips show that.
const StripCase kRightHalfCases[] = {
    {"upper far strip alone", 36, 48, {128, 0, 0}},  {"upper strips over red", 44, 48, {64, 0, 0}},
    {"upper strips over green", 52, 48, {0, 64, 0}}, {"upper near strip alone", 60, 48, {0, 128, 0}},
    {"lower strips over red", 44, 16, {128, 0, 0}},  {"lower strips over green", 52, 16, {0, 128, 0}},
};

TEST_F(SceneGrabs, ACameraOverPartOfTheScreenGrabsItsOwnPart)
{
    LoadScene("Grab");
    ComponentOf<Camera>("Camera").SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    RenderFrame();
    Save("GrabRightHalf");
    for (const StripCase& strip : kRightHalfCases)
        EXPECT_THAT(ColorAt(strip.x, strip.y), IsNear(strip.expected, 3)) << strip.where;
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
// Each grab texture is as large as what the camera draws into, the camera's own part of the screen or the whole of
// its target texture, and is read filtered.
TEST_F(SceneGrabs, AGrabIsAsLargeAsWhatTheCameraDrawsInto)
{
    LoadScene("Grab");
    Camera& camera = ComponentOf<Camera>("Camera");
    camera.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    RenderTexture* target = CreateObject<RenderTexture>();
    target->ResetDefaults();
    target->SetWidth(40);
    target->SetHeight(24);
    target->OnLoaded(LoadMode::CreatedFromCode);
    const RectInt screenPart = RoundRectToInt(camera.GetPixelRect());
    struct Case
    {
        const char* where;
        InstanceID target;
        int width;
        int height;
    };
    for (const Case& c : {Case{"on the screen", kNoInstanceID, screenPart.width, screenPart.height},
                          Case{"in a texture", target->GetInstanceID(), 40, 24}})
    {
        camera.SetTargetTextureID(c.target);
        RenderFrame();
        for (const char* name : {"_GrabTexture", "_Behind"})
        {
            const Fenwright::TexEnv* texEnv =
                Fenwright::GetGlobalProperties().FindTexEnv(Fenwright::FastPropertyName::Init(name));
            ASSERT_NE(texEnv, nullptr) << name;
            const auto* grabbed = dynamic_cast<const RenderTexture*>(texEnv->registeredTexture);
            ASSERT_NE(grabbed, nullptr) << name;
            EXPECT_EQ(grabbed->GetDataWidth(), c.width) << c.where << " " << name;
            EXPECT_EQ(grabbed->GetDataHeight(), c.height) << c.where << " " << name;
            EXPECT_EQ(grabbed->GetSettings().m_FilterMode, GLTextureSettings::kFilterBilinear)
                << c.where << " " << name;
        }
    }
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
