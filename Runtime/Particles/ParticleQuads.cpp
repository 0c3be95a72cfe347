/*
 * Expands each particle into a quad on the CPU. MakeParticleDrawContext works out the shared terms
 * and SetSheet then adds the texture sheet to the same context; WriteParticleQuads combines them
 * with the colours, sizes and frames held in the scratch. Each render mode only chooses the corner
 * directions, and WriteCorners turns these into vertices. Positions stay in view space, while
 * normals are taken back out of it through the inverse view matrix.
 */
#include "Particles/ParticleQuads.h"

#include "Graphics/Cameras/Camera.h"
#include "Particles/ParticleBuffer.h"
#include "Particles/ParticleRenderScratch.h"
#include "Particles/SaturatingConvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
constexpr float kDegreesToRadians = 0.0174532924f;
// Makes the corner directions of a facing quad, which are of length sqrt 2, unit length.
constexpr float kFacingCornerFactor = 0.70710677f;
constexpr float kSmallLength = 1e-5f;

// Vectors too short to have a reliable direction become zero instead of being divided by almost
// nothing.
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
    // The third coordinate is the depth, so both points lie on the far plane, at the left and
    // right ends of one pixel row.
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

// The texture coordinates of the four corners in the frame of a sheet.
using CornerUVs = std::array<std::array<float, 2>, 4>;

// Corners run from top-left clockwise, with v = 1 at the top.
constexpr CornerUVs kWholeTexture = {{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};

// Frames count along the rows from the top-left. On a sheet of 4 by 2, frame 5 is row 1, column 1:
// u runs from 0.25 to 0.5 and v from 0.5 at the top to 0 at the bottom. `tilesX` must not be 0,
// which SetSheet ensures.
CornerUVs FrameUVs(const ParticleDrawContext& context, std::uint32_t frame)
{
    const auto tilesX = static_cast<std::uint32_t>(context.tilesX);
    const std::uint32_t row = frame / tilesX;
    const std::uint32_t column = frame - row * tilesX;
    const float left = static_cast<float>(column) * context.inverseTilesX;
    const float right = static_cast<float>(column + 1) * context.inverseTilesX;
    const float top = 1.0f - static_cast<float>(row) * context.inverseTilesY;
    const float bottom = 1.0f - static_cast<float>(row + 1) * context.inverseTilesY;
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}};
}

// Corners 2 and 3 mirror the first two. A stretched quad uses only the first direction: corners 0
// and 3 sit at the centre, 1 and 2 at the tail. For the other modes `tail` is not read.
void WriteCorners(ParticleQuadVertex* quad, const ParticleDrawContext& context, const Vector3f& center,
                  const Vector3f& tail, const CornerDirections& directions, float half, bool stretched, ColorRGBA color,
                  const CornerUVs& uvs, const CornerUVs& nextUVs, float blend)
{
    const CornerDirections offsets{directions.first * half, directions.second * half};
    // Built from the directions before they are scaled by `half`, so the size of a quad does not
    // affect its normals.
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
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        quad[corner].color = color;
        quad[corner].uv[0] = uvs[corner][0];
        quad[corner].uv[1] = uvs[corner][1];
        quad[corner].nextUV[0] = nextUVs[corner][0];
        quad[corner].nextUV[1] = nextUVs[corner][1];
        quad[corner].nextUV[2] = blend;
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
        // Transformed as a vector, so the camera's position does not enter.
        context.cameraVelocity = view.MultiplyVector3(camera->GetVelocity());
        const float width = ViewWidthAtFarPlane(*camera);
        // An orthographic view is equally wide at every depth, so its limit is constant. In
        // perspective the limit grows with distance, and the slope is negative because view space
        // has negative z in front of the camera: width 100, maximum size 0.5 and far plane 200
        // give -0.25, so at z = -40 a quad may measure 10.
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
        // The side vector has no height and `up` is the world's Y axis, so these quads stay
        // vertical however the camera tilts.
        const Vector3f side = NormalizedOrZero(Vector3f(view[10], 0.0f, -view[8]));
        context.right = view.MultiplyVector3(side);
        context.up = view.MultiplyVector3(Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        // World -X and +Z, so a flat quad lies in the horizontal plane. The remaining modes never
        // read these axes.
        context.right = view.MultiplyVector3(Vector3f(-1.0f, 0.0f, 0.0f));
        context.up = view.MultiplyVector3(Vector3f(0.0f, 0.0f, 1.0f));
    }

    // Turns the setting into a blend of two parts: at 0 the normals point wholly towards the
    // corners, at 1 wholly along the facing direction. Cosine and sine weight the parts.
    const float angle = settings.normalDirection * 90.0f * kDegreesToRadians;
    const float cornerScale = settings.renderMode == kParticleCameraFacing ? kFacingCornerFactor : 1.0f;
    context.cornerNormalFactor = std::cos(angle) * cornerScale;
    Vector3f facing(0.0f, 0.0f, 1.0f);
    if (settings.renderMode == kParticleFlatHorizontal || settings.renderMode == kParticleUprightFacing)
        facing = view.MultiplyVector3(NormalizedOrZero(Cross(context.right, context.up)));
    context.facingNormal = context.inverseView.MultiplyVector3(facing) * std::sin(angle);
    return context;
}

