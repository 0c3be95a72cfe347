#include "Particles/ParticleQuads.h"

#include "Graphics/Cameras/Camera.h"
#include "Particles/ParticleBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kDegreesToRadians = 0.0174532924f;
// Makes the corner directions of a facing quad, which are of length sqrt 2, unit length.
constexpr float kFacingCornerFactor = 0.70710677f;
constexpr float kSmallLength = 1e-5f;

Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(SqrMagnitude(v));
    return length > kSmallLength ? v / length : Vector3f::kZero;
}

// The width of the camera's view at its far plane, the measure of the largest quad.
float ViewWidthAtFarPlane(const Camera& camera)
{
    const Rectf rect = camera.GetPixelRect();
    const float farClip = camera.GetFar();
    const Vector3f left = camera.ScreenToWorldPoint({0.0f, 0.0f, farClip});
    const Vector3f right = camera.ScreenToWorldPoint({rect.width, 0.0f, farClip});
    return std::sqrt(SqrMagnitude(right - left));
}

// The directions from a quad's centre to its first two corners; the other two lie opposite them.
struct CornerDirections
{
    Vector3f first;
    Vector3f second;
};

void WriteCorners(ParticleQuadVertex* quad, const ParticleDrawContext& context, const Vector3f& center,
                  const Vector3f& tail, const CornerDirections& directions, float half, bool stretched, ColorRGBA color)
{
    const CornerDirections offsets{directions.first * half, directions.second * half};
    const Vector3f firstNormal = context.inverseView.MultiplyVector3(directions.first * context.cornerNormalFactor);
    const Vector3f secondNormal = context.inverseView.MultiplyVector3(directions.second * context.cornerNormalFactor);
    if (stretched)
    {
        quad[0].position = center + offsets.first;
        quad[1].position = tail + offsets.first;
        quad[2].position = tail - offsets.first;
        quad[3].position = center - offsets.first;
        quad[0].normal = context.facingNormal + firstNormal;
        quad[1].normal = context.facingNormal + firstNormal;
        quad[2].normal = context.facingNormal - firstNormal;
        quad[3].normal = context.facingNormal - firstNormal;
    }
    else
    {
        quad[0].position = center + offsets.first;
        quad[1].position = center + offsets.second;
        quad[2].position = center - offsets.first;
        quad[3].position = center - offsets.second;
        quad[0].normal = context.facingNormal + firstNormal;
        quad[1].normal = context.facingNormal + secondNormal;
        quad[2].normal = context.facingNormal - firstNormal;
        quad[3].normal = context.facingNormal - secondNormal;
    }
    static constexpr float kCornerUV[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        quad[corner].color = color;
        quad[corner].uv[0] = kCornerUV[corner][0];
        quad[corner].uv[1] = kCornerUV[corner][1];
        quad[corner].nextUV[0] = kCornerUV[corner][0];
        quad[corner].nextUV[1] = kCornerUV[corner][1];
        quad[corner].nextUV[2] = 0.0f;
        quad[corner].nextUV[3] = 0.0f;
    }
}
} // namespace

ParticleDrawContext MakeParticleDrawContext(const Matrix4x4f& view, const Matrix4x4f& particleSpace,
                                            const ParticleDrawSettings& settings, const Camera* camera)
{
    ParticleDrawContext context;
    context.view = view;
    context.modelView = view * particleSpace;
    Matrix4x4f::InvertGeneral3D(view, context.inverseView);
    if (camera != nullptr)
    {
        context.cameraVelocity = view.MultiplyVector3(camera->GetVelocity());
        const float width = ViewWidthAtFarPlane(*camera);
        if (camera->GetOrthographic())
            context.sizeConstant = width * settings.maxParticleSize;
        else
            context.sizeSlope = -width * settings.maxParticleSize / camera->GetFar();
    }
    else
    {
        // Without a camera nothing limits the size.
        context.sizeConstant = std::numeric_limits<float>::max();
    }

    if (settings.renderMode == kParticleUprightFacing)
    {
        const Vector3f side = NormalizedOrZero(Vector3f(view[10], 0.0f, -view[8]));
        context.right = view.MultiplyVector3(side);
        context.up = view.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        context.right = view.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        context.up = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    }

    const float angle = settings.normalDirection * 90.0f * kDegreesToRadians;
    const float cornerScale = settings.renderMode == kParticleCameraFacing ? kFacingCornerFactor : 1.0f;
    context.cornerNormalFactor = std::cos(angle) * cornerScale;
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleFlatHorizontal || settings.renderMode == kParticleUprightFacing)
        facing = view.MultiplyVector3(NormalizedOrZero(Cross(context.right, context.up)));
    context.facingNormal = context.inverseView.MultiplyVector3(facing) * std::sin(angle);
    return context;
}

void WriteParticleQuads(std::span<ParticleQuadVertex> target, const ParticleDrawContext& context,
                        const ParticleDrawSettings& settings, const ParticleBuffer& particles,
                        std::span<const ColorRGBA> colors, std::span<const float> sizes, std::size_t first,
                        std::size_t end)
{
    for (std::size_t i = first; i < end; ++i)
    {
        ParticleQuadVertex* quad = &target[4 * (i - first)];
        const Vector3f center = context.modelView.MultiplyPoint3(particles.place[i]);
        const float renderSize = sizes[i];
        const float size = std::min(renderSize, center.z * context.sizeSlope + context.sizeConstant);
        const float half = size * 0.5f;
        const float c = std::cos(particles.angle[i]);
        const float s = std::sin(particles.angle[i]);

        switch (settings.renderMode)
        {
        case kParticleVelocityStretched: {
            const Vector3f velocity =
                context.modelView.MultiplyVector3(particles.motion[i] + particles.extraMotion[i]) -
                context.cameraVelocity * settings.cameraVelocityScale;
            Vector3f tail = center;
            Vector3f side(1.0f, 0.0f, 0.0f);
            const float speedSquared = SqrMagnitude(velocity);
            if (speedSquared > kSmallLength)
            {
                const float speed = std::sqrt(speedSquared);
                tail = center - velocity * (settings.velocityScale + settings.lengthScale * renderSize / speed);
                side = Vector3f(center.z * tail.y - center.y * tail.z, center.x * tail.z - center.z * tail.x, 0.0f);
                const float flatLength = std::sqrt(side.x * side.x + side.y * side.y);
                side = flatLength > 0.0f ? side / flatLength : Vector3f::kZero;
            }
            WriteCorners(quad, context, center, tail, {side, side}, half, true, colors[i]);
            break;
        }
        case kParticleFlatHorizontal:
        case kParticleUprightFacing: {
            const Vector3f along = context.right * c + context.up * s;
            const Vector3f across = context.up * c - context.right * s;
            WriteCorners(quad, context, center, center, {along, across}, half, false, colors[i]);
            break;
        }
        default: {
            const Vector3f along(s - c, s + c, 0.0f);
            const Vector3f across(s + c, c - s, 0.0f);
            WriteCorners(quad, context, center, center, {along, across}, half, false, colors[i]);
            break;
        }
        }
    }
}
