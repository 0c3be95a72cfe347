/*
 * These tests drive one shared display manager on an offscreen video setup and check what it
 * reports and draws. The fixture opens a 48 by 64 main display, which has handle 1, and records
 * the display lists the manager sends. Most tests then connect a second screen, ready it, request
 * a rendering size and present, because connecting, readying and presenting each change different
 * state. Results are read both from the display objects and through free functions such as
 * GetDisplaySize, which also ready a screen on first use.
 */
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/ScreenManager.h"

#include "Tests/Support/OffscreenVideo.h"

#include <SDL2/SDL.h>

#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;

class DisplayManagerTests : public testing::Test
{
protected:
    void SetUp() override
    {
        HoldOffscreenVideo();
        // Open returns an error text, so an empty string means success. A failed assertion here
        // also makes the test framework skip the test body, which could not work without a main
        // display.
        ASSERT_EQ(m_Display.Open("Display test", true, {48, 64}), "");
        // The span only views the handles, so each list is copied before it is stored.
        // Registration follows Open, so the first list a test sees is the one from its own first
        // connect.
        DisplayManager::Instance()->SetDisplayListListener(
            [this](std::span<const std::uintptr_t> handles) { m_Lists.emplace_back(handles.begin(), handles.end()); });
        Manager().GetMainDisplay().RecreateSurface(true);
    }

    static DisplayManager& Manager() { return *DisplayManager::Instance(); }

    MainDisplay m_Display;
    std::vector<std::vector<std::uintptr_t>> m_Lists;
};

TEST_F(DisplayManagerTests, ASecondScreenComesAndGoesAndTheListFollows)
{
    Manager().ScreenDidConnect({2, {320, 200}});
    Manager().ScreenDidConnect({3, {100, 80}});
    EXPECT_TRUE(IsDisplayAvailable(3));
    // The second screen's window and surface come when it is first asked about; until then it has its mode's size.
    EXPECT_FALSE(Manager().GetDisplay(2)->HasView());
    EXPECT_EQ(Manager().GetDisplay(2)->GetScreenSize().width, 320);
    EXPECT_EQ(Manager().GetDisplay(2)->GetScreenSize().height, 200);
    // A width of -1 means that no rendering size has been requested yet.
    EXPECT_EQ(Manager().GetDisplay(2)->GetRequestedRenderingSize().width, -1);
    // This call readies screen 2: HasView is false before it and true after it.
    EXPECT_EQ(GetDisplaySize(2).width, 320);
    EXPECT_EQ(GetDisplaySize(2).height, 200);
    EXPECT_TRUE(Manager().GetDisplay(2)->HasView());
    SDL_Window* const window = Manager().GetDisplay(2)->GetWindow();
    EXPECT_EQ(Manager().GetDisplay(2)->CreateView(Manager().GetWindowOptions()), "");
    EXPECT_EQ(Manager().GetDisplay(2)->GetWindow(), window) << "a screen keeps its window";
    Manager().PresentAllButMain();

    std::vector<std::uintptr_t> disconnected;
    Manager().SetDisconnectListener([&](DisplayConnection& display) { disconnected.push_back(display.GetHandle()); });
    Manager().ScreenDidDisconnect(2);
    // A screen never drawn on has nothing that renders into it.
    Manager().ScreenDidDisconnect(3);
    // Only screen 2 is reported, since IsDisplayAvailable does not ready screen 3 and it never got
    // a view.
    EXPECT_THAT(disconnected, ElementsAre(2));
    // One list per connect or disconnect, in order. Removing screen 3 still sends a list although
    // the disconnect listener was not called for it.
    EXPECT_THAT(m_Lists, ElementsAre(ElementsAre(1, 2), ElementsAre(1, 2, 3), ElementsAre(1, 3), ElementsAre(1)));
}

TEST_F(DisplayManagerTests, ASecondStartKeepsTheManagerThatRunsAndSaysSo)
{
    DisplayManager* const running = DisplayManager::Instance();
    testing::internal::CaptureStdout();
    // The second call offers 10 by 10 for the same handle, so a width of 48 afterwards shows that
    // its values were ignored.
    DisplayManager::Initialize({1, {10, 10}}, {"Second start", true});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(DisplayManager::Instance(), running);
    EXPECT_EQ(GetDisplaySize(1).width, 48);
    EXPECT_THAT(printed, testing::HasSubstr("[DisplayManager Initialize] called after creating handler"));
}

TEST_F(DisplayManagerTests, AScreenThatConnectsAgainTakesTheNewSizeInItsOldPlace)
{
    Manager().ScreenDidConnect({2, {320, 200}});
    ASSERT_EQ(GetDisplaySize(2).width, 320);
    // Screen 2 is connected again without a disconnect, after it was readied at 320 by 200. The
    // handle identifies the screen, so the count stays at 2.
    Manager().ScreenDidConnect({2, {100, 80}});
    EXPECT_EQ(Manager().GetDisplayCount(), 2u);
    EXPECT_EQ(GetDisplaySize(2).width, 100);
    EXPECT_EQ(GetDisplaySize(2).height, 80);
    EXPECT_THAT(m_Lists.back(), ElementsAre(1, 2));
}

