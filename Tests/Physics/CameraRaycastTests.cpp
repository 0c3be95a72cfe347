/*
 * Checks that a screen position, turned into a ray by an orthographic camera, picks the right one
 * of two flat box colliders to within a pixel. The fixture fixes the window size, on which the
 * pixel arithmetic of the test depends.
 */
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Tests/Physics/PhysicsTest.h"

#include <limits>

namespace
{
class CameraRaycastTest : public PhysicsTest
{
protected:
    void RegisterTestClasses() override
    {
        // Needed so that the test can add a Camera component beside the physics ones.
        RegisterGraphicsClasses();
        PhysicsTest::RegisterTestClasses();
    }

    void SetUp() override
    {
        PhysicsTest::SetUp();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, 200.0f, 100.0f});
    }

    // The ray has no length limit and the mask admits every layer. Read the hit only when this
    // returns true.
    bool HitsAt(const Camera& camera, float x, float y, RaycastHit& hit) const
    {
        const Ray ray = camera.ScreenPointToRay({x, y, 0.0f});
        return m_Manager->Raycast({ray.origin, ray.direction}, std::numeric_limits<float>::infinity(), hit, ~0u);
    }
};

TEST_F(CameraRaycastTest, ATouchOnePixelInsideAFlatButtonHitsItAndOnePixelOutsideMisses)
{
    GameObject& eye = CreateGameObjectWithTransform("Eye");
    eye.GetTransform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = *static_cast<Camera*>(AddComponent(eye, ClassID::Camera));
    camera.SetOrthographic(true);
    // 10 units over the window's 100 pixel rows: a pixel is 0.1 unit, and pixel (100, 50) looks at the origin.
    camera.SetOrthographicSize(5.0f);
    // Covers x 1 to 3 and y 0.5 to 1.5, so pixels 110 to 130 across and 55 to 65 up. The panel
    // behind spans pixels 80 to 120 and 30 to 70, which is why 109 finds the panel but 131 finds
    // nothing.
    BoxCollider& button = MakeBox("Button", {2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f});
    BoxCollider& behind = MakeBox("Panel", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.0f});

    RaycastHit hit;
    const struct
    {
        float x, y;
        const Collider* expected;
    } cases[] = {
        {111.0f, 60.0f, &button}, {109.0f, 60.0f, &behind}, {129.0f, 60.0f, &button}, {131.0f, 60.0f, nullptr},
        {115.0f, 56.0f, &button}, {115.0f, 54.0f, &behind}, {115.0f, 64.0f, &button}, {115.0f, 66.0f, &behind},
    };
    for (const auto& touch : cases)
    {
        const bool found = HitsAt(camera, touch.x, touch.y, hit);
        // The hit is shared by all cases, so after a miss its collider is not consulted.
        EXPECT_EQ(found ? hit.collider : nullptr, touch.expected) << touch.x << ", " << touch.y;
    }

    // The button moved by a script this frame is found where it went.
    button.GetGameObject()->GetTransform()->SetPosition({-2.0f, 1.0f, 0.0f});
    ASSERT_TRUE(HitsAt(camera, 80.0f, 60.0f, hit));
    EXPECT_EQ(hit.collider, &button);
}
} // namespace
