#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/Displays/SurfaceBlitter.h"

#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// What the device is given for one of a surface's buffers; released records are kept to be looked at.
struct WrappedBuffer
{
    GLuint texture = 0;
    GLuint renderbuffer = 0;
    int width = 0;
    int height = 0;
    bool isDeep = false;
};
std::vector<WrappedBuffer*> s_Destroyed;

void* Wrap(void* previous, GLuint texture, GLuint renderbuffer, int width, int height, bool isDeep)
{
    auto* record = previous != nullptr ? static_cast<WrappedBuffer*>(previous) : new WrappedBuffer;
    *record = {texture, renderbuffer, width, height, isDeep};
    return record;
}

void Destroy(void* record)
{
    s_Destroyed.push_back(static_cast<WrappedBuffer*>(record));
}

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

    static GLint RenderbufferParameter(GLuint renderbuffer, GLenum parameter)
    {
        GLint value = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, parameter, &value);
        return value;
    }
    static GLint RenderbufferFormat(GLuint renderbuffer)
    {
        return RenderbufferParameter(renderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT);
    }

    // The name of what is attached at `attachment` of the bound framebuffer, 0 for nothing.
    static GLuint AttachedName(GLenum attachment)
    {
        GLint name = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return static_cast<GLuint>(name);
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
    // A rendering size that differs in one direction only needs its own target too, and going back to the screen's
    // size from a target that differed in one direction only drops it again.
    for (const Case& c : {Case{0, -1, -1, false, false}, Case{1, 64, 32, false, false}, Case{0, 32, 16, true, false},
                          Case{0, 64, 16, true, false}, Case{0, -1, -1, false, false}, Case{0, 32, 16, true, false},
                          Case{0, 32, 32, true, false}, Case{0, -1, -1, false, false}, Case{4, -1, -1, false, true},
                          Case{2, 32, 16, true, true}, Case{4, 32, 16, true, true}})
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
        EXPECT_EQ(GetCurrentTargetFramebuffer(), expected) << "the device renders into the main target";
        glBindFramebuffer(GL_FRAMEBUFFER, expected);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // The depth buffer, of the rendering size and sample count, is the main target's depth and stencil.
        EXPECT_EQ(AttachedName(GL_DEPTH_ATTACHMENT), surface.depthRB);
        EXPECT_EQ(AttachedName(GL_STENCIL_ATTACHMENT),
                  GetGLESCapabilities().isPackedDepthStencilSupported ? surface.depthRB : 0u);
        EXPECT_EQ(RenderbufferParameter(surface.depthRB, GL_RENDERBUFFER_WIDTH), static_cast<GLint>(surface.targetW));
        EXPECT_EQ(RenderbufferParameter(surface.depthRB, GL_RENDERBUFFER_HEIGHT), static_cast<GLint>(surface.targetH));
        if (c.hasMultisample)
        {
            EXPECT_EQ(RenderbufferParameter(surface.depthRB, GL_RENDERBUFFER_SAMPLES_EXT),
                      RenderbufferParameter(surface.msaaColorRB, GL_RENDERBUFFER_SAMPLES_EXT));
            EXPECT_EQ(RenderbufferParameter(surface.msaaColorRB, GL_RENDERBUFFER_HEIGHT),
                      static_cast<GLint>(surface.targetH));
        }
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

    // Only the colour: the multisampled buffer the frame is drawn into takes the new format too, and the device is
    // given it although the depth buffer stays.
    SetDeviceSurfaceOperations({Wrap, Wrap, Destroy});
    RegisterDeviceSurfaces(Surface());
    auto& color = *static_cast<WrappedBuffer*>(Surface().veltoColorBuffer);
    color.renderbuffer = 0;
    const GLuint depth = Surface().depthRB;
    Main().RecreateSurface(false, true, 2, 32, 16);
    EXPECT_EQ(Surface().depthRB, depth);
    EXPECT_EQ(RenderbufferFormat(Surface().msaaColorRB), static_cast<GLint>(ChooseColorFormat(false)));
    EXPECT_EQ(color.renderbuffer, Surface().msaaColorRB);
    glBindFramebuffer(GL_FRAMEBUFFER, GetMainTargetFramebuffer(Surface()));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    ReleaseDeviceSurfaces(Surface());
    for (WrappedBuffer* record : s_Destroyed)
        delete record;
    s_Destroyed.clear();
    SetDeviceSurfaceOperations({});
}

