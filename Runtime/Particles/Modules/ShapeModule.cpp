/*
 * Gives freshly filled particles a start point and direction on a shape, and works out the box
 * they can reach. PlaceParticles takes each one through PlaceOne, which draws a local position and
 * direction, then FinishPlacement, which scales and turns them into the buffer. The draws share
 * the one generator m_Random, so adding or reordering a draw changes what later particles get from
 * the same seed. Mesh placement needs ResolveMesh to have filled the cache, and the settings are
 * used as Validate left them.
 */
#include "Particles/Modules/ShapeModule.h"

#include "Particles/Modules/GradientTable.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleMainSettings.h"
#include "Particles/ParticleRunState.h"
#include "Particles/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr std::uint32_t kOneThirdBits = 0x3EAAAAABu;
constexpr float kSmallestLength = 1e-5f;
// A spin axis shorter than this (squared) is not used.
constexpr float kSmallestAxisSquared = 0.01f;
// Validate clamps to this value, so a type added to the end of the enum is unreachable until this
// changes too.
constexpr int kLastType = ShapeModule::kConeVolumeShell;

// A vector too short to have a dependable direction gives zero instead of a division by almost
// nothing.
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kSmallestLength ? v / length : Vector3f::kZero;
}

// The turn and scale of `m` applied to `v`, without its translation.
Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}
} // namespace

ShapeModule::ShapeModule() : ParticleSystemModule(true) {}

ShapeModule::~ShapeModule() = default;

void ShapeModule::Validate()
{
    type = std::clamp(type, 0, kLastType);
    placementMode = std::clamp(placementMode, static_cast<std::int32_t>(kVertex), static_cast<std::int32_t>(kTriangle));
    // Written so that a value that is not a number takes the low end.
    if (!(angle >= 0.0f))
        angle = 0.0f;
    else if (angle > 90.0f)
        angle = 90.0f;
    // The negated test also sends a radius that is not a number to the minimum.
    if (!(radius > kMinRadius))
        radius = kMinRadius;
    for (float* size : {&length, &boxX, &boxY, &boxZ})
    {
        if (!(*size > 0.0f))
            *size = 0.0f;
    }
}

void ShapeModule::Reseed(const ParticleMainSettings& settings)
{
    // A stored seed of 0 asks for an automatic one; any other value is used as it is, so the same
    // draws repeat after each reseed.
    m_Random.SetSeed(settings.randomSeed != 0 ? settings.randomSeed : ParticleSystem::NextAutomaticSeed());
}

void ShapeModule::ResolveMesh(ParticleSystem& owner, const ParticleMainSettings& settings)
{
    // The old listener goes first, so that the module is registered with at most one mesh at a
    // time.
    m_MeshListener.reset();
    m_CachedMesh = mesh.Get();
    if (m_CachedMesh != nullptr)
    {
        m_MeshListener = std::make_unique<ListNode<Object>>(&owner);
        m_CachedMesh->AddObjectUser(*m_MeshListener);
    }
    // This may set m_CachedMesh back to null, when the first sub-mesh is neither a triangle list
    // nor a strip.
    BuildMeshCache();
    Reseed(settings);
}

// The cached vertices and triangles stay in memory; the null pointer alone makes PlaceParticles
// and ExtendBounds ignore them.
void ShapeModule::ForgetMesh()
{
    m_CachedMesh = nullptr;
    m_MeshListener.reset();
}

void ShapeModule::PlaceParticles(const ParticleMainSettings&, const ParticleRunState& state, ParticleBuffer& particles,
                                 const Matrix4x4f& emitter, std::size_t first)
{
    // PickVertex takes a remainder by the vertex count and PickOnTriangles reads the front
    // triangle, so neither list may be empty. The particles then stay as the initial module filled
    // them.
    if (type == kMesh && (m_CachedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty()))
        return;
    for (std::size_t i = first; i < particles.GetCount(); ++i)
    {
        // A fresh copy for each particle, because PlaceOne clears it for the shapes that handle
        // the random setting themselves.
        bool directionIsRandom = randomDirection;
        const Placement placement = PlaceOne(directionIsRandom);
        FinishPlacement(particles, i, emitter, state.emitterScale, placement.position, placement.direction,
                        directionIsRandom);
        if (type == kMesh)
            particles.baseColor[i] = MultiplyColor(particles.baseColor[i], placement.color);
    }
}

