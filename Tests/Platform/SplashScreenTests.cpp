/*
 * Draws the launch image and the activity indicator into an offscreen main window, then reads
 * single pixels back to check what is shown. The pixel helpers reach that window through the
 * DisplayManager singleton, so a test opens its MainDisplay before it calls them. The second test
 * opens no window: it runs tables of device, orientation and scale through the choice of picture
 * name and the autorotation rule.
 */
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/Displays/SplashScreen.h"

#include "Tests/Support/HandMadeImages.h"
#include "Tests/Support/OffscreenVideo.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// What the main window shows at a point, read in its own context.
Pixel ReadWindowPixel(int x, int y)
{
    DisplayConnection& main = DisplayManager::Instance()->GetMainDisplay();
    // GL calls act on whichever context is current, so the main window's is selected before any of
    // them.
    ContextScope scope(main.GetWindow(), main.GetSurface().context);
    Pixel pixel{};
    // Framebuffer 0 is the window's own; without this the read would come from whatever
    // framebuffer was left bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL counts y from the bottom. One RGBA pixel of unsigned bytes fills the four bytes of Pixel
    // exactly.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Paints the main window black, as anything drawn after the splash would.
void PaintWindowBlack()
{
    DisplayConnection& main = DisplayManager::Instance()->GetMainDisplay();
    ContextScope scope(main.GetWindow(), main.GetSurface().context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

TEST(SplashScreenTests, TheLaunchImageFillsTheWindowUprightAndTheIndicatorSitsAtItsCentre)
{
    HoldOffscreenVideo();
    MainDisplay display;
    // A phone of one pixel a point: the picture is "Default.png".
    ASSERT_EQ(display.Open("Splash test", true, {48, 64}), "");
    DisplayManager::Instance()->GetMainDisplay().RecreateSurface(true);
    TemporaryFolder folder;
    // Each row is two RGB pixels of three bytes; the red row is the picture's top.
    const HandMade::Bytes red{255, 0, 0, 255, 0, 0};
    const HandMade::Bytes blue{0, 0, 255, 0, 0, 255};
    const HandMade::Bytes png = HandMade::MakePNG(2, 2, 8, 2, {red, blue});
    folder.Write("Default.png", std::string(png.begin(), png.end()));

    ShowSplashScreen(folder.Path());
    // The picture's top row at the window's top, GL's last row.
    EXPECT_EQ(ReadWindowPixel(4, 60), (Pixel{255, 0, 0, 255}));
    // In a window 64 high, y = 4 lies in the lower, blue half. The two points are near opposite
    // corners, so a picture that was flipped or left small would miss one.
    EXPECT_EQ(ReadWindowPixel(44, 4), (Pixel{0, 0, 255, 255}));
    // The centre of 48 by 64 is where the red and blue halves meet, so its colour is recorded
    // rather than spelled out.
    const Pixel centre = ReadWindowPixel(24, 32);
    // Style -1 must draw no indicator, leaving the centre pixel as it was.
    ShowActivityIndicator(-1);
    EXPECT_EQ(ReadWindowPixel(24, 32), centre);
    ShowActivityIndicator(0);
    const Pixel indicator = ReadWindowPixel(24, 32);
    // Neither red nor blue has any green, so a high green value can only come from the indicator.
    EXPECT_GT(indicator[1], 200) << "the indicator is light over the picture";
    EXPECT_LT(ReadWindowPixel(24, 40)[1], 60) << "and small";
    // A hidden indicator may be shown again, and shows the splash with it.
    HideActivityIndicator();
    // Wiping the window keeps the next reads from passing on pixels left by the earlier draw.
    PaintWindowBlack();
    ShowActivityIndicator(0);
    EXPECT_EQ(ReadWindowPixel(24, 32), indicator);
    EXPECT_EQ(ReadWindowPixel(4, 60), (Pixel{255, 0, 0, 255}));

    // With no picture in the folder, the splash colour alone.
    HideSplashScreen();
    // Nothing was written to this subfolder. Equal pixels at the two far points then rule out the
    // red and blue picture.
    ShowSplashScreen(folder.Path("Elsewhere"));
    const Pixel plain = ReadWindowPixel(4, 60);
    EXPECT_EQ(plain, ReadWindowPixel(44, 4));
    EXPECT_LT(plain[0], 60);
    EXPECT_LT(plain[1], 60);
    HideSplashScreen();
    // Hiding a splash that is already hidden must be harmless.
    HideSplashScreen();
}

TEST(SplashScreenTests, TheLaunchImageFollowsTheDeviceAndItsOrientation)
{
    const SupportedOrientations all;
    // The flags run portrait, upside down, landscape right, landscape left.
    const SupportedOrientations landscapeOnly{false, false, true, true};
    const SupportedOrientations portraitOnly{true, false, false, false};
    const SupportedOrientations portraitAndLeft{true, false, false, true};
    const SupportedOrientations portraitAndRight{true, false, true, false};
    const SupportedOrientations upsideDownOnly{false, true, false, false};
    struct Case
    {
        bool isTablet;
        SupportedOrientations supported;
        // Matters only for a tablet that supports both kinds: with landscape alone supported, one
        // held in portrait still gets the landscape picture.
        ScreenOrientation orientation;
        // A scale of 2 adds "@2x" just before the extension.
        float scale;
        int pointHeight;
        const char* name;
    };
    for (const Case& c : {
             Case{false, all, ScreenOrientation::Portrait, 1.0f, 480, "Default.png"},
             Case{false, all, ScreenOrientation::LandscapeLeft, 2.0f, 480, "Default@2x.png"},
             Case{false, all, ScreenOrientation::Portrait, 2.0f, 568, "Default-568h@2x.png"},
             Case{false, all, ScreenOrientation::Portrait, 1.0f, 568, "Default-568h.png"},
             // Only that one height has its own picture.
             Case{false, all, ScreenOrientation::Portrait, 2.0f, 667, "Default@2x.png"},
             Case{true, all, ScreenOrientation::Portrait, 1.0f, 1024, "Default-Portrait.png"},
             Case{true, all, ScreenOrientation::LandscapeRight, 2.0f, 1024, "Default-Landscape@2x.png"},
             Case{true, all, ScreenOrientation::LandscapeLeft, 1.0f, 1024, "Default-Landscape.png"},
             Case{true, all, ScreenOrientation::PortraitUpsideDown, 1.0f, 1024, "Default-Portrait.png"},
             // Upside down is a portrait too.
             Case{true, upsideDownOnly, ScreenOrientation::LandscapeLeft, 1.0f, 1024, "Default-Portrait.png"},
             Case{true, landscapeOnly, ScreenOrientation::Portrait, 1.0f, 1024, "Default-Landscape.png"},
             Case{true, portraitOnly, ScreenOrientation::LandscapeLeft, 1.0f, 1024, "Default-Portrait.png"},
             // One landscape listed is enough for the landscape picture.
             Case{true, portraitAndLeft, ScreenOrientation::LandscapeRight, 1.0f, 1024, "Default-Landscape.png"},
             Case{true, portraitAndRight, ScreenOrientation::LandscapeLeft, 1.0f, 1024, "Default-Landscape.png"},
         })
        EXPECT_EQ(ChooseLaunchImageName(c.isTablet, c.supported, c.orientation, c.scale, c.pointHeight), c.name);
    // Autorotation takes two listed orientations, of any kind.
    for (const auto& [supported, autorotates] : {std::pair{all, true},
                                                 {landscapeOnly, true},
                                                 {SupportedOrientations{true, true, false, false}, true},
                                                 {portraitOnly, false},
                                                 {upsideDownOnly, false},
                                                 {SupportedOrientations{false, false, false, true}, false}})
        EXPECT_EQ(supported.IsAutorotating(), autorotates);
}
} // namespace