void SetSheet(ParticleDrawContext& context, int tilesX, int tilesY, bool hasFrames)
{
    // At least one tile each way keeps the reciprocals below finite.
    context.tilesX = std::max(tilesX, 1);
    context.tilesY = std::max(tilesY, 1);
    // Multiplied as floats, so large tile counts cannot overflow an int.
    context.frameCount = static_cast<float>(context.tilesX) * static_cast<float>(context.tilesY);
    context.inverseTilesX = 1.0f / static_cast<float>(context.tilesX);
    context.inverseTilesY = 1.0f / static_cast<float>(context.tilesY);
    context.hasFrames = hasFrames;
}

// `target` is indexed from `first`, while the particles and the scratch are indexed from 0. The
// target needs 4 * (end - first) vertices, and the scratch must already hold the render data of
// the range.
void WriteParticleQuads(std::span<ParticleQuadVertex> target, const ParticleDrawContext& context,
                        const ParticleDrawSettings& settings, const ParticleBuffer& particles,
                        const ParticleRenderScratch& scratch, std::size_t first, std::size_t end)
{
    const std::span<const ColorRGBA> colors(scratch.colors.data(), scratch.colors.size());
    const std::span<const float> sizes(scratch.sizes.data(), scratch.sizes.size());
    // The context asks for frames and the scratch tells whether it has them; unless both agree,
    // the whole texture is shown with no blend.
    const bool frames = context.hasFrames && scratch.hasFrames;
    for (std::size_t i = first; i < end; ++i)
    {
        CornerUVs uvs = kWholeTexture;
        CornerUVs nextUVs = kWholeTexture;
        float blend = 0.0f;
        if (frames)
        {
            // With a frame value of 0.34 and 8 frames the position is 2.72; converted to frame 2,
            // it leaves a blend of 0.72 towards frame 3.
            const float position = scratch.frames[i] * context.frameCount;
            const std::uint32_t frame = SaturatingConvert<std::uint32_t>(position);
            uvs = FrameUVs(context, frame);
            nextUVs = FrameUVs(context, frame + 1);
            blend = position - static_cast<float>(frame);
        }
        ParticleQuadVertex* quad = &target[4 * (i - first)];
        const Vector3f center = context.modelView.MultiplyPoint3(particles.place[i]);
        const float renderSize = sizes[i];
        // The depth limit caps the drawn width; `renderSize` keeps the uncapped value for the
        // stretched length.
        const float size = std::min(renderSize, center.z * context.sizeSlope + context.sizeConstant);
        const float half = size * 0.5f;
        const float c = std::cos(particles.angle[i]);
        const float s = std::sin(particles.angle[i]);

        switch (settings.renderMode)
        {
        case kParticleVelocityStretched: {
            // The particle's motion is brought into view space first, because the camera's
            // velocity is already there.
            const Vector3f velocity =
                context.modelView.MultiplyVector3(particles.motion[i] + particles.extraMotion[i]) -
                context.cameraVelocity * settings.cameraVelocityScale;
            Vector3f tail = center;
            Vector3f side(1.0f, 0.0f, 0.0f);
            const float speedSquared = SqrMagnitude(velocity);
            // The threshold applies to the squared speed. Below it the tail stays at the centre
            // and the quad has no area; this also keeps the division by speed sound.
            if (speedSquared > kSmallLength)
            {
                const float speed = std::sqrt(speedSquared);
                // The tail trails behind the motion by speed * velocityScale + lengthScale *
                // renderSize. Speed 4, scales 0.5 and 2, and size 1 give 2 + 2 = 4.
                tail = center - velocity * (settings.velocityScale + settings.lengthScale * renderSize / speed);
                // The cross product of tail and centre with its z dropped. The eye is the
                // view-space origin, so this is perpendicular to the streak as seen on screen.
                side = Vector3f(center.z * tail.y - center.y * tail.z, center.x * tail.z - center.z * tail.x, 0.0f);
                const float flatLength = std::sqrt(side.x * side.x + side.y * side.y);
                // A particle flying straight along the line of sight has no such side; its quad
                // gets zero width instead of a division by 0.
                side = flatLength > 0.0f ? side / flatLength : Vector3f::kZero;
            }
            WriteCorners(quad, context, center, tail, {side, side}, half, true, colors[i], uvs, nextUVs, blend);
            break;
        }
        case kParticleFlatHorizontal:
        case kParticleUprightFacing: {
            // Rotates the two axes by the particle's angle within their plane; at angle 0 these
            // are `right` and `up` themselves.
            const Vector3f along = context.right * c + context.up * s;
            const Vector3f across = context.up * c - context.right * s;
            WriteCorners(quad, context, center, center, {along, across}, half, false, colors[i], uvs, nextUVs, blend);
            break;
        }
        default: {
            // At angle 0 these are (-1, 1) and (1, 1), top-left and top-right. Times half the
            // size, they make a square whose side is the size.
            const Vector3f along(s - c, s + c, 0.0f);
            const Vector3f across(s + c, c - s, 0.0f);
            WriteCorners(quad, context, center, center, {along, across}, half, false, colors[i], uvs, nextUVs, blend);
            break;
        }
        }
    }
}