float ShapeModule::NextAngle()
{
    return kTwoPi * (1.0f - NextUnit());
}

// Even over the sphere's surface: equal steps of z cut bands of equal area, so z is drawn evenly
// and the circle's radius follows. A draw of 0.25 gives z = 0.5 and s = 0.866. The max keeps
// rounding from putting a negative number under the root.
Vector3f ShapeModule::NextUnitVector()
{
    const float z = 1.0f - 2.0f * NextUnit();
    const float theta = NextAngle();
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(theta), s * std::sin(theta), z};
}

// The square root spreads points evenly by area; without it they would crowd the centre. Draws
// above 0.75 give rho below 0.5, matching the quarter of the disk that lies within half its
// radius.
Vector2f ShapeModule::NextDiskPoint()
{
    const float theta = NextAngle();
    const float rho = std::sqrt(1.0f - NextUnit());
    return {rho * std::cos(theta), rho * std::sin(theta)};
}

Vector2f ShapeModule::NextRimPoint()
{
    const float theta = NextAngle();
    const Vector2f point(std::cos(theta), std::sin(theta));
    const float length = std::sqrt(point.x * point.x + point.y * point.y);
    return length > kSmallestLength ? Vector2f(point.x / length, point.y / length) : Vector2f();
}

// Points nearer the disk's centre lean less. With an angle of 30, (1, 0) gives (0.5, 0, 0.866),
// the full 30 degrees, while (0.5, 0) gives (0.25, 0, 0.866), about 16 degrees. The result is not
// unit length for inner points, so callers normalise it.
Vector3f ShapeModule::ConeDirection(const Vector2f& point) const
{
    const float alpha = angle / 360.0f * kTwoPi;
    const float s = std::sin(alpha);
    return {point.x * s, point.y * s, std::cos(alpha)};
}

ShapeModule::Placement ShapeModule::PlaceOne(bool& directionIsRandom)
{
    Placement out;
    switch (type)
    {
    case kSphere:
    case kHemisphere: {
        const Vector3f w = NextUnitVector();
        // The cube root fills the volume evenly: a draw of 0.125 gives 0.5, and half the radius
        // holds an eighth of the ball.
        const float k = std::pow(NextUnit(), std::bit_cast<float>(kOneThirdBits));
        out.position = w * (radius * k);
        break;
    }
    case kSphereShell:
    case kHemisphereShell:
        out.position = NextUnitVector() * radius;
        break;
    case kCone: {
        const Vector2f q = NextDiskPoint();
        out.position = {radius * q.x, radius * q.y, 0.0f};
        // Random here means a second disk point, so the direction stays within the cone. The flag
        // is then cleared, or FinishPlacement would replace it with one from the whole sphere.
        out.direction = ConeDirection(randomDirection ? NextDiskPoint() : q);
        directionIsRandom = false;
        return out;
    }
    case kBox: {
        // Centred on the origin: a boxX of 4 and a draw of 0.25 give x = 1, within -2..2.
        const float px = boxX * (0.5f - NextUnit());
        const float py = boxY * (0.5f - NextUnit());
        const float pz = boxZ * (0.5f - NextUnit());
        out.position = {px, py, pz};
        out.direction = {0.0f, 0.0f, 1.0f};
        return out;
    }
    case kMesh:
        return placementMode == kVertex ? PickVertex() : PickOnTriangles(placementMode == kEdge);
    case kConeShell: {
        const Vector2f e = NextRimPoint();
        out.position = {radius * e.x, radius * e.y, 0.0f};
        out.direction = ConeDirection(randomDirection ? NextDiskPoint() : e);
        directionIsRandom = false;
        return out;
    }
    case kConeVolume:
    case kConeVolumeShell: {
        const Vector2f base = type == kConeVolume ? NextDiskPoint() : NextRimPoint();
        out.direction = ConeDirection(base);
        const float height = length * NextUnit();
        // The direction is normalised so that height is a true distance along the slant. With a
        // random direction the position still follows the cone, since FinishPlacement swaps the
        // direction only afterwards.
        out.position = Vector3f(radius * base.x, radius * base.y, 0.0f) + NormalizeOrZero(out.direction) * height;
        return out;
    }
    default:
        break;
    }
    // The spheres: outward through the point, hemispheres on the positive side.
    if (type == kHemisphere || type == kHemisphereShell)
        out.position.z = std::fabs(out.position.z);
    // Left at the position's length; FinishPlacement normalises it.
    out.direction = out.position;
    return out;
}

