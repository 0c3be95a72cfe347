#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/Displays/SurfaceBlitter.h"

#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// The main screen on the offscreen video driver: real GL with no display.
class DisplayConnectionTests : public testing::Test
{
protected:
    void SetUp() override
    {
        HoldOffscreenVideo();
        ASSERT_EQ(m_Display.Open("Surface test", true, {64, 32}), "");
        ASSERT_TRUE(GetGLESCapabilities().isMultisampleSupported) << "Mesa's OpenGL ES 3 context resolves by a blit";
    }

    DisplayConnection& Main() { return DisplayManager::Instance()->GetMainDisplay(); }
    VeltoRenderingSurface& Surface() { return Main().GetSurface(); }

    static Pixel ReadPixel(GLuint framebuffer, int x, int y)
    {
        Pixel pixel{};
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // Red over the left half of the bound framebuffer's `width` x `height`, blue over the right.
    static void DrawHalves(int width, int height)
    {
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, width / 2, height);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    static GLint RenderbufferFormat(GLuint renderbuffer)
    {
        GLint format = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        return format;
    }

    MainDisplay m_Display;
};

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};

TEST_F(DisplayConnectionTests, TheMainTargetIsTheMultisampledThenTheSmallerThenTheScreenBuffer)
{
    struct Case
    {
        int samples;
        int renderW;
        int renderH;
        bool hasTarget;
        bool hasMultisample;
    };
    // A rendering size that differs in one direction only needs its own target too.
    for (const Case& c : {Case{0, -1, -1, false, false}, Case{1, 64, 32, false, false}, Case{0, 32, 16, true, false},
                          Case{0, 64, 16, true, false}, Case{0, 32, 32, true, false}, Case{4, -1, -1, false, true},
                          Case{4, 32, 16, true, true}})
    {
        SCOPED_TRACE(testing::Message() << c.samples << " samples at " << c.renderW << "x" << c.renderH);
        Main().RecreateSurface(true, true, c.samples, c.renderW, c.renderH);
        const VeltoRenderingSurface& surface = Surface();
        EXPECT_EQ(surface.systemW, 64u);
        EXPECT_EQ(surface.systemH, 32u);
        EXPECT_NE(surface.systemFB, 0u);
        EXPECT_EQ(surface.targetFB != 0, c.hasTarget);
        EXPECT_EQ(surface.targetColorRT != 0, c.hasTarget);
        EXPECT_EQ(surface.msaaFB != 0, c.hasMultisample);
        EXPECT_EQ(surface.msaaColorRB != 0, c.hasMultisample);
        EXPECT_NE(surface.depthRB, 0u);
        const GLuint expected = c.hasMultisample ? surface.msaaFB : c.hasTarget ? surface.targetFB : surface.systemFB;
        EXPECT_EQ(GetMainTargetFramebuffer(surface), expected);
        glBindFramebuffer(GL_FRAMEBUFFER, expected);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(DisplayConnectionTests, ARebuildChangesOnlyWhatChanged)
{
    Main().RecreateSurface(true, false, 0, 32, 16);
    const VeltoRenderingSurface before = Surface();
    Main().RecreateSurface(true, false, 0, 32, 16);
    EXPECT_EQ(Surface().systemFB, before.systemFB);
    EXPECT_EQ(Surface().targetFB, before.targetFB);
    EXPECT_EQ(Surface().depthRB, before.depthRB);

    // Only the sample count: the screen buffer stays, the target and the depth buffer are new.
    Main().RecreateSurface(true, false, 2, 32, 16);
    EXPECT_EQ(Surface().systemFB, before.systemFB);
    EXPECT_EQ(Surface().systemColorTexture, before.systemColorTexture);
    EXPECT_NE(Surface().msaaFB, 0u);
    EXPECT_EQ(Surface().msaaSamples, 2);

    // Only the depth: the depth buffer is made again in the new format.
    Main().RecreateSurface(true, true, 2, 32, 16);
    EXPECT_EQ(Surface().depthFormat, ChooseDepthFormat(true, GetGLESCapabilities().isPackedDepthStencilSupported));
    EXPECT_EQ(RenderbufferFormat(Surface().depthRB), static_cast<GLint>(Surface().depthFormat));

    // Only the colour: the multisampled buffer the frame is drawn into takes the new format too.
    Main().RecreateSurface(false, true, 2, 32, 16);
    EXPECT_EQ(RenderbufferFormat(Surface().msaaColorRB), static_cast<GLint>(ChooseColorFormat(false)));
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainTargetFramebuffer(Surface()));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
}

TEST_F(DisplayConnectionTests, WithoutMultisamplingNothingMultisampledIsMade)
{
    QueryGLESCapabilities(false);
    Main().RecreateSurface(false, true, 4, -1, -1);
    EXPECT_EQ(Surface().msaaSamples, 0);
    EXPECT_EQ(Surface().msaaFB, 0u);
    // 16-bit colour, 24-bit depth with stencil in one buffer where the context has that.
    EXPECT_EQ(Surface().colorFormat, 0x8D62u);
    EXPECT_EQ(Surface().depthFormat, 0x88F0u);
    EXPECT_EQ(ChooseDepthFormat(true, false), 0x81A6u);
    EXPECT_EQ(ChooseDepthFormat(false, true), 0x81A5u);
    QueryGLESCapabilities();
}

TEST_F(DisplayConnectionTests, PresentResolvesAndStretchesTheFrameOntoTheScreenBuffer)
{
    for (const int samples : {0, 4})
    {
        SCOPED_TRACE(samples);
        Main().RecreateSurface(true, false, samples, 16, 8);
        BindMainTargetFramebuffer(Surface());
        DrawHalves(16, 8);
        FinishSurfaceForPresent(Surface(), Surface());
        EXPECT_EQ(ReadPixel(Surface().systemFB, 2, 16), kRed);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 61, 16), kBlue);
    }
}