// A pending rendering size is applied at present with the surface's own formats and sample count.
TEST_F(DisplayConnectionTests, APresentAppliesTheRequestedSizeKeepingTheSamples)
{
    Main().RecreateSurface(true, true, 2, -1, -1);
    Main().RequestRenderingResolution(32, 16);
    Main().Present(Main());
    EXPECT_FALSE(Main().NeedsRecreateSurface());
    EXPECT_EQ(Surface().targetW, 32u);
    EXPECT_EQ(Surface().targetH, 16u);
    EXPECT_EQ(Surface().msaaSamples, 2);
    EXPECT_TRUE(Surface().use24bitDepth);
    EXPECT_EQ(Main().GetRequestedRenderingSize().height, 16);
}

// The surface and the device's records of it go with the connection.
TEST_F(DisplayConnectionTests, AScreenThatGoesReleasesItsBuffers)
{
    SetDeviceSurfaceOperations({Wrap, Wrap, Destroy});
    DisplayManager::Instance()->ScreenDidConnect({2, {16, 16}});
    DisplayConnection& second = *DisplayManager::Instance()->GetDisplay(2);
    EnsureDisplayReady(second);
    // With a smaller target of its own, the depth buffer is not the screen buffer's.
    second.RequestRenderingResolution(8, 8);
    second.Present(Main());
    const VeltoRenderingSurface built = second.GetSurface();
    ASSERT_NE(built.targetFB, 0u);
    ASSERT_NE(built.depthRB, 0u);
    void* color = nullptr;
    void* depth = nullptr;
    GetDisplayRenderingBuffers(2, &color, &depth);
    EXPECT_EQ(color, built.veltoColorBuffer);
    EXPECT_EQ(depth, built.veltoDepthBuffer);
    EXPECT_NE(color, depth);
    s_Destroyed.clear();
    DisplayManager::Instance()->ScreenDidDisconnect(2);
    EXPECT_THAT(s_Destroyed, testing::UnorderedElementsAre(built.veltoColorBuffer, built.veltoDepthBuffer));
    // The screens share their buffers' names: the main one sees that it is gone.
    EXPECT_FALSE(glIsRenderbuffer(built.depthRB));
    for (WrappedBuffer* record : s_Destroyed)
        delete record;
    s_Destroyed.clear();
    SetDeviceSurfaceOperations({});
}

TEST_F(DisplayConnectionTests, WithoutMultisamplingNothingMultisampledIsMade)
{
    QueryGLESCapabilities(false);
    Main().RecreateSurface(false, true, 4, -1, -1);
    EXPECT_EQ(Surface().msaaSamples, 0);
    EXPECT_EQ(Surface().msaaFB, 0u);
    // A sample count the context cannot have is no change either.
    const GLuint depth = Surface().depthRB;
    Main().RecreateSurface(false, true, 4, -1, -1);
    EXPECT_EQ(Surface().depthRB, depth);
    // 16-bit colour, 24-bit depth with stencil in one buffer where the context has that.
    EXPECT_EQ(Surface().colorFormat, 0x8D62u);
    EXPECT_EQ(Surface().depthFormat, 0x88F0u);
    EXPECT_EQ(ChooseDepthFormat(true, false), 0x81A6u);
    EXPECT_EQ(ChooseDepthFormat(false, true), 0x81A5u);
    QueryGLESCapabilities();
}