// Every vertex is equally likely, whatever the size of its triangles, and vertices that no cached
// triangle uses can be picked too.
ShapeModule::Placement ShapeModule::PickVertex()
{
    const ShapeMeshVertex& vertex = m_Vertices[m_Random.Next() % m_Vertices.size()];
    return {vertex.position, vertex.normal, vertex.color};
}

ShapeModule::Placement ShapeModule::PickOnTriangles(bool edges)
{
    // Walks the running sum of areas up to a random share of the total. With areas 3 and 1, a draw
    // of 0.1 gives a target of 3.6, which the second triangle reaches at 4.
    const float target = (1.0f - NextUnit()) * m_TotalArea;
    // Stays chosen if rounding leaves the final sum just short of the target.
    const ShapeMeshTriangle* chosen = &m_Triangles.front();
    float sum = 0.0f;
    for (const ShapeMeshTriangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= target)
        {
            chosen = &triangle;
            break;
        }
    }
    float a = NextUnit();
    float b = NextUnit();
    // Folds the far half of the unit square back onto the triangle so that no weight is negative:
    // 0.8 and 0.6 become 0.2 and 0.4, leaving c = 0.4.
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    float c = 1.0f - a - b;
    // Moves the point onto an edge by dropping one corner's weight and sharing it between the
    // other two, so the sum stays 1: 0.2, 0.4, 0.4 becomes 0, 0.5, 0.5 in case 0.
    if (edges)
    {
        switch (m_Random.Next() % 3)
        {
        case 0:
            b = b + a / 2.0f;
            c = c + a / 2.0f;
            a = 0.0f;
            break;
        case 1:
            a = a + b / 2.0f;
            c = c + b / 2.0f;
            b = 0.0f;
            break;
        default:
            a = a + c / 2.0f;
            b = b + c / 2.0f;
            c = 0.0f;
            break;
        }
    }
    const ShapeMeshVertex& v0 = m_Vertices[chosen->indices[0]];
    const ShapeMeshVertex& v1 = m_Vertices[chosen->indices[1]];
    const ShapeMeshVertex& v2 = m_Vertices[chosen->indices[2]];
    const auto channel = [&](std::uint8_t c0, std::uint8_t c1, std::uint8_t c2) {
        const float blended = a * IntegerToNormalized(c0) + b * IntegerToNormalized(c1) + c * IntegerToNormalized(c2);
        return NormalizedToInteger<std::uint8_t>(std::clamp(blended, 0.0f, 1.0f));
    };
    Placement out;
    out.position = v0.position * a + v1.position * b + v2.position * c;
    out.direction = v0.normal * a + v1.normal * b + v2.normal * c;
    out.color = {channel(v0.color.r, v1.color.r, v2.color.r), channel(v0.color.g, v1.color.g, v2.color.g),
                 channel(v0.color.b, v1.color.b, v2.color.b), channel(v0.color.a, v1.color.a, v2.color.a)};
    return out;
}