// No display shows a window of the offscreen video driver: present finishes the frame in the screen buffer, where
// screenshots read it, and copies nothing into the window's own framebuffer.
TEST_F(DisplayConnectionTests, AWindowThatNoDisplayShowsGetsNoCopyOfTheFrame)
{
    constexpr Pixel kGreen{0, 255, 0, 255};
    Main().RecreateSurface(true, false, 0, -1, -1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, 64, 32);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    BindMainTargetFramebuffer(Surface());
    DrawHalves(64, 32);
    Main().Present(Main());
    EXPECT_EQ(ReadPixel(Surface().systemFB, 2, 16), kRed);
    EXPECT_EQ(ReadPixel(Surface().systemFB, 61, 16), kBlue);
    EXPECT_EQ(ReadPixel(0, 2, 16), kGreen);
    EXPECT_EQ(ReadPixel(0, 61, 16), kGreen);
}

TEST_F(DisplayConnectionTests, TheGraphicsDeviceMayResolveTheMultisampledFrameIntoItsOwnFramebuffer)
{
    Main().RecreateSurface(true, false, 0, -1, -1);
    SetMainSurface(&Surface());
    EXPECT_EQ(WouldResolveMainSurfaceInto(1), 0);

    Main().RecreateSurface(true, false, 4, -1, -1);
    BindMainTargetFramebuffer(Surface());
    DrawHalves(64, 32);
    GLuint framebuffer = 0;
    GLuint texture = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(WouldResolveMainSurfaceInto(Surface().msaaFB), 0);
    EXPECT_EQ(WouldResolveMainSurfaceInto(Surface().systemFB), 0);
    EXPECT_EQ(ResolveMainSurfaceInto(framebuffer, texture, 0, 0, 0), 1);
    EXPECT_EQ(ReadPixel(framebuffer, 1, 1), kRed);
    EXPECT_EQ(ReadPixel(framebuffer, 62, 30), kBlue);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
}

