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
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <png.h>

#include <cstdlib>
#include <vector>

namespace
{
class SupersampledCameraTests : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    void SetUp() override
    {
        m_PreviousHome = std::getenv("VELTO_HOME") != nullptr ? std::getenv("VELTO_HOME") : "";
        setenv("VELTO_HOME", m_Home.Path().c_str(), 1);
        GraphicsTest::SetUp();
        CreateScreenManager();
        GetScreenManager()->SetNativeSize(kWidth, kHeight);
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kWidth), static_cast<float>(kHeight)});
    }

    void TearDown() override
    {
        WaitForScreenshotWriter();
        DestroyScreenManager();
        GraphicsTest::TearDown();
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
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(color);
        camera.SetNormalizedViewportRect(viewport);
        return camera;
    }

    // RGB rows from the top, decoded by the PNG library.
    std::vector<png_byte> ReadShot(const char* name, int& width, int& height) const
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        std::vector<png_byte> rgb;
        if (png_image_begin_read_from_file(&image, m_Home.Path(std::string("Documents/") + name).c_str()) == 0)
            return rgb;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0)
            return {};
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        return rgb;
    }

    TemporaryFolder m_Home;
    std::string m_PreviousHome;
};

TEST_F(SupersampledCameraTests, TheCamerasDrawEveryTileAndKeepTheirOwnProjections)
{
    // The frame as drawn is red; the cameras clear the left half blue and the right half green.
    Device().Clear(kClearAll, {1, 0, 0, 1}, 1.0f, 0);
    Camera& given = MakeCamera("Given", {0, 0, 1, 1}, {0.0f, 0.0f, 0.5f, 1.0f});
    Camera& computed = MakeCamera("Computed", {0, 1, 0, 1}, {0.5f, 0.0f, 0.5f, 1.0f});
    computed.SetOrthographic(true);
    Matrix4x4f explicitProjection = Matrix4x4f::kIdentity;
    explicitProjection.Get(0, 0) = 0.5f;
    given.SetProjectionMatrix(explicitProjection);
    const Matrix4x4f computedProjection = computed.GetProjectionMatrix();

    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("large.png", 2));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    int width = 0;
    int height = 0;
    const std::vector<png_byte> rgb = ReadShot("large.png", width, height);
    ASSERT_EQ(width, kWidth * 2);
    ASSERT_EQ(height, kHeight * 2);
    const auto pixel = [&](int x, int y) {
        const png_byte* at = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
        return std::vector<int>{at[0], at[1], at[2]};
    };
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
    computed.SetOrthographicSize(10.0f);
    EXPECT_NE(computed.GetProjectionMatrix(), computedProjection);
}

// The textures are sharpened and filtered at their best for the larger picture only: their mip bias and the
// filtering limits are as before once it is taken.
TEST_F(SupersampledCameraTests, TheTexturesAreAsBeforeOnceTheLargerPictureIsTaken)
{
    MakeCamera("Camera", {0, 0, 1, 1}, {0.0f, 0.0f, 1.0f, 1.0f});
    const auto makeTexture = [](int flags) -> Texture2D& {
        Texture2D& texture = *CreateObject<Texture2D>();
        texture.ResetDefaults();
        EXPECT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, flags));
        texture.GetSettings().m_MipBias = 0.25f;
        texture.ApplySettings();
        return texture;
    };
    Texture2D& mipmapped = makeTexture(Texture2D::kMipmapMask);
    Texture2D& plain = makeTexture(0);
    SetAnisoLimits(1, 4);

    ASSERT_TRUE(GetApplicationRequests().RequestScreenshot("large.png", 4));
    CaptureScreenshotNow();
    WaitForScreenshotWriter();

    EXPECT_EQ(mipmapped.GetSettings().m_MipBias, 0.25f);
    EXPECT_EQ(plain.GetSettings().m_MipBias, 0.25f);
    int minimum = 0;
    int maximum = 0;
    GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 4);
    SetAnisoLimits(1, 16);
    DestroySingleObject(&mipmapped);
    DestroySingleObject(&plain);
}
} // namespace