void ShapeModule::FinishPlacement(ParticleBuffer& particles, std::size_t i, const Matrix4x4f& emitter,
                                  const Vector3f& scale, Vector3f position, Vector3f direction, bool directionIsRandom)
{
    if (directionIsRandom)
        direction = NextUnitVector();
    direction = NormalizeOrZero(direction);
    const Vector3f offset = Turn(emitter, Scale(position, scale));
    particles.place[i] = particles.place[i] + offset;
    // Read before motion is overwritten: only the length of the old motion survives, its direction
    // is dropped.
    const float speed = Magnitude(particles.motion[i]);
    particles.motion[i] = Turn(emitter, direction * speed);
    if (!particles.HasSpinAxis())
        return;
    // A level axis at right angles to the direction: (0.6, 0, 0.8) gives (0, 0.6, 0), then (0, 1,
    // 0). A direction close to z leaves almost nothing, so the offset and finally the y axis stand
    // in, which also keeps the division below away from zero.
    Vector3f axis(-direction.y, direction.x, 0.0f);
    if (!(SqrMagnitude(axis) > kSmallestAxisSquared))
        axis = Vector3f(-offset.y, offset.x, 0.0f);
    if (!(SqrMagnitude(axis) > kSmallestAxisSquared))
        axis = Vector3f::kYAxis;
    particles.spinAxis[i] = axis / Magnitude(axis);
}

void ShapeModule::ExtendBounds(Vector3f& min, Vector3f& max, const Vector3f& scale, float nearDistance,
                               float farDistance) const
{
    const float r = radius;
    const float alpha = angle / 360.0f * kTwoPi;
    const float sinAlpha = std::sin(alpha);
    Vector3f extentMin;
    Vector3f extentMax;
    switch (type)
    {
    case kSphere:
    case kSphereShell:
        extentMin = {-r, -r, -r};
        extentMax = {r, r, r};
        break;
    case kHemisphere:
    case kHemisphereShell:
        extentMin = {-r, -r, 0.0f};
        extentMax = {r, r, r};
        break;
    case kCone:
    case kConeShell:
        extentMin = {-r, -r, 0.0f};
        extentMax = {r, r, 0.0f};
        break;
    case kBox:
        extentMax = Vector3f(boxX, boxY, boxZ) * 0.5f;
        extentMin = -extentMax;
        break;
    case kMesh:
        if (m_CachedMesh != nullptr)
        {
            extentMin = m_MeshBounds.GetMin();
            extentMax = m_MeshBounds.GetMax();
        }
        break;
    // After Validate only the two cone volumes come here. Their side spreads as it rises: radius
    // 1, length 5 and angle 30 reach 3.5 sideways.
    default: {
        const float reach = r + length * sinAlpha;
        extentMin = {-reach, -reach, 0.0f};
        extentMax = {reach, reach, length * std::cos(alpha)};
        break;
    }
    }
    extentMin = Scale(extentMin, scale);
    extentMax = Scale(extentMax, scale);

    Vector3f directionMin(-1.0f, -1.0f, -1.0f);
    Vector3f directionMax(1.0f, 1.0f, 1.0f);
    if (randomDirection && type != kCone && type != kConeShell)
    {
        // With directions spanning -1..1 on each axis, a distance and its negative reach equally
        // far, so the sign is dropped.
        nearDistance = std::fabs(nearDistance);
        farDistance = std::fabs(farDistance);
    }
    else if (type == kHemisphere || type == kHemisphereShell)
        directionMin.z = 0.0f;
    else if (type == kBox)
    {
        directionMin = Vector3f::kZero;
        directionMax = Vector3f::kZAxis;
    }
    else if (type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell)
    {
        directionMin = {-sinAlpha, -sinAlpha, 0.0f};
        directionMax = {sinAlpha, sinAlpha, 1.0f};
    }
    // For a box of depth 1 at scale 1, near 0 and far 5, z runs from -0.5 to 5.5, as its
    // directions only go up z.
    for (int axis = 0; axis < 3; ++axis)
    {
        const float nearLow = directionMin[axis] * nearDistance;
        const float nearHigh = directionMax[axis] * nearDistance;
        min[axis] = std::min({extentMin[axis], extentMin[axis] + directionMin[axis] * farDistance, nearLow, nearHigh});
        max[axis] = std::max({extentMax[axis], extentMax[axis] + directionMax[axis] * farDistance, nearLow, nearHigh});
    }
}