// The window shows the interface turned; a point of the window must land on the interface pixel shown there.
TEST_F(DisplayConnectionTests, TheTurnedPictureAndTheTurnedInputAgree)
{
    // A 4 x 2 picture whose top-left pixel alone is red.
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::array<std::uint8_t, 4 * 2 * 4> pixels{};
    // GL's rows start at the bottom: the top-left pixel is the first of the second row.
    pixels[4 * 4 + 0] = 255;
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    struct Case
    {
        ScreenOrientation orientation;
        int windowW;
        int windowH;
        // Where the interface's top-left pixel shows, from the window's top left: landscape right turns the
        // interface a quarter clockwise, landscape left a quarter the other way.
        int cornerX;
        int cornerY;
        DisplaySize interface;
    };
    for (const Case& c : {Case{ScreenOrientation::Portrait, 4, 2, 0, 0, {64, 32}},
                          Case{ScreenOrientation::LandscapeRight, 2, 4, 1, 0, {32, 64}},
                          Case{ScreenOrientation::PortraitUpsideDown, 4, 2, 3, 1, {64, 32}},
                          Case{ScreenOrientation::LandscapeLeft, 2, 4, 0, 3, {32, 64}}})
    {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        GLuint window = 0;
        GLuint windowColor = 0;
        glGenTextures(1, &windowColor);
        glBindTexture(GL_TEXTURE_2D, windowColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c.windowW, c.windowH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &window);
        glBindFramebuffer(GL_FRAMEBUFFER, window);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowColor, 0);
        glViewport(0, 0, c.windowW, c.windowH);
        SurfaceBlitter::DrawTexture(picture, OrientationQuarterTurns(c.orientation));

        // Find the red pixel of the window, from the top left, and turn its centre back into the interface.
        int redX = -1;
        int redY = -1;
        for (int y = 0; y < c.windowH; ++y)
        {
            for (int x = 0; x < c.windowW; ++x)
            {
                if (ReadPixel(window, x, c.windowH - 1 - y) == kRed)
                {
                    redX = x;
                    redY = y;
                }
            }
        }
        ASSERT_GE(redX, 0);
        EXPECT_EQ(redX, c.cornerX);
        EXPECT_EQ(redY, c.cornerY);
        const DisplaySize windowPoints{64, 32};
        Main().ApplyOrientationTransform(c.orientation);
        const DisplaySize interface = OrientedScreenBounds(windowPoints, c.orientation);
        EXPECT_EQ(interface.width, c.interface.width);
        EXPECT_EQ(interface.height, c.interface.height);
        float x = (static_cast<float>(redX) + 0.5f) * static_cast<float>(windowPoints.width) / c.windowW;
        float y = (static_cast<float>(redY) + 0.5f) * static_cast<float>(windowPoints.height) / c.windowH;
        Main().WindowToInterface(x, y, {4, 2});
        EXPECT_LT(x, 1.0f) << interface.width;
        EXPECT_LT(y, 1.0f);
        glDeleteFramebuffers(1, &window);
        glDeleteTextures(1, &windowColor);
    }
    glDeleteTextures(1, &picture);

    // Automatic rotation, or none, is no way to lay out the interface: it is laid out upright.
    for (ScreenOrientation none : {ScreenOrientation::AutoRotation, ScreenOrientation::Unknown})
    {
        Main().ApplyOrientationTransform(ScreenOrientation::LandscapeLeft);
        Main().ApplyOrientationTransform(none);
        EXPECT_EQ(Main().GetContentOrientation(), ScreenOrientation::Portrait);
    }
}

TEST(PictureInWindowTests, ThePictureKeepsItsProportionsCentredBetweenBars)
{
    struct Case
    {
        DisplaySize window;
        DisplaySize picture;
        WindowRect expected;
    };
    for (const Case& c : {
             Case{{518, 921}, {518, 921}, {0, 0, 518, 921}},
             Case{{900, 500}, {518, 921}, {309, 0, 281, 500}},
             Case{{360, 1000}, {518, 921}, {0, 180, 360, 640}},
             Case{{1036, 1842}, {518, 921}, {0, 0, 1036, 1842}},
             // Far smaller than the picture: still one pixel each way.
             Case{{1, 1}, {518, 921}, {0, 0, 1, 1}},
             Case{{200, 1}, {518, 921}, {99, 0, 1, 1}},
             // A minimised window has no pixels; a picture with none fills the window.
             Case{{0, 0}, {518, 921}, {0, 0, 0, 0}},
             Case{{300, 200}, {0, 0}, {0, 0, 300, 200}},
             Case{{40000, 30000}, {30000, 40000}, {8750, 0, 22500, 30000}},
         })
    {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        const WindowRect rect = FitPictureInWindow(c.window, c.picture);
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
    }
}

// The screen keeps the window's size at opening; a resized window shows it between bars and maps input onto it.
TEST_F(DisplayConnectionTests, AResizedWindowKeepsTheScreenAndMapsInputOntoThePicture)
{
    struct Case
    {
        int windowW;
        int windowH;
        float windowX;
        float windowY;
        float screenX;
        float screenY;
    };
    for (const Case& c : {Case{128, 32, 32.0f, 0.0f, 0.0f, 0.0f}, Case{128, 32, 96.0f, 32.0f, 64.0f, 32.0f},
                          Case{128, 32, 16.0f, 16.0f, -16.0f, 16.0f}, Case{64, 96, 32.0f, 48.0f, 32.0f, 16.0f},
                          Case{32, 8, 16.0f, 4.0f, 32.0f, 16.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH << " at " << c.windowX << "," << c.windowY);
        SDL_SetWindowSize(Main().GetWindow(), c.windowW, c.windowH);
        EXPECT_EQ(Main().MeasureView().width, 64);
        EXPECT_EQ(Main().MeasureView().height, 32);
        float x = c.windowX;
        float y = c.windowY;
        Main().WindowToInterface(x, y, {64, 32});
        EXPECT_FLOAT_EQ(x, c.screenX);
        EXPECT_FLOAT_EQ(y, c.screenY);
    }
}
} // namespace
