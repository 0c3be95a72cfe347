/*
 * Draws a known two-colour picture on an offscreen main screen, sends screenshot requests through
 * the present step and decodes the PNG files that come out. A request is held in the application's
 * requests until a present or a direct capture takes it, and a writer then stores the file, so a
 * test waits for that writer before it reads anything. The request, the screenshot operations and
 * the screen manager are shared by the whole process, so the fixture sets them up and clears them
 * around each test. The supersampling tests need no screen and check the size and tile arithmetic
 * directly.
 */
#include "Player/ScreenshotCapture.h"

#include "Objects/Application/ApplicationRequests.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Platform/ScreenManager.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <GLES2/gl2.h>
#include <png.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
// Width and height stay 0 unless the whole decode succeeds, so tests go by them; rgb may already
// have its size when only the second read step fails.
struct DecodedPng
{
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;
};

// Decoded by the PNG library itself, rows from the top.
DecodedPng ReadPng(const std::string& path)
{
    DecodedPng decoded;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return decoded;
    // The format has to be set before the size is computed from it: 40 by 30 pixels at three bytes
    // each give 3600 bytes.
    image.format = PNG_FORMAT_RGB;
    decoded.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks for tightly packed rows, which the tests' byte offsets count on.
    if (png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr) != 0)
    {
        decoded.width = static_cast<int>(image.width);
        decoded.height = static_cast<int>(image.height);
    }
    return decoded;
}

// The main screen drawn green over its top half and red below, and a screen manager of its size; the documents
// folder is a temporary one.
class ScreenshotCaptureTests : public testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        m_PreviousHome = std::getenv("VELTO_HOME") != nullptr ? std::getenv("VELTO_HOME") : "";
        setenv("VELTO_HOME", m_Home.Path().c_str(), 1);
        HoldOffscreenVideo();
        ASSERT_EQ(m_Display.Open("Screenshot test", true, {40, 30}), "");
        CreateScreenManager();
        GetScreenManager()->SetNativeSize(40, 30);
        VeltoRenderingSurface& surface = DisplayManager::Instance()->GetMainDisplay().GetSurface();
        DisplayManager::Instance()->GetMainDisplay().RecreateSurface(true);
        surface.allowScreenshot = true;
        SetScreenshotOperations({IsScreenshotPending, CaptureScreenshotNow});
        BindMainTargetFramebuffer(surface);
        glViewport(0, 0, 40, 30);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Clears obey the scissor box, and GL counts rows from the bottom, so y from 15 to 29 is
        // the upper half. Without the box the green would cover the red as well.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 15, 40, 15);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }

    void TearDown() override
    {
        // The wait comes first, as a picture still being written needs the temporary folder, which
        // goes away with the fixture.
        WaitForScreenshotWriter();
        // Drops a request that no present took, such as the last one in the test of refused names,
        // so the next test starts with none pending.
        GetApplicationRequests().TakeScreenshotRequest();
        SetScreenshotOperations({});
        DestroyScreenManager();
        if (m_PreviousHome.empty())
            unsetenv("VELTO_HOME");
        else
            setenv("VELTO_HOME", m_PreviousHome.c_str(), 1);
    }

    // What the main screen's present does with a finished frame.
    static void Present()
    {
        VeltoRenderingSurface& surface = DisplayManager::Instance()->GetMainDisplay().GetSurface();
        FinishSurfaceForPresent(surface, surface);
        WaitForScreenshotWriter();
    }

    std::string Documents(const std::string& name) const { return m_Home.Path("Documents/" + name); }

    TemporaryFolder m_Home;
    std::string m_PreviousHome;
    MainDisplay m_Display;
};

TEST_F(ScreenshotCaptureTests, APlainScreenshotIsTheFrameUpright)
{
    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("shots/plain.png", 1));
    EXPECT_TRUE(IsScreenshotPending());
    Present();
    EXPECT_FALSE(IsScreenshotPending());
    const DecodedPng png = ReadPng(Documents("shots/plain.png"));
    ASSERT_EQ(png.width, 40);
    ASSERT_EQ(png.height, 30);
    // Green at the top, red at the bottom.
    EXPECT_THAT(std::vector<int>(png.rgb.begin(), png.rgb.begin() + 3), testing::ElementsAre(0, 255, 0));
    // The last three bytes are the bottom right pixel. GL reads rows from the bottom, so a picture
    // stored without turning it over would swap the two colours.
    EXPECT_THAT(std::vector<int>(png.rgb.end() - 3, png.rgb.end()), testing::ElementsAre(255, 0, 0));
}

TEST_F(ScreenshotCaptureTests, AnEnlargedScreenshotIsTheFactorTimesLargerUpToSixteen)
{
    // The factor 20 is held at 16, which makes the picture 640 by 480.
    for (const auto& [factor, expected] : {std::pair{2, 2}, {3, 3}, {20, 16}})
    {
        ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("large.png", factor));
        Present();
        const DecodedPng png = ReadPng(Documents("large.png"));
        EXPECT_EQ(png.width, 40 * expected) << factor;
        EXPECT_EQ(png.height, 30 * expected) << factor;
        // Byte offset of the bottom left pixel: at factor 2 the picture is 80 by 60, so 59 * 80 *
        // 3 = 14160.
        const std::size_t lastRow = static_cast<std::size_t>(png.height - 1) * static_cast<std::size_t>(png.width) * 3;
        EXPECT_EQ(png.rgb[1], 255);
        EXPECT_EQ(png.rgb[lastRow], 255);
    }
}

