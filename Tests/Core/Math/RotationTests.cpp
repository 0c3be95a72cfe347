/*
 * Checks the conversions between Euler angles, matrices, quaternions, directions and axis angles,
 * along with blending and normalising. Expected values mostly come from turns about y, whose
 * quaternions are easily written by hand. Since q and -q describe the same rotation, some tests
 * compare the rotations or the turned vectors instead of the components. Inputs too short to have
 * a direction get their own cases.
 */
#include "Core/Math/Matrix3x3f.h"
#include "Core/Math/Quaternionf.h"
#include "Tests/Support/MathMatchers.h"

namespace
{
// A quaternion holds the sine and cosine of half the angle, so a quarter turn has y = w = 0.7071.
Quaternionf AboutY(float angle)
{
    return {0, std::sin(angle / 2), 0, std::cos(angle / 2)};
}
} // namespace

TEST(Rotation, EulerAnglesTurnAboutZThenXThenY)
{
    EXPECT_THAT(EulerToQuaternion({0, kPi / 2, 0}), IsCloseTo(AboutY(kPi / 2)));
    const Quaternionf rotation = EulerToQuaternion(Vector3f::kOne * (kPi / 2));
    // Quarter turns take (1, 2, 3) about z to (-2, 1, 3), about x to (-2, -3, 1) and about y to
    // (1, -3, 2). Another order ends elsewhere.
    EXPECT_THAT(RotateVector(rotation, {1, 2, 3}), IsCloseTo(Vector3f(1, -3, 2)));
}

TEST(Rotation, EulerAnglesComeBackWithinOnePositiveTurn)
{
    EXPECT_THAT(QuaternionToEuler(EulerToQuaternion({0.3f, -0.5f, 2})), IsCloseTo(Vector3f(0.3f, 2 * kPi - 0.5f, 2)));
    // A tiny negative angle must come back as about 0, not as almost a full turn.
    EXPECT_THAT(QuaternionToEuler(AboutY(-1e-5f)), IsCloseTo(Vector3f::kZero));
}

TEST(Rotation, InGimbalLockTheAnglesStillDescribeTheRotation)
{
    // At these pitches the y and z turns share one axis, so just their combination can be
    // recovered. The conversion reports false, puts z at 0 and lets y carry both: 0.7 - 0.2 = 0.5
    // at the first pitch, 0.7 + 0.2 = 0.9 at the second.
    for (const float pitch : {kPi / 2, 3 * kPi / 2})
    {
        const Quaternionf rotation = EulerToQuaternion({pitch, 0.7f, 0.2f});
        Matrix3x3f matrix;
        QuaternionToMatrix3x3(rotation, matrix);
        Vector3f angles;
        EXPECT_FALSE(MatrixToEuler(matrix, angles));
        EXPECT_FLOAT_EQ(angles.x, pitch);
        EXPECT_EQ(angles.z, 0);
        EXPECT_THAT(EulerToQuaternion(angles), IsSameRotationAs(rotation));
    }
}

TEST(Rotation, AMatrixGivesBackItsQuaternionWhicheverComponentIsLargest)
{
    for (int largest = 0; largest < Quaternionf::kComponentCount; ++largest)
    {
        Quaternionf rotation{0.1f, -0.2f, 0.3f, 0.15f};
        // Making each component dominant in turn reaches each way of extracting the quaternion.
        // The dominant one is positive, which settles the sign that the matrix itself cannot tell.
        rotation[largest] = 1;
        rotation = Normalize(rotation);
        Matrix3x3f matrix;
        QuaternionToMatrix3x3(rotation, matrix);
        Quaternionf result;
        MatrixToQuaternion(matrix, result);
        EXPECT_THAT(result, IsCloseTo(rotation));
    }
}

TEST(Rotation, SlerpTakesTheShorterArcAtAnEvenPace)
{
    EXPECT_THAT(Slerp(AboutY(0), AboutY(2), 0.25f), IsCloseTo(AboutY(0.5f)));
    // The negated end is the same rotation, so its sign has to be flipped first. The factor is not
    // clamped: 1.5 times an angle of 2 gives 3.
    EXPECT_THAT(Slerp(AboutY(0), -AboutY(2), 1.5f), IsCloseTo(AboutY(3)));
    EXPECT_THAT(Slerp(AboutY(1), AboutY(1.2f), 0.5f), IsCloseTo(AboutY(1.1f)));
}