TEST_F(DisplayManagerTests, AScreenThatWentAwayReadsAsNoScreen)
{
    Manager().ScreenDidConnect({2, {320, 200}});
    ASSERT_EQ(GetDisplaySize(2).width, 320);
    Manager().ScreenDidDisconnect(2);

    EXPECT_FALSE(IsDisplayAvailable(2));
    EXPECT_EQ(GetDisplaySize(2).width, 0);
    EXPECT_EQ(GetDisplaySize(2).height, 0);
    // Both pointers start non-null so that the null checks prove the call wrote to them.
    void* color = &m_Lists;
    void* depth = &m_Lists;
    GetDisplayRenderingBuffers(2, &color, &depth);
    EXPECT_EQ(color, nullptr);
    EXPECT_EQ(depth, nullptr);
    // A request for a screen that is gone must simply return; the test only needs it to do no
    // harm.
    SetDisplayRenderingResolution(2, 10, 10);
    // The device's own screen and unknown screens stay as they are.
    Manager().ScreenDidDisconnect(1);
    Manager().ScreenDidDisconnect(42);
    EXPECT_EQ(Manager().GetDisplayCount(), 1u);
    EXPECT_EQ(GetDisplaySize(1).width, 48);
}

TEST_F(DisplayManagerTests, ASecondScreensRenderingSizeChangesAtItsNextPresent)
{
    Manager().ScreenDidConnect({2, {320, 200}});
    DisplayConnection& second = *Manager().GetDisplay(2);
    EnsureDisplayReady(second);
    SetDisplayRenderingResolution(2, 160, 100);
    // The request is only stored. The surface keeps its old size until Present rebuilds it.
    EXPECT_EQ(second.GetSurface().targetW, 320u);
    second.Present(Manager().GetMainDisplay());
    EXPECT_EQ(second.GetSurface().targetW, 160u);
    EXPECT_EQ(second.GetSurface().targetH, 100u);
    // A rendering size that differs from the screen's needs its own framebuffer; at the screen's
    // own size targetFB is 0, as checked further down.
    EXPECT_NE(second.GetSurface().targetFB, 0u);
    EXPECT_EQ(second.GetRequestedRenderingSize().height, 100);
    // Asking about a screen that is ready leaves its surface as it is.
    EXPECT_EQ(GetDisplaySize(2).width, 320);
    EXPECT_EQ(second.GetSurface().targetW, 160u);

    // Nothing usable falls back to the screen's own size.
    second.RequestRenderingResolution(0, 0);
    second.Present(Manager().GetMainDisplay());
    EXPECT_EQ(second.GetSurface().targetW, 320u);
    EXPECT_EQ(second.GetSurface().targetFB, 0u);
    EXPECT_EQ(second.GetRequestedRenderingSize().width, 320);
}

