// The main view over an offscreen main screen of 48 x 64: it rebuilds the main surface when the view's size or the
// size the engine renders at changes, and a rebuild while the engine runs draws a frame at the new size that is not
// shown.
#include "Player/VeltoView.h"

#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/ScreenManager.h"
#include "Player/GraphicsStartup.h"
#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

namespace
{
using testing::ElementsAre;

// A frame the view ran: the size of the target it drew into, and whether it was presented.
struct Frame
{
    int width = 0;
    int height = 0;
    bool isShown = false;

    bool operator==(const Frame&) const = default;
};

class VeltoViewTests : public testing::Test
{
protected:
    void SetUp() override
    {
        HoldOffscreenVideo();
        ASSERT_EQ(m_Display.Open("View test", true, {48, 64}), "");
        CreateScreenManager();
        GetScreenManager()->SetNativeSize(48, 64);
        SetGraphicsUp(true);
        m_View.SetFrameStep([this] { DrawFrame(); });
    }

    void TearDown() override
    {
        SetEngineStarted(false);
        SetGraphicsUp(false);
        DestroyScreenManager();
    }

    static VeltoRenderingSurface& Surface() { return DisplayManager::Instance()->GetMainDisplay().GetSurface(); }

    // Each frame asks for its own size to be applied at the present, which a held-back present leaves pending.
    void DrawFrame()
    {
        DisplayConnection& main = DisplayManager::Instance()->GetMainDisplay();
        const auto width = static_cast<int>(Surface().targetW);
        const auto height = static_cast<int>(Surface().targetH);
        main.RequestRenderingResolution(width, height);
        m_Display.Present();
        m_Frames.push_back({width, height, !main.NeedsRecreateSurface()});
    }

    MainDisplay m_Display;
    VeltoView m_View;
    std::vector<Frame> m_Frames;
};

TEST_F(VeltoViewTests, ATurnRebuildsTheSurfaceAndDrawsAFrameAtTheNewSizeUnshownThenOneShown)
{
    // The first build, before the engine runs, draws nothing.
    m_View.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::array{Surface().targetW, Surface().targetH}), (std::array{48u, 64u}));
    EXPECT_FALSE(m_View.IsRecreateNeeded());
    EXPECT_TRUE(m_Frames.empty());

    SetEngineStarted(true);
    m_View.RecreateGLESSurfaceIfNeeded();
    m_View.DidRotate();
    EXPECT_TRUE(m_Frames.empty()) << "nothing changed";

    m_View.WillRotateTo(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(m_View.GetContentOrientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(GetScreenManager()->GetScreenOrientation(), ScreenOrientation::LandscapeLeft);
    DisplayManager::Instance()->GetMainDisplay().ApplyOrientationTransform(ScreenOrientation::LandscapeLeft);
    m_View.LayoutSubviews();
    EXPECT_TRUE(m_View.IsRecreateNeeded());
    m_View.DidRotate();
    EXPECT_THAT(m_Frames, ElementsAre(Frame{64, 48, false}, Frame{64, 48, true}));
    EXPECT_FALSE(m_View.IsRecreateNeeded());
    m_View.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ(m_Frames.size(), 2u) << "the surface matches";

    // A view whose size changed gets a screen buffer of that size, though the rendering size stays.
    DisplayManager::Instance()->GetMainDisplay().ApplyOrientationTransform(ScreenOrientation::Portrait);
    m_View.RecreateGLESSurfaceIfNeeded();
    EXPECT_EQ((std::array{Surface().systemW, Surface().systemH}), (std::array{48u, 64u}));
}

// A rendering size that changes in width or in height alone rebuilds the surface at it.
TEST_F(VeltoViewTests, ANewRenderingSizeRebuildsTheSurface)
{
    m_View.RecreateGLESSurfaceIfNeeded();
    SetEngineStarted(true);
    for (const std::array<int, 2> size : {std::array{24, 64}, std::array{24, 32}})
    {
        GetScreenManager()->RequestResolution(size[0], size[1], true, ScreenManager::kNoRequest);
        GetScreenManager()->Update();
        m_View.RecreateGLESSurfaceIfNeeded();
        EXPECT_EQ((std::array{static_cast<int>(Surface().targetW), static_cast<int>(Surface().targetH)}), size);
    }
    EXPECT_THAT(m_Frames, ElementsAre(Frame{24, 64, false}, Frame{24, 32, false}));

    // So do buffer formats other than the surface's.
    DisplayManager& displays = *DisplayManager::Instance();
    const bool color = displays.Use32BitDisplayBuffer();
    const bool depth = displays.Use24BitDepthBuffer();
    for (const std::array<bool, 2> formats : {std::array{!color, depth}, std::array{!color, !depth}})
    {
        displays.SetDisplayBufferSettings(formats[0], formats[1]);
        m_View.RecreateGLESSurfaceIfNeeded();
        EXPECT_EQ((std::array{Surface().use32bitColor, Surface().use24bitDepth}), formats);
    }
    EXPECT_EQ(m_Frames.size(), 4u);
}
} // namespace
