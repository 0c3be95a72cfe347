// Supersampled screenshots render the cameras once for each sub-pixel offset, on the real device, and leave every
// camera as they found it.
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/Application/ApplicationRequests.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Platform/PngFile.h"
#include "Platform/ScreenManager.h"
#include "Player/ScreenshotCapture.h"
#include "Tests/Graphics/Cameras/CameraTest.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <png.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
// Takes screenshots through real cameras at factors of 1, 2 and 4, then checks the decoded PNG,
// the projections that scripts see in OnPreRender, and the texture settings during and after the
// capture. The fixture points VELTO_HOME at a temporary folder before the graphics start, and
// makes the window as large as the native screen. Each test requests a shot, captures it, and
// waits for the writer before it looks at any result. Probes on the cameras' game objects record
// what holds while a tile is being rendered.
class SupersampledCameraTests : public GraphicsTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterGraphicsClasses();
        // The probe is added to cameras by its class ID, so it has to be registered beside the
        // graphics classes.
        RegisterObjectClass<CameraTests::MessageProbe>({.initialize = CameraTests::MessageProbe::InitializeClass});
    }

    void SetUp() override
    {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below. A missing variable is kept as an empty string.
        m_PreviousHome = std::getenv("VELTO_HOME") != nullptr ? std::getenv("VELTO_HOME") : "";
        setenv("VELTO_HOME", m_Home.Path().c_str(), 1);
        GraphicsTest::SetUp();
        CreateScreenManager();
        // Screen and window share one size, so a normalized viewport maps straight onto the frame:
        // half of the width is kWidth / 2 pixels.
        GetScreenManager()->SetNativeSize(kWidth, kHeight);
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }

    void TearDown() override
    {
        // The writer must be done before the environment changes back and before m_Home, destroyed
        // after TearDown, goes away with the folder it writes into.
        WaitForScreenshotWriter();
        DestroyScreenManager();
        GraphicsTest::TearDown();
        // Empty stands for a variable that was not set, so it is removed and not set to an empty
        // text.
        if (m_PreviousHome.empty())
            unsetenv("VELTO_HOME");
        else
            setenv("VELTO_HOME", m_PreviousHome.c_str(), 1);
    }

    // A camera that clears its part of the window to one colour.
    static Camera& MakeCamera(const char* name, const ColorRGBAf& color, const Rectf& viewport)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        auto& camera = *static_cast<Camera*>(AddComponent(gameObject, ClassID::Camera));
        // The tests add nothing to draw, so the clear colour alone decides the pixels and they can
        // be compared exactly.
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(color);
        camera.SetNormalizedViewportRect(viewport);
        return camera;
    }

    // RGB rows from the top, decoded by the PNG library.
    std::vector<png_byte> ReadShot(const char* name, int& width, int& height) const
    {
        // The simplified PNG interface needs a zeroed structure with its version filled in before
        // the first call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        std::vector<png_byte> rgb;
        // On failure the result is empty and width and height keep the caller's values, so a
        // caller that starts them at 0 sees the failure in the size.
        if (png_image_begin_read_from_file(&image, m_Home.Path(std::string("Documents/") + name).c_str()) == 0)
            return rgb;
        // The format is chosen after the header is read, which fills in the file's own, and before
        // the size is computed from it. At 3 bytes a pixel, a 128 x 128 image takes 49152 bytes.
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without padding, which the callers' index arithmetic
        // relies on.
        if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
            return {};
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        return rgb;
    }

    static CameraTests::MessageProbe& AddProbe(Camera& camera)
    {
        return *static_cast<CameraTests::MessageProbe*>(
            AddComponent(*camera.GetGameObject(), CameraTests::MessageProbe::kClassID));
    }

    static CameraTests::MessageProbe& ProbeOf(Camera& camera)
    {
        return *static_cast<CameraTests::MessageProbe*>(
            camera.GetGameObject()->QueryComponent(CameraTests::MessageProbe::kClassID));
    }

    TemporaryFolder m_Home;
    std::string m_PreviousHome;
};

