// The frustum geometry behind lights and shadows. Pure functions, for any thread.
#pragma once

#include "Core/Math/AABB.h"

#include <array>
#include <vector>

// The near face as a loop (bottom left, bottom right, top right, top left), then the far face in the same
// order, so that corners i and i + 4 are the ends of one side edge.
using FrustumCorners = std::array<Vector3f, 8>;

// A corner at infinity becomes the origin.
void ExtractFrustumCorners(const Matrix4x4f& inverseViewProjection, FrustumCorners& corners);

// The slice between two fractions of the way from the near face to the far one.
void LerpFrustumCorners(const FrustumCorners& corners, float nearFraction, float farFraction, FrustumCorners& out);

void FrustumSliceBoundingSphere(const FrustumCorners& corners, Vector3f& center, float& radius);

// The sphere through four points, which must not lie in one plane.
void CircumscribedSphere4(const std::array<Vector3f, 4>& points, Vector3f& center, float& radius);

// Appends the vertices of the part of the frustum inside the box, each followed by the point where it leaves
// the box when moved against `direction`. Together they bound everything that can cast a shadow into view.
void ClipFrustumAgainstBoxAndExtrude(const FrustumCorners& corners, const Vector3f& direction, const MinMaxAABB& box,
                                     std::vector<Vector3f>& points);