TEST_F(ScreenshotCaptureTests, OnlyTheLastRequestBeforeAPresentIsWritten)
{
    GetApplicationRequests().RequestScreenshot("first.png", 0);
    GetApplicationRequests().RequestScreenshot("second.png", 0);
    Present();
    EXPECT_FALSE(std::filesystem::exists(Documents("first.png")));
    EXPECT_EQ(ReadPng(Documents("second.png")).width, 40);
}

// A capture while the last picture is still being written waits for it: both files are written whole.
TEST_F(ScreenshotCaptureTests, ACaptureWhileThePreviousIsWrittenWaitsForIt)
{
    for (const char* name : {"one.png", "two.png", "three.png"})
    {
        ASSERT_TRUE(GetApplicationRequests().RequestScreenshot(name, 2));
        // Captures directly, without the wait in Present, so the next round can begin while this
        // file is still being written.
        CaptureScreenshotNow();
    }
    WaitForScreenshotWriter();
    for (const char* name : {"one.png", "two.png", "three.png"})
        EXPECT_EQ(ReadPng(Documents(name)).width, 80) << name;
}

TEST_F(ScreenshotCaptureTests, ANameThatLeavesTheDocumentsFolderIsRefused)
{
    LogCapture log;
    for (const char* name : {"../outside.png", "shots/../../outside.png", "/tmp/outside.png", "..", ""})
    {
        EXPECT_FALSE(GetApplicationRequests().RequestScreenshot(name, 0)) << name;
        EXPECT_FALSE(IsScreenshotPending());
    }
    EXPECT_EQ(log.Errors().size(), 5u);
    // A name that only looks like one stays inside.
    EXPECT_TRUE(GetApplicationRequests().RequestScreenshot("..shot.png", 0));
}

TEST_F(ScreenshotCaptureTests, AFrameThatCannotBeCapturedIsReported)
{
    LogCapture log;
    GetScreenManager()->SetSize(0, 0);
    GetApplicationRequests().RequestScreenshot("none.png", 0);
    // The failed capture still uses up the request, so it is not tried again at the next present.
    Present();
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Failed to capture screen shot"));
    EXPECT_FALSE(IsScreenshotPending());
}

TEST(SupersampledScreenshotTests, TheEnlargedSizeMustFit)
{
    int width = 0;
    int height = 0;
    EXPECT_TRUE(GetSupersampledSize(540, 960, 16, width, height));
    EXPECT_EQ(width, 8640);
    EXPECT_EQ(height, 15360);
    // Each side is checked on its own: 1073741823 * 3 is beyond INT_MAX here, and 143165576 * 16
    // in the next line.
    EXPECT_FALSE(GetSupersampledSize(INT_MAX / 2, 10, 3, width, height));
    EXPECT_FALSE(GetSupersampledSize(10, INT_MAX / 15, 16, width, height));
    EXPECT_FALSE(GetSupersampledSize(0, 10, 2, width, height));
}

TEST(SupersampledScreenshotTests, EachTileFillsItsOwnPixelOfEveryBlock)
{
    ScreenshotImage large{4, 4, std::vector<std::uint8_t>(4 * 4 * 4)};
    for (int row = 0; row < 2; ++row)
    {
        for (int column = 0; column < 2; ++column)
        {
            // Tiles are numbered 1 to 4 along the rows, and every byte of a tile holds its number,
            // so one byte of a pixel tells which tile it came from.
            const auto tileNumber = static_cast<std::uint8_t>(1 + column + 2 * row);
            ScreenshotImage tile{2, 2, std::vector<std::uint8_t>(2 * 2 * 4, tileNumber)};
            PlaceSupersampledTile(tile, 2, column, row, large);
        }
    }
    // Pixel (0, 0) of the first tile at (0, 0), of the second (column 1) at (1, 0), of the third (row 1) at (0, 1).
    const auto at = [&](int x, int y) { return large.rgba[(static_cast<std::size_t>(y) * 4 + x) * 4]; };
    EXPECT_EQ(at(0, 0), 1);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(0, 1), 3);
    // Pixel (1, 1) of the tile at column 1, row 1 lands at 1 * 2 + 1 = 3 both ways.
    EXPECT_EQ(at(3, 3), 4);
}
} // namespace

namespace
{
// A documents folder that cannot be made (a file stands in its place) loses the picture, and the log says so.
TEST_F(ScreenshotCaptureTests, APictureThatCannotBeStoredIsReported)
{
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // capture needs a folder there.
    std::ofstream(m_Home.Path("Documents")) << "a file\n";
    LogCapture log;
    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("lost.png", 0));
    Present();
    EXPECT_THAT(log.Errors(), testing::Contains("Failed to store screen shot"));
    EXPECT_FALSE(IsScreenshotPending());
}
} // namespace