// Red and blue halves under a green top row, stretched from a smaller frame onto the 64 x 32 screen buffer: smooth
// where they meet, every edge its own colour alone, at either colour depth.
TEST_F(DisplayConnectionTests, PresentResolvesAndStretchesTheFrameOntoTheScreenBuffer)
{
    constexpr Pixel kGreen{0, 255, 0, 255};
    struct Case
    {
        int samples;
        bool use32bitColor;
        int renderW;
        int renderH;
    };
    for (const Case& c : {Case{0, true, 16, 8}, Case{4, true, 16, 8}, Case{0, false, 16, 8}, Case{4, true, 8, 16}})
    {
        SCOPED_TRACE(testing::Message() << c.samples << " samples, 32-bit colour " << c.use32bitColor << " at "
                                        << c.renderW << "x" << c.renderH);
        Main().RecreateSurface(c.use32bitColor, false, c.samples, c.renderW, c.renderH);
        BindMainTargetFramebuffer(Surface());
        DrawHalves(c.renderW, c.renderH);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, c.renderH - 1, c.renderW, 1);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        FinishSurfaceForPresent(Surface(), Surface());
        EXPECT_EQ(GetCurrentTargetFramebuffer(), Surface().systemFB) << "the stretch draws into the screen buffer";
        EXPECT_EQ(ReadPixel(Surface().systemFB, 2, 16), kRed);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 61, 16), kBlue);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 0, 16), kRed);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 63, 16), kBlue);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 2, 0), kRed);
        EXPECT_EQ(ReadPixel(Surface().systemFB, 2, 31), kGreen);
        const Pixel seam = ReadPixel(Surface().systemFB, 32, 16);
        EXPECT_GT(seam[0], 40);
        EXPECT_GT(seam[2], 40);
    }

    // A frame larger than the screen is reduced smoothly too: columns of black and white become grey.
    Main().RecreateSurface(true, false, 0, 128, 64);
    BindMainTargetFramebuffer(Surface());
    glViewport(0, 0, 128, 64);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (int x = 0; x < 128; x += 2)
    {
        glScissor(x, 0, 1, 64);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    FinishSurfaceForPresent(Surface(), Surface());
    const Pixel grey = ReadPixel(Surface().systemFB, 20, 16);
    EXPECT_NEAR(grey[0], 128, 10);
}

// The device is given the buffer that the frame is drawn into (the multisampled one, else the smaller target, else
// the screen buffer's own) and the depth buffer, at the rendering size and depths; releasing destroys both records.
TEST_F(DisplayConnectionTests, TheDeviceIsGivenTheMainTargetsBuffers)
{
    SetDeviceSurfaceOperations({Wrap, Wrap, Destroy});
    for (const auto& [samples, renderW, renderH, use24bitDepth] :
         {std::tuple{4, 32, 16, true}, std::tuple{0, 16, 32, false}, std::tuple{0, -1, -1, true}})
    {
        SCOPED_TRACE(testing::Message() << samples << " samples at " << renderW << "x" << renderH);
        Main().RecreateSurface(false, use24bitDepth, samples, renderW, renderH);
        VeltoRenderingSurface& surface = Surface();
        RegisterDeviceSurfaces(surface);
        ASSERT_NE(surface.veltoColorBuffer, nullptr);
        ASSERT_NE(surface.veltoDepthBuffer, nullptr);
        const WrappedBuffer color = *static_cast<WrappedBuffer*>(surface.veltoColorBuffer);
        const WrappedBuffer depth = *static_cast<WrappedBuffer*>(surface.veltoDepthBuffer);
        const GLuint texture = surface.msaaFB != 0     ? 0
                               : surface.targetFB != 0 ? surface.targetColorRT
                                                       : surface.systemColorTexture;
        EXPECT_EQ(color.texture, texture);
        EXPECT_EQ(color.renderbuffer, surface.msaaFB != 0 ? surface.msaaColorRB : 0u);
        EXPECT_EQ(color.width, static_cast<int>(surface.targetW));
        EXPECT_EQ(color.height, static_cast<int>(surface.targetH));
        EXPECT_FALSE(color.isDeep);
        EXPECT_EQ(depth.texture, 0u);
        EXPECT_EQ(depth.renderbuffer, surface.depthRB);
        EXPECT_EQ(depth.height, static_cast<int>(surface.targetH));
        EXPECT_EQ(depth.isDeep, use24bitDepth);

        const void* colorRecord = surface.veltoColorBuffer;
        const void* depthRecord = surface.veltoDepthBuffer;
        s_Destroyed.clear();
        ReleaseDeviceSurfaces(surface);
        EXPECT_THAT(s_Destroyed, testing::UnorderedElementsAre(colorRecord, depthRecord));
        EXPECT_EQ(surface.veltoColorBuffer, nullptr);
        EXPECT_EQ(surface.veltoDepthBuffer, nullptr);
        for (WrappedBuffer* record : s_Destroyed)
            delete record;
        s_Destroyed.clear();
    }
    SetDeviceSurfaceOperations({});
}

