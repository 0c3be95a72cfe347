#include "Graphics/Cameras/LightAttenuation.h"
#include "Tests/Graphics/Cameras/CameraTest.h"
#include "Tests/Support/MathMatchers.h"

using testing::ElementsAre;

namespace
{
// Rows as written on paper.
Matrix4x4f FromRows(const std::array<std::array<float, 4>, 4>& rows)
{
    Matrix4x4f matrix;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            matrix.Get(row, column) = rows[row][column];
    return matrix;
}
} // namespace

TEST_F(CameraTest, PerspectiveAndOrthographicProjectionsFollowTheSettingsAndTheViewportAspect)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetFieldOfView(90.0f);
    camera.SetNear(1.0f);
    camera.SetFar(3.0f);
    // The whole window: 200 x 100, aspect 2. cot(45 degrees) = 1; z row: -(f + n) / (f - n), -2fn / (f - n).
    EXPECT_FLOAT_EQ(camera.GetAspect(), 2.0f);
    EXPECT_THAT(camera.GetProjectionMatrix(),
                IsCloseTo(FromRows({{{0.5f, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -2, -3}, {0, 0, -1, 0}}})));

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(2.0f);
    // Half height 2, half width 4; z row: -2 / (f - n), -(f + n) / (f - n).
    EXPECT_THAT(camera.GetProjectionMatrix(),
                IsCloseTo(FromRows({{{0.25f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, -1, -2}, {0, 0, 0, 1}}})));

    // The right half of the window is square.
    camera.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(0, 0), 0.5f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), (Rectf{0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(camera.GetPixelRect(), (Rectf{100.0f, 0.0f, 100.0f, 100.0f}));
    // A rectangle reaching past the window covers only the part inside it; one without height has aspect 1.
    camera.SetNormalizedViewportRect({0.75f, -0.5f, 0.5f, 1.0f});
    EXPECT_EQ(camera.GetPixelRect(), (Rectf{150.0f, 0.0f, 50.0f, 50.0f}));
    camera.SetNormalizedViewportRect({0.0f, 0.5f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(camera.GetAspect(), 1.0f);
    camera.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});

    // An explicit projection stays until reset.
    const Matrix4x4f explicitMatrix = FromRows({{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    camera.SetProjectionMatrix(explicitMatrix);
    camera.SetFieldOfView(30.0f);
    EXPECT_EQ(camera.GetProjectionMatrix(), explicitMatrix);
    camera.ResetProjectionMatrix();
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(0, 0), 0.5f);

    // A new window size reaches the projection: half of 100 x 100 has aspect 1/2, so half width 1.
    GetRenderManager().SetWindowRect({0.0f, 0.0f, 100.0f, 100.0f});
    EXPECT_FLOAT_EQ(camera.GetProjectionMatrix().Get(0, 0), 1.0f);
}

TEST_F(CameraTest, TheViewLooksDownMinusZFromTheCameraTransformWithoutItsScale)
{
    Camera& camera = MakeCamera("Camera", {1.0f, 2.0f, 3.0f});
    camera.GetGameObject()->GetTransform()->SetLocalScale({3.0f, 3.0f, 3.0f});
    // A point one unit in front of the camera is at eye z = -1.
    EXPECT_THAT(camera.GetWorldToCameraMatrix().MultiplyPoint3({1.0f, 2.0f, 4.0f}), IsCloseTo(Vector3f(0, 0, -1)));
    EXPECT_THAT(camera.GetWorldToCameraMatrix().MultiplyPoint3({2.0f, 2.0f, 3.0f}), IsCloseTo(Vector3f(1, 0, 0)));

    // Turned half a turn about y, it looks along -z and sees +x on its left.
    camera.GetGameObject()->GetTransform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    EXPECT_THAT(camera.GetWorldToCameraMatrix().MultiplyPoint3({2.0f, 2.0f, 2.0f}), IsCloseTo(Vector3f(-1, 0, -1)));
}

TEST_F(CameraTest, PointsConvertBetweenWorldViewportAndScreen)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetFieldOfView(90.0f);
    // Pixels (100, 0, 100, 100) of the window, aspect 1. Screen points count window pixels.
    camera.SetNormalizedViewportRect({0.5f, 0.0f, 0.5f, 1.0f});

    // (1, 0, 2): eye (1, 0, -2), clip x 1, w 2, so half way to the right edge.
    EXPECT_THAT(camera.WorldToViewportPoint({1.0f, 0.0f, 2.0f}), IsCloseTo(Vector3f(0.75f, 0.5f, 2.0f)));
    EXPECT_THAT(camera.WorldToScreenPoint({1.0f, 0.0f, 2.0f}), IsCloseTo(Vector3f(175.0f, 50.0f, 2.0f)));
    EXPECT_THAT(camera.ScreenToViewportPoint({150.0f, 25.0f, 7.0f}), IsCloseTo(Vector3f(0.5f, 0.25f, 7.0f)));
    EXPECT_THAT(camera.ScreenToWorldPoint({175.0f, 50.0f, 2.0f}), IsCloseTo(Vector3f(1.0f, 0.0f, 2.0f)));
    EXPECT_THAT(camera.ViewportToWorldPoint({0.0f, 1.0f, 4.0f}), IsCloseTo(Vector3f(-4.0f, 4.0f, 4.0f)));

    const Ray ray = camera.ScreenPointToRay({150.0f, 50.0f, 0.0f});
    EXPECT_THAT(ray.origin, IsCloseTo(Vector3f(0.0f, 0.0f, 0.3f)));
    EXPECT_THAT(ray.direction, IsCloseTo(Vector3f(0.0f, 0.0f, 1.0f)));
    const Ray corner = camera.ScreenPointToRay({200.0f, 100.0f, 0.0f});
    EXPECT_THAT(corner.direction, IsCloseTo(Normalize(Vector3f(1.0f, 1.0f, 1.0f))));

    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    EXPECT_THAT(camera.WorldToViewportPoint({2.5f, -5.0f, 10.0f}), IsCloseTo(Vector3f(0.75f, 0.0f, 10.0f)));
    EXPECT_THAT(camera.ViewportToWorldPoint({0.75f, 0.0f, 10.0f}), IsCloseTo(Vector3f(2.5f, -5.0f, 10.0f)));
    const Ray parallel = camera.ScreenPointToRay({200.0f, 0.0f, 0.0f});
    EXPECT_THAT(parallel.origin, IsCloseTo(Vector3f(5.0f, -5.0f, 0.3f)));
    EXPECT_THAT(parallel.direction, IsCloseTo(Vector3f(0.0f, 0.0f, 1.0f)));
}

TEST_F(CameraTest, LightAttenuationFallsOffAndFadesToNothingAtTheRange)
{
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 1.0f}, {0.5f, 1.0f / 13.5f}, {0.82f, 0.5f / 21.5f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const auto& [t, expected] : cases)
        EXPECT_NEAR(EvaluateLightAttenuation(t), expected, 1e-6f) << t;
}