TEST(Rotation, ALookRotationNeedsTwoDirectionsThatSpanAPlane)
{
    Quaternionf rotation;
    // The up direction need not be perpendicular to forward; its part along forward is dropped.
    ASSERT_TRUE(LookRotationToQuaternion({3, 0, 0}, {1, 2, 0}, rotation));
    for (const Vector3f forward : {Vector3f::kZero, Vector3f::kYAxis})
    {
        Matrix3x3f matrix;
        EXPECT_FALSE(LookRotationToMatrix(forward, Vector3f::kYAxis, matrix));
        EXPECT_EQ(matrix, Matrix3x3f().SetIdentity());
        EXPECT_FALSE(LookRotationToQuaternion(forward, Vector3f::kYAxis, rotation));
    }
    // The failed calls left the quaternion from the first call untouched, though the matrix
    // version resets its output to the identity.
    EXPECT_THAT(rotation, IsCloseTo(AboutY(kPi / 2)));
}

TEST(Rotation, AFromToRotationTurnsOneDirectionIntoTheOther)
{
    // Opposite directions have a zero cross product, so an axis must be chosen for them; checking
    // the turned vector accepts any valid choice. The last pair is about 0.1 radians apart.
    const std::pair<Vector3f, Vector3f> cases[] = {{{1, 2, 3}, {-2, 1, 5}},
                                                   {{1, 0, 0}, {-1, 0, 0}},
                                                   {{1, 2, 3}, {-1, -2, -3}},
                                                   {{0, 2, 0}, {0, 1, 0}},
                                                   {{1, 0, 0}, {0.995f, 0.0998f, 0}}};
    for (const auto& [from, to] : cases)
        EXPECT_THAT(RotateVector(FromToQuaternion(from, to), Normalize(from)), IsCloseTo(Normalize(to)));
    EXPECT_EQ(FromToQuaternion({1e-6f, 0, 0}, Vector3f::kYAxis), Quaternionf::kIdentity);
    EXPECT_EQ(FromToQuaternion(Vector3f::kYAxis, {0, 0, 1e-6f}), Quaternionf::kIdentity);
}

TEST(Rotation, AnAxisAngleNeedsAnAxisButNotAUnitOne)
{
    EXPECT_THAT(AxisAngleToQuaternion({0, 5, 0}, kPi / 2), IsCloseTo(AboutY(kPi / 2)));
    // An axis this short counts as none, and the angle is then ignored.
    EXPECT_EQ(AxisAngleToQuaternion({0, 1e-6f, 0}, 1), Quaternionf::kIdentity);
    EXPECT_EQ(AxisAngleToQuaternion(Vector3f::kZero, 1), Quaternionf::kIdentity);
}

TEST(Rotation, ANormalizedLerpTakesTheShorterArc)
{
    EXPECT_THAT(NormalizedLerp(AboutY(0), -AboutY(1), 0.5f), IsCloseTo(AboutY(0.5f)));
    EXPECT_THAT(NormalizedLerp(AboutY(0), AboutY(1), 1), IsCloseTo(AboutY(1)));
    // Halfway, the plain mix has length cos(0.5) = 0.878, so without normalising this would fail.
    EXPECT_FLOAT_EQ(Magnitude(NormalizedLerp(AboutY(0), AboutY(2), 0.5f)), 1);
}

TEST(Rotation, NormalizingATinyValueGivesTheIdentity)
{
    EXPECT_EQ(NormalizeOrIdentity({0, 0, 0, 9e-6f}), Quaternionf::kIdentity);
    // Dividing by the length would give a quarter turn about x here, so the identity can only come
    // from the rule for short values.
    EXPECT_EQ(NormalizeOrIdentity({4e-6f, 0, 0, 4e-6f}), Quaternionf::kIdentity);
    EXPECT_EQ(NormalizeOrIdentity({0, 0, 0, 0}), Quaternionf::kIdentity);
    EXPECT_THAT(NormalizeOrIdentity({0, 0, 0, 2e-5f}), IsCloseTo(Quaternionf::kIdentity));
    EXPECT_THAT(NormalizeOrIdentity({0, 3, 0, 4}), IsCloseTo(Quaternionf(0, 0.6f, 0, 0.8f)));
}

TEST(Rotation, ALookRotationWithoutAPlaneTurnsStraightToForward)
{
    Quaternionf rotation;
    // Forward along up fixes no roll, so the shortest turn from z is used and still counts as
    // success. A forward without length fails and, unlike in LookRotationToQuaternion, writes the
    // identity.
    EXPECT_TRUE(LookRotationOrTurnToForward({0, 2, 0}, Vector3f::kYAxis, rotation));
    EXPECT_THAT(RotateVector(rotation, Vector3f::kZAxis), IsCloseTo(Vector3f::kYAxis));
    EXPECT_TRUE(LookRotationOrTurnToForward({1, 0, 0}, Vector3f::kYAxis, rotation));
    EXPECT_THAT(rotation, IsCloseTo(AboutY(kPi / 2)));
    EXPECT_FALSE(LookRotationOrTurnToForward({0, 0, 1e-6f}, Vector3f::kYAxis, rotation));
    EXPECT_EQ(rotation, Quaternionf::kIdentity);
}