// Each buffer goes with the operation that releases it; the depth buffer stays while a smaller or multisampled target
// is the main one, and goes with the screen buffer when that is the main one.
TEST_F(DisplayConnectionTests, TheDestroyOperationsReleaseTheirBuffers)
{
    Main().RecreateSurface(true, true, 4, 32, 16);
    VeltoRenderingSurface& surface = Surface();
    const VeltoRenderingSurface built = surface;
    DestroyScreenSurface(surface);
    EXPECT_FALSE(glIsFramebuffer(built.systemFB));
    EXPECT_FALSE(glIsTexture(built.systemColorTexture));
    EXPECT_EQ(surface.systemFB, 0u);
    EXPECT_TRUE(glIsRenderbuffer(built.depthRB));
    EXPECT_EQ(surface.depthRB, built.depthRB);
    DestroyTargetSurface(surface);
    EXPECT_FALSE(glIsTexture(built.targetColorRT));
    EXPECT_FALSE(glIsFramebuffer(built.targetFB));
    EXPECT_FALSE(glIsRenderbuffer(built.msaaColorRB));
    EXPECT_FALSE(glIsFramebuffer(built.msaaFB));
    DestroyDepthBuffer(surface);
    EXPECT_FALSE(glIsRenderbuffer(built.depthRB));

    // Without multisampling in the context no multisampled buffer is made, whatever the sample count asks.
    QueryGLESCapabilities(false);
    surface.msaaSamples = 4;
    BuildTargetSurface(surface);
    EXPECT_EQ(surface.msaaFB, 0u);
    QueryGLESCapabilities();

    Main().RecreateSurface(true, true, 0, -1, -1);
    const GLuint depth = surface.depthRB;
    ASSERT_TRUE(glIsRenderbuffer(depth));
    DestroyScreenSurface(surface);
    EXPECT_FALSE(glIsRenderbuffer(depth));
    EXPECT_EQ(surface.depthRB, 0u);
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
    glBindFramebuffer(GL_FRAMEBUFFER, Surface().systemFB);
    EXPECT_EQ(ResolveMainSurfaceInto(framebuffer, texture, 0, 0, 0), 1);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), Surface().systemFB) << "the binding is left as found";
    EXPECT_EQ(ReadPixel(framebuffer, 1, 1), kRed);
    EXPECT_EQ(ReadPixel(framebuffer, 62, 30), kBlue);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);

    // Into a colour renderbuffer in place of a texture.
    GLuint renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, ChooseColorFormat(true), 64, 32);
    EXPECT_EQ(ResolveMainSurfaceInto(framebuffer, 0, renderbuffer, 0, 0), 1);
    EXPECT_EQ(ReadPixel(framebuffer, 62, 30), kBlue);
    glDeleteRenderbuffers(1, &renderbuffer);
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