// One pixel of a framebuffer as its own screen's context sees it.
std::array<std::uint8_t, 4> ReadPixel(const VeltoRenderingSurface& surface, GLuint framebuffer, int x, int y)
{
    // Framebuffer objects belong to one context, so the surface's own context must be current
    // before its framebuffer is bound.
    ContextScope scope(surface.layer, surface.context);
    std::array<std::uint8_t, 4> pixel{};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Clears the rendering target, not the screen's framebuffer. Where the two differ, the colour
// reaches the screen only through Present.
void Fill(VeltoRenderingSurface& surface, float red, float green, float blue)
{
    ContextScope scope(surface.layer, surface.context);
    BindMainTargetFramebuffer(surface);
    glViewport(0, 0, static_cast<GLsizei>(surface.targetW), static_cast<GLsizei>(surface.targetH));
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST_F(DisplayManagerTests, ASecondScreenRenderingBelowItsSizeShowsItsOwnPictureStretched)
{
    Manager().ScreenDidConnect({2, {32, 32}});
    DisplayConnection& second = *Manager().GetDisplay(2);
    EnsureDisplayReady(second);
    SetDisplayRenderingResolution(2, 16, 16);
    // This first present creates the 16 by 16 target. Filling has to wait for it, and the later
    // present does the stretching.
    second.Present(Manager().GetMainDisplay());
    ASSERT_NE(second.GetSurface().targetFB, 0u);

    VeltoRenderingSurface& main = Manager().GetMainDisplay().GetSurface();
    Fill(main, 1.0f, 0.0f, 0.0f);
    Fill(second.GetSurface(), 0.0f, 1.0f, 0.0f);
    second.Present(Manager().GetMainDisplay());

    // Pixel 31, 31 lies outside a 16 by 16 picture, so green here shows that it was stretched over
    // the whole screen and not copied at its own size.
    EXPECT_THAT(ReadPixel(second.GetSurface(), second.GetSurface().systemFB, 31, 31), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(ReadPixel(second.GetSurface(), second.GetSurface().systemFB, 0, 0), ElementsAre(0, 255, 0, 255));
    EXPECT_THAT(ReadPixel(main, main.systemFB, 0, 0), ElementsAre(255, 0, 0, 255)) << "the main picture stays";

    // The stretch leaves the viewport as it found it.
    glViewport(1, 2, 3, 4);
    second.Present(Manager().GetMainDisplay());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ElementsAre(1, 2, 3, 4));
}

TEST_F(DisplayManagerTests, TheMainScreensRenderingSizeGoesThroughTheScreenManager)
{
    CreateScreenManager();
    GetScreenManager()->SetNativeSize(48, 64);
    testing::internal::CaptureStdout();
    SetDisplayRenderingResolution(1, 24, 32);
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::HasSubstr("Requesting Resolution: 24x32\n"));
    EXPECT_EQ(GetScreenManager()->GetRequestedWidth(), 24);
    // The requested size is 24 by 32 already, but the current size follows only with Update.
    GetScreenManager()->Update();
    EXPECT_EQ(GetScreenManager()->GetWidth(), 24);
    DestroyScreenManager();
    // Without a screen manager the screen has no size.
    int width = -1;
    int height = -1;
    GetRenderingSize(width, height);
    EXPECT_EQ((std::pair{width, height}), (std::pair{0, 0}));
}

// A screen is readied with the player's buffer formats, and the engine goes on drawing into the main screen.
TEST_F(DisplayManagerTests, AScreenIsReadiedInThePlayersFormatsAndTheMainTargetStaysBound)
{
    // The arguments are 32-bit colour, then 24-bit depth. They must be set before GetDisplaySize
    // readies the screen, which is when its surface takes them.
    Manager().SetDisplayBufferSettings(false, true);
    Manager().ScreenDidConnect({2, {32, 32}});
    VeltoRenderingSurface& main = Manager().GetMainDisplay().GetSurface();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(GetDisplaySize(2).width, 32);

    const VeltoRenderingSurface& second = Manager().GetDisplay(2)->GetSurface();
    EXPECT_FALSE(second.use32bitColor);
    EXPECT_TRUE(second.use24bitDepth);
    // Readying works in the second screen's context, so the main one must be current again; the
    // binding read below is then the main context's.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), main.context);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), GetMainTargetFramebuffer(main));
}

// Presenting applies a screen's pending rendering size; the main screen is presented only while the application is
// active and presenting is not held back, and not with the second screens.
TEST_F(DisplayManagerTests, EachPresentReachesItsOwnScreens)
{
    Manager().ScreenDidConnect({2, {32, 32}});
    DisplayConnection& main = Manager().GetMainDisplay();
    DisplayConnection& second = *Manager().GetDisplay(2);
    EnsureDisplayReady(second);
    const auto requestBoth = [&] {
        main.RequestRenderingResolution(24, 32);
        second.RequestRenderingResolution(16, 16);
    };
    requestBoth();
    Manager().PresentAllButMain();
    // NeedsRecreateSurface stays true while a request is pending, so it tells which screens a
    // present has reached.
    EXPECT_TRUE(main.NeedsRecreateSurface());
    EXPECT_FALSE(second.NeedsRecreateSurface());
    requestBoth();
    Manager().PresentAll();
    EXPECT_FALSE(main.NeedsRecreateSurface());
    EXPECT_FALSE(second.NeedsRecreateSurface());

    // Each pass blocks the main screen by one condition alone: first inactive but not suppressed,
    // then active but suppressed. The loop ends with the application active, so only the
    // suppression has to be lifted afterwards.
    for (const bool isInactive : {true, false})
    {
        SetApplicationInactive(isInactive);
        SetPresentSuppressed(!isInactive);
        // The main screen already renders at 24 by 32 after PresentAll, yet asking for the same
        // size again still marks the surface for rebuilding.
        main.RequestRenderingResolution(24, 32);
        PresentMainDisplay();
        EXPECT_TRUE(main.NeedsRecreateSurface()) << isInactive;
    }
    SetPresentSuppressed(false);
    PresentMainDisplay();
    EXPECT_FALSE(main.NeedsRecreateSurface());
    EXPECT_EQ(main.GetSurface().targetW, 24u);
}

TEST(DisplayLinkTests, TheIntervalIsSixtyDividedByTheFrameRateAtLeastOne)
{
    // The division drops the remainder: 60 / 45 gives 1. A rate of 120 would give 0 and is raised
    // to 1, and zero or negative rates give 1 as well.
    for (const auto& [rate, interval] : {std::pair{30, 2}, {45, 1}, {0, 1}, {-5, 1}, {120, 1}, {20, 3}, {1, 60}})
        EXPECT_EQ(GetDisplayLinkFrameInterval(rate), interval) << rate;
}
} // namespace
