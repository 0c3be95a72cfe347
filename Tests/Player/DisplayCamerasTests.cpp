// Cameras that draw into a second screen's buffers lose that target when the screen goes, before the screen's
// buffers are released; cameras of other screens keep theirs.
#include "Graphics/Cameras/Camera.h"
#include "Graphics/GraphicsClasses.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Platform/Displays/DisplayManager.h"
#include "Platform/Displays/MainDisplay.h"
#include "Player/DisplayCameras.h"
#include "Tests/Support/ObjectTest.h"
#include "Tests/Support/OffscreenVideo.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

namespace
{
// The device's records of a surface's buffers: one object each, remembered so the test sees which are released.
struct BufferRecord
{
    GLuint texture = 0;
    GLuint renderbuffer = 0;
};
std::vector<BufferRecord*> s_Released;

void* WrapBuffer(void* previous, GLuint texture, GLuint renderbuffer, int, int, bool)
{
    auto* record = previous != nullptr ? static_cast<BufferRecord*>(previous) : new BufferRecord;
    *record = {texture, renderbuffer};
    return record;
}

void DestroyBuffer(void* record)
{
    s_Released.push_back(static_cast<BufferRecord*>(record));
}

class DisplayCamerasTests : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterGraphicsClasses(); }

    void SetUp() override
    {
        ObjectTest::SetUp();
        HoldOffscreenVideo();
        SetDeviceSurfaceOperations({WrapBuffer, WrapBuffer, DestroyBuffer});
        ASSERT_EQ(m_Display->Open("Display camera test", true, {48, 64}), "");
        Manager().GetMainDisplay().RecreateSurface(true);
        Manager().SetDisconnectListener(ReleaseCamerasOfDisplay);
    }

    void TearDown() override
    {
        Manager().SetDisconnectListener(nullptr);
        // The screens go with the window, releasing their buffers.
        m_Display.reset();
        SetDeviceSurfaceOperations({});
        for (BufferRecord* record : s_Released)
            delete record;
        s_Released.clear();
        ObjectTest::TearDown();
    }

    static DisplayManager& Manager() { return *DisplayManager::Instance(); }

    // A camera drawing into the screen's buffers.
    static Camera& MakeCamera(const VeltoRenderingSurface& surface)
    {
        GameObject& gameObject = CreateGameObjectWithTransform("Camera");
        auto& camera = *static_cast<Camera*>(AddComponent(gameObject, ClassID::Camera));
        camera.SetTargetBuffers(surface.veltoColorBuffer, surface.veltoDepthBuffer);
        return camera;
    }

    std::unique_ptr<MainDisplay> m_Display = std::make_unique<MainDisplay>();
};

TEST_F(DisplayCamerasTests, CamerasOfAScreenThatGoesLoseTheirTargetBeforeItsBuffersAreReleased)
{
    Manager().ScreenDidConnect({2, {320, 200}});
    Manager().ScreenDidConnect({3, {100, 80}});
    // Asking for the sizes readies both screens' windows and surfaces.
    ASSERT_EQ(GetDisplaySize(2).width, 320);
    ASSERT_EQ(GetDisplaySize(3).width, 100);
    const VeltoRenderingSurface& second = Manager().GetDisplay(2)->GetSurface();
    const VeltoRenderingSurface& third = Manager().GetDisplay(3)->GetSurface();
    ASSERT_NE(second.veltoColorBuffer, nullptr);
    ASSERT_NE(second.veltoDepthBuffer, nullptr);
    Camera& both = MakeCamera(second);
    Camera& depthOnly = MakeCamera(second);
    depthOnly.SetTargetBuffers(nullptr, second.veltoDepthBuffer);
    Camera& colorOnly = MakeCamera(second);
    colorOnly.SetTargetBuffers(second.veltoColorBuffer, nullptr);
    Camera& other = MakeCamera(third);
    Camera& window = MakeCamera({});
    void* const secondColor = second.veltoColorBuffer;

    // The listener runs while the screen's buffers are still held: none is released before it is done.
    bool wereBuffersHeld = false;
    Manager().SetDisconnectListener([&](DisplayConnection& display) {
        wereBuffersHeld = s_Released.empty() && display.GetSurface().veltoColorBuffer == secondColor;
        ReleaseCamerasOfDisplay(display);
    });
    Manager().ScreenDidDisconnect(2);

    EXPECT_TRUE(wereBuffersHeld);
    EXPECT_EQ(both.GetTargetColorBuffer(), nullptr);
    EXPECT_EQ(both.GetTargetDepthBuffer(), nullptr);
    EXPECT_EQ(depthOnly.GetTargetDepthBuffer(), nullptr);
    EXPECT_EQ(colorOnly.GetTargetColorBuffer(), nullptr);
    EXPECT_EQ(other.GetTargetColorBuffer(), third.veltoColorBuffer);
    EXPECT_EQ(other.GetTargetDepthBuffer(), third.veltoDepthBuffer);
    EXPECT_EQ(window.GetTargetColorBuffer(), nullptr);
    // The second screen's two buffers went with it.
    EXPECT_EQ(s_Released.size(), 2u);
}
} // namespace
