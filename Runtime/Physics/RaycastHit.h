// One hit of a ray against a collider: where, the surface normal there and how far along the ray. The managed
// RaycastHit holds the same values and the collider's wrapper; the bindings copy field by field.
#pragma once

#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector3f.h"

#include <cstdint>

class Collider;

struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    std::uint32_t faceIndex = 0;
    float distance = 0.0f;
    Vector2f barycentric;
    Collider* collider = nullptr;
};

// A ray as the queries take it: an origin and a unit direction.
struct PhysicsRay
{
    Vector3f origin;
    Vector3f direction;
};

// A capsule moved in a straight line: the segment between its two centres, its radius, a unit direction and how far
// it goes (finite).
struct CapsuleSweep
{
    Vector3f point1;
    Vector3f point2;
    float radius = 0.0f;
    Vector3f direction;
    float distance = 0.0f;
};