// A factor of 2 makes four tiles. The two viewports meet in the middle and cover the whole window,
// so any red left in the image would show a place the cameras did not draw again for the shot.
TEST_F(SupersampledCameraTests, TheCamerasDrawEveryTileAndKeepTheirOwnProjections)
{
    // The frame as drawn is red; the cameras clear the left half blue and the right half green.
    Device().Clear(kClearAll, {1, 0, 0, 1}, 1.0f, 0);
    Camera& given = MakeCamera("Given", {0, 0, 1, 1}, {0.0f, 0.0f, 0.5f, 1.0f});
    Camera& computed = MakeCamera("Computed", {0, 1, 0, 1}, {0.5f, 0.0f, 0.5f, 1.0f});
    computed.SetOrthographic(true);
    Matrix4x4f explicitProjection = Matrix4x4f::kIdentity;
    // One element away from identity is enough to tell this matrix from an identity or a computed
    // projection.
    explicitProjection.Get(0, 0) = 0.5f;
    given.SetProjectionMatrix(explicitProjection);
    // Copied after the switch to orthographic, so it is the matrix the camera should compute again
    // once the shot is done.
    const Matrix4x4f computedProjection = computed.GetProjectionMatrix();

    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("large.png", 2));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    int width = 0;
    int height = 0;
    const std::vector<png_byte> rgb = ReadShot("large.png", width, height);
    // These checks stop the test before the pixel lookups when the file could not be read, since
    // the vector would then be empty.
    ASSERT_EQ(width, kWidth * 2);
    ASSERT_EQ(height, kHeight * 2);
    const auto pixel = [&](int x, int y) {
        // Three bytes a pixel, row after row: in an image 128 wide, pixel (63, 64) starts at (64 *
        // 128 + 63) * 3 = 24765.
        const png_byte* at = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return std::vector<int>{at[0], at[1], at[2]};
    };
    // The rows and columns cover both edges and both sides of the seam. In an image of 128 x 128
    // these are columns 0, 63, 64 and 127 and rows 0, 64 and 127, so each colour is read at even
    // and odd positions both ways, where different tiles supply the pixels.
    for (const int y : {0, height / 2, height - 1})
    {
        EXPECT_THAT(pixel(0, y), testing::ElementsAre(0, 0, 255)) << y;
        EXPECT_THAT(pixel(width / 2 - 1, y), testing::ElementsAre(0, 0, 255)) << y;
        EXPECT_THAT(pixel(width / 2, y), testing::ElementsAre(0, 255, 0)) << y;
        EXPECT_THAT(pixel(width - 1, y), testing::ElementsAre(0, 255, 0)) << y;
    }

    // A script's projection is the one the camera keeps; a computed one goes on following the settings.
    EXPECT_FALSE(given.IsProjectionImplicit());
    EXPECT_EQ(given.GetProjectionMatrix(), explicitProjection);
    EXPECT_TRUE(computed.IsProjectionImplicit());
    EXPECT_EQ(computed.GetProjectionMatrix(), computedProjection);
    EXPECT_EQ(computed.GetNormalizedViewportRect(), (Rectf{0.5f, 0.0f, 0.5f, 1.0f}));
    // An explicit matrix left behind by the shot would not react to this setting, even if its
    // values equalled the computed ones.
    computed.SetOrthographicSize(10.0f);
    EXPECT_NE(computed.GetProjectionMatrix(), computedProjection);
}
// Each tile moves every camera's picture by its share of a pixel of that camera, across by the tile's column and down
// by its row: a perspective camera through its projection's offsets, an orthographic one through its translation.
TEST_F(SupersampledCameraTests, EachTileShiftsEveryCameraByItsShareOfAPixel)
{
    // Both cameras are 64 pixels wide and 32 high.
    Camera& perspective = MakeCamera("Perspective", {0, 0, 1, 1}, {0.0f, 0.0f, 1.0f, 0.5f});
    Camera& orthographic = MakeCamera("Orthographic", {0, 1, 0, 1}, {0.0f, 0.5f, 1.0f, 0.5f});
    // Set before the base matrix is taken, or the differences would compare two kinds of
    // projection.
    orthographic.SetOrthographic(true);
    using Shift = std::pair<float, float>;
    std::vector<Shift> perspectiveShifts;
    std::vector<Shift> orthographicShifts;
    // Copies from before any shot; the shifts below are differences from them.
    const Matrix4x4f perspectiveBase = perspective.GetProjectionMatrix();
    const Matrix4x4f orthographicBase = orthographic.GetProjectionMatrix();
    // A std::function and not a plain lambda, because the body names itself. It is captured by
    // reference, so it has to live until the last shot is taken.
    std::function<void()> followPerspective = [&] {
        const Matrix4x4f& projection = perspective.GetProjectionMatrix();
        // Column 2 is multiplied by the view depth and then divided by its negative, so a lower
        // value here moves the picture towards higher x or y.
        perspectiveShifts.emplace_back(projection.Get(0, 2) - perspectiveBase.Get(0, 2),
                                       projection.Get(1, 2) - perspectiveBase.Get(1, 2));
        // The reaction puts itself back on each call, so the table holds it for the next tile
        // whatever the call did to the entry.
        ProbeOf(perspective).reactions["OnPreRender"] = followPerspective;
    };
    std::function<void()> followOrthographic = [&] {
        const Matrix4x4f& projection = orthographic.GetProjectionMatrix();
        // Column 3 is added directly, with no change of sign from the division. Subtracting the
        // other way round gives both cameras the same sign, so one list of expected shifts serves
        // both.
        orthographicShifts.emplace_back(orthographicBase.Get(0, 3) - projection.Get(0, 3),
                                        orthographicBase.Get(1, 3) - projection.Get(1, 3));
        ProbeOf(orthographic).reactions["OnPreRender"] = followOrthographic;
    };
    AddProbe(perspective).reactions["OnPreRender"] = followPerspective;
    AddProbe(orthographic).reactions["OnPreRender"] = followOrthographic;

    // A factor of 1 takes the frame as it is drawn.
    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("plain.png", 1));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    // No OnPreRender arrived, so this camera was not rendered again for the shot, and the next one
    // starts from an empty list.
    EXPECT_TRUE(perspectiveShifts.empty());

    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("shifted.png", 2));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    // Tiles row by row: half a pixel back, then none, across and down.
    const std::vector<Shift> expected = {
        {-1.0f / 64, -1.0f / 32}, {0.0f, -1.0f / 32}, {-1.0f / 64, 0.0f}, {0.0f, 0.0f}};
    // Clip space is 2 units across, so a pixel is 2/64 wide and 2/32 high here; the expected 1/64
    // and 1/32 are half a pixel each.
    for (const auto& [camera, shifts] :
         {std::pair{"perspective", &perspectiveShifts}, {"orthographic", &orthographicShifts}})
    {
        // One entry for each of the 2 x 2 tiles. The check also guards the indexing below.
        ASSERT_EQ(shifts->size(), expected.size()) << camera;
        for (std::size_t tile = 0; tile < expected.size(); ++tile)
        {
            EXPECT_FLOAT_EQ((*shifts)[tile].first, expected[tile].first) << camera << " tile " << tile;
            EXPECT_FLOAT_EQ((*shifts)[tile].second, expected[tile].second) << camera << " tile " << tile;
        }
    }
}

