/*
 * Moves and turns vectors by bounded steps, and normalises them. RotateTowards handles direction
 * and length apart: a matrix turns the one and StepTowards changes the other. It hands over to
 * MoveTowards when a vector is too short or the two directions nearly agree. NormalizeRobust
 * scales by the largest component before it squares anything, and its second form derives the
 * inverse length from the first one's result.
 */
#include "Core/Math/Vector3f.h"

#include "Core/Math/Matrix3x3f.h"

namespace
{
constexpr float kParallelCosine = 0.99999f;
constexpr float kSqrtOfHalf = 0.70710677f;

float StepTowards(float current, float target, float maxChange)
{
    // From 5 towards 2 with a change of 1, delta is -3 and the result is 5 - min(3, 1) = 4.
    const float delta = target - current;
    return delta > 0.0f ? current + std::min(delta, maxChange) : current - std::min(-delta, maxChange);
}

// Ties go to the earlier axis.
int FindLargestAxis(const Vector3f& magnitudes)
{
    const int larger = magnitudes.y > magnitudes.x ? 1 : 0;
    return magnitudes.z > magnitudes[larger] ? 2 : larger;
}
} // namespace

Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance)
{
    const Vector3f delta = target - current;
    if (SqrMagnitude(delta) <= maxDistance * maxDistance)
        return target;

    // Reached with a tiny distance only when the step is smaller still; staying put then avoids
    // dividing by almost zero.
    const float distance = Magnitude(delta);
    return distance > Vector3f::kEpsilon ? current + delta / distance * maxDistance : current;
}

Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxAngle, float maxMagnitudeChange)
{
    const float currentLength = Magnitude(current);
    const float targetLength = Magnitude(target);
    if (currentLength <= Vector3f::kEpsilon || targetLength <= Vector3f::kEpsilon)
        return MoveTowards(current, target, maxMagnitudeChange);

    const Vector3f from = current / currentLength;
    const Vector3f to = target / targetLength;
    const float cosine = Dot(from, to);
    // The cross product of nearly parallel vectors is too short to give a reliable axis.
    if (cosine > kParallelCosine)
        return MoveTowards(current, target, maxMagnitudeChange);

    Matrix3x3f rotation;
    // Opposite vectors have no usable cross product either, but any perpendicular axis will do.
    if (cosine < -kParallelCosine)
        rotation.SetAxisAngle(OrthoNormalVector(from), maxAngle);
    else
        rotation.SetAxisAngle(Normalize(Cross(from, to)), std::min(std::acos(cosine), maxAngle));
    return rotation.MultiplyVector3(from) * StepTowards(currentLength, targetLength, maxMagnitudeChange);
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Picks the pair of components whose squares sum to at least about a half, so the root is
    // never near zero for a unit vector.
    if (std::abs(n.z) > kSqrtOfHalf)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return {0.0f, -n.z * k, n.y * k};
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return {-n.y * k, n.x * k, 0.0f};
}

RobustNormalization NormalizeRobust(const Vector3f& v)
{
    Vector3f kept;
    for (int axis = 0; axis < Vector3f::kComponentCount; ++axis)
        kept[axis] = std::abs(v[axis]) < Vector3f::kEpsilon ? 0.0f : v[axis];

    const int axis = FindLargestAxis(Abs(kept));
    const float largest = std::abs(kept[axis]);
    // Written as a negation so that a NaN also ends here.
    if (!(largest > 0.0f))
        return {};

    Vector3f others = kept / largest;
    others[axis] = 0.0f;
    // For {3, 0, 4} the others are {0.75, 0, 0}, the ratio is 1 / sqrt(1.5625) = 0.8 and the unit
    // vector is {0.6, 0, 0.8}.
    const float ratio = 1.0f / std::sqrt(SqrMagnitude(others) + 1.0f);
    Vector3f unit = others * ratio;
    unit[axis] = std::copysign(ratio, kept[axis]);
    return {unit, ratio, largest};
}

Vector3f NormalizeRobust(const Vector3f& v, float& inverseMagnitude)
{
    const RobustNormalization result = NormalizeRobust(v);
    // In that example 0.8 / 4 = 0.2, the inverse of length 5; a zero vector gives 0.
    inverseMagnitude = result.ratio / result.largest;
    return result.unit;
}