// While the tiles render, mip-mapped textures sample sharper by the factor and every texture filters at full
// anisotropy; afterwards all is as it was.
TEST_F(SupersampledCameraTests, TexturesSampleSharperWhileTheTilesRenderAndAsBeforeAfter)
{
    Camera& camera = MakeCamera("Shot", {0, 0, 1, 1}, {0.0f, 0.0f, 1.0f, 1.0f});
    auto& probe = *static_cast<CameraTests::MessageProbe*>(
        AddComponent(*camera.GetGameObject(), CameraTests::MessageProbe::kClassID));
    Texture2D& mipped = *CreateObject<Texture2D>();
    ASSERT_TRUE(mipped.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask));
    Texture2D& plain = *CreateObject<Texture2D>();
    ASSERT_TRUE(plain.InitTexture(8, 8, kTexFormatRGBA32, 0));
    // Both textures start from the same bias, so a difference during the shot comes from the
    // mipmaps alone.
    mipped.GetSettings().m_MipBias = 0.25f;
    plain.GetSettings().m_MipBias = 0.25f;
    int minimum = 0;
    int maximum = 0;
    GetAnisoLimits(minimum, maximum);
    // Two different values, neither of them 16, show whether both limits are put back and in the
    // right order.
    SetAnisoLimits(2, 9);

    float mippedBias = 0.0f;
    float plainBias = 0.0f;
    int minimumDuring = 0;
    int maximumDuring = 0;
    probe.reactions["OnPreRender"] = [&] {
        mippedBias = mipped.GetSettings().m_MipBias;
        plainBias = plain.GetSettings().m_MipBias;
        GetAnisoLimits(minimumDuring, maximumDuring);
        // A script that moves the camera meanwhile finds it where it was afterwards.
        camera.SetNormalizedViewportRect({0.0f, 0.0f, 0.5f, 0.5f});
    };
    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("sharp.png", 4));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    // The expected bias is -2.75: the 2 is the base-2 logarithm of the factor 4.
    EXPECT_FLOAT_EQ(mippedBias, 0.25f - 1.0f - 2.0f) << "one level, and two more for four times the pixels";
    EXPECT_FLOAT_EQ(plainBias, 0.25f);
    EXPECT_EQ(minimumDuring, 16);
    EXPECT_EQ(maximumDuring, 16);
    EXPECT_FLOAT_EQ(mipped.GetSettings().m_MipBias, 0.25f);
    // The reaction set a quarter-size viewport during the shot, so a full one here must have been
    // restored.
    EXPECT_EQ(camera.GetNormalizedViewportRect(), (Rectf{0.0f, 0.0f, 1.0f, 1.0f}));
    int minimumAfter = 0;
    int maximumAfter = 0;
    GetAnisoLimits(minimumAfter, maximumAfter);
    EXPECT_EQ(minimumAfter, 2);
    EXPECT_EQ(maximumAfter, 9);
    // The limits are not tied to a texture or a fixture, so the values found at the start are put
    // back for later tests.
    SetAnisoLimits(minimum, maximum);
}
} // namespace
