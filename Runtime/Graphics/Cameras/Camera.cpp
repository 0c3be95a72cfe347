/*
 * Turns a camera's settings and transform into matrices, converts points between world, viewport
 * and screen, and renders the camera's view of the scene. The projection is cached and rebuilt
 * when it is read after a change, while the view matrix is computed from the transform on each
 * call. Render drives the rest: it picks the target, culls, lists and sorts the entries, draws
 * them or restores a kept picture, then runs image filters and the overlay. Messages to scripts go
 * out between these steps and may destroy the camera, so Render checks a PPtr to itself before it
 * goes on using members.
 */
#include "Graphics/Cameras/Camera.h"

#include "Core/Math/Intersection.h"
#include "Core/Process/CommandLine.h"
#include "Graphics/Cameras/CameraDepthTexture.h"
#include "Graphics/Cameras/CameraTargets.h"
#include "Graphics/Cameras/KeptPicture.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/MagnifiedDraws.h"
#include "Graphics/Cameras/OpaqueDraws.h"
#include "Graphics/Cameras/RenderLoopState.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Renderers/IntermediateRenderer.h"
#include "Graphics/Renderers/RenderMaterials.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/RendererBatch.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"

#include <algorithm>
#include <cmath>

// The strings, not the member names, identify the fields, and some contain spaces; renaming a
// member must leave its string alone. Each Align pads after a lone flag, before the next field.
template <class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view");
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Align();
    transfer.Transfer(m_DepthTextureMode, "m_DepthTextureMode");
}

INSTANTIATE_OBJECT_TRANSFER(Camera);

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    // Transferred values bypass the setters, so a projection built from the old ones must not
    // survive.
    MarkMatricesDirty();
}

void Camera::AddToManager()
{
    MarkMatricesDirty();
    GetRenderManager().AddCamera(*this);
}

void Camera::RemoveFromManager()
{
    m_Picture.Forget();
    GetRenderManager().RemoveCamera(*this);
    // Without this, a camera added again at another place would report the jump as velocity: 100
    // units in a frame of 0.02 seconds would read as 5000 units a second.
    m_HasLastPosition = false;
}

void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    MarkMatricesDirty();
}

void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkMatricesDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkMatricesDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkMatricesDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkMatricesDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // Depth does not enter the matrices, so only the manager has to know.
    GetRenderManager().CameraChanged(*this);
}

void Camera::SetClearFlags(std::uint32_t flags)
{
    m_ClearFlags = flags;
}

void Camera::SetTargetTextureID(InstanceID texture)
{
    m_TargetTexture.instanceID = texture;
    GetRenderManager().CameraChanged(*this);
    // The new target may have another shape than the old one, which changes an implicit aspect and
    // with it the projection.
    WindowSizeChanged();
}

// Either buffer being set makes CanKeepPicture answer false.
void Camera::SetTargetBuffers(void* colorBuffer, void* depthBuffer)
{
    m_TargetColorBuffer = colorBuffer;
    m_TargetDepthBuffer = depthBuffer;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    WindowSizeChanged();
}

// The normalized rectangle is cut to the unit square before it is scaled: x 0.5 and width 0.75 on
// a window 800 pixels wide give x 400 and width 400. `zeroOrigin` leaves out the window's own
// offset but keeps the viewport's offset inside it.
Rectf Camera::GetCameraRect(bool zeroOrigin) const
{
    Rectf window = GetRenderManager().GetWindowRect();
    // A camera with a target texture covers the texture, not the window.
    if (RenderTexture* target = GetTargetTexture())
    {
        int width = 0;
        int height = 0;
        GetCameraTargets()->GetSize(*target, width, height);
        window = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    Rectf viewport = m_NormalizedViewPortRect;
    viewport.Intersect({0.0f, 0.0f, 1.0f, 1.0f});
    Rectf pixels{viewport.x * window.width, viewport.y * window.height, viewport.width * window.width,
                 viewport.height * window.height};
    if (!zeroOrigin)
    {
        pixels.x += window.x;
        pixels.y += window.y;
    }
    return pixels;
}

// Null without a CameraTargets or an assigned texture, and the camera then covers the window. A
// non-null answer implies that GetCameraTargets is not null, which GetCameraRect relies on.
RenderTexture* Camera::GetTargetTexture() const
{
    CameraTargets* targets = GetCameraTargets();
    if (targets == nullptr || m_TargetTexture.instanceID == kNoInstanceID)
        return nullptr;
    return targets->Resolve(m_TargetTexture.instanceID);
}

// An aspect given to SetAspect holds until ResetAspect, whatever the window does. Otherwise the
// pixel rectangle decides, 1920 by 1080 giving about 1.78, and a zero height gives 1 instead of a
// division by zero.
float Camera::GetAspect() const
{
    if (!m_ImplicitAspect)
        return m_Aspect;
    const Rectf rect = GetCameraRect(true);
    return rect.height != 0.0f ? rect.width / rect.height : 1.0f;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    MarkMatricesDirty();
}

void Camera::ResetAspect()
{
    m_ImplicitAspect = true;
    MarkMatricesDirty();
}

void Camera::WindowSizeChanged()
{
    MarkMatricesDirty();
}

// The z scale of -1 turns the transform's forward axis into the view's -z: a point 5 units ahead
// gets an eye z of -5, which is why depths in this file are taken as -eye.z. The transform's scale
// is left out, and without a transform only the flip remains.
Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    Matrix4x4f view = Matrix4x4f::kIdentity;
    view.SetScale({1.0f, 1.0f, -1.0f});
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr)
        view *= transform->GetWorldToLocalMatrixNoScale();
    return view;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    Matrix4x4f::InvertGeneral3D(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

// Const, yet it may rewrite the cached matrix, so the first read after a change must not happen on
// two threads at once. A matrix from SetProjectionMatrix is returned as it was given.
const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_DirtyMatrices && m_ImplicitProjection)
        UpdateMatrices();
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    // The stored matrix does not come from the camera's fields, so it counts as stale;
    // GetProjectionMatrix ignores the flag while the override lasts.
    m_DirtyMatrices = true;
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    MarkMatricesDirty();
}

void Camera::UpdateMatrices() const
{
    if (m_Orthographic)
    {
        // The orthographic size is half the height of the view: size 5 at an aspect of 1.6 shows
        // 16 by 10 units.
        const float halfWidth = m_OrthographicSize * GetAspect();
        m_ProjectionMatrix.SetOrtho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_NearClip,
                                    m_FarClip);
    }
    else
    {
        m_ProjectionMatrix.SetPerspective(m_FieldOfView, GetAspect(), m_NearClip, m_FarClip);
    }
    m_DirtyMatrices = false;
}

Matrix4x4f Camera::GetWorldToClipMatrix() const
{
    // Points are column vectors, so the projection stands on the left and the view is applied
    // first.
    Matrix4x4f clip = GetProjectionMatrix();
    clip *= GetWorldToCameraMatrix();
    return clip;
}

namespace
{
struct ClipPoint
{
    float x, y, z, w;
};

// Treats the point as having a w of 1 and keeps the resulting w, which the caller must test before
// dividing.
ClipPoint MultiplyPoint4(const Matrix4x4f& m, const Vector3f& p)
{
    return {m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
            m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
            m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3),
            m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3)};
}
} // namespace

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    const Vector3f eye = GetWorldToCameraMatrix().MultiplyPoint3(world);
    const ClipPoint clip = MultiplyPoint4(GetProjectionMatrix(), eye);
    // A point in the camera's plane has no projection; report the centre rather than infinities.
    if (clip.w == 0.0f)
        return {0.5f, 0.5f, -eye.z};
    // Maps the range -1 to 1 onto 0 to 1: a clip x of 2 with a w of 4 gives 0.5 and then 0.75. The
    // z returned is the distance along the view in world units, negative behind the camera, and
    // not a depth buffer value.
    return {(clip.x / clip.w + 1.0f) * 0.5f, (clip.y / clip.w + 1.0f) * 0.5f, -eye.z};
}

Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    // Screen points count from the corner of the window or texture, so the offset in this
    // rectangle is only the viewport's own.
    const Rectf rect = GetCameraRect(true);
    return {viewport.x * rect.width + rect.x, viewport.y * rect.height + rect.y, viewport.z};
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf rect = GetCameraRect(true);
    // An empty rectangle cannot be inverted; its coordinate becomes 0 instead of a division by
    // zero.
    const float x = rect.width != 0.0f ? (screen.x - rect.x) / rect.width : 0.0f;
    const float y = rect.height != 0.0f ? (screen.y - rect.y) / rect.height : 0.0f;
    return {x, y, screen.z};
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    Matrix4x4f inverseProjection;
    // A projection without an inverse defines no view ray, so the camera's own position is the
    // answer.
    if (!Matrix4x4f::InvertFull(GetProjectionMatrix(), inverseProjection))
        return GetCameraToWorldMatrix().GetPosition();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // The points of the view ray on the near and far planes, in view space; the wanted one lies between at
    // the given distance along the view.
    const Vector3f nearPoint = inverseProjection.PerspectiveMultiplyPoint3({ndcX, ndcY, -1.0f});
    const Vector3f farPoint = inverseProjection.PerspectiveMultiplyPoint3({ndcX, ndcY, 1.0f});
    const float nearDepth = -nearPoint.z;
    const float farDepth = -farPoint.z;
    const float span = farDepth - nearDepth;
    // With planes at depths 1 and 101, a z of 26 gives t = 0.25. t is not clamped: a depth outside
    // the planes extrapolates along the same ray.
    const float t = span != 0.0f ? (viewport.z - nearDepth) / span : 0.0f;
    const Vector3f eye = nearPoint + (farPoint - nearPoint) * t;
    return GetCameraToWorldMatrix().MultiplyPoint3(eye);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Two points at the same viewport position, one unit of depth apart, give the direction, which
// works for perspective and orthographic views alike. The ray starts at the near distance, not at
// the camera. Should both points coincide, as they do when the projection has no inverse, the
// direction falls back to +z.
Ray Camera::ScreenPointToRay(const Vector3f& screen) const
{
    const Vector3f viewport = ScreenToViewportPoint(screen);
    const Vector3f origin = ViewportToWorldPoint({viewport.x, viewport.y, m_NearClip});
    const Vector3f further = ViewportToWorldPoint({viewport.x, viewport.y, m_NearClip + 1.0f});
    const Vector3f along = further - origin;
    const float length = Magnitude(along);
    return {origin, length > 0.0f ? along * (1.0f / length) : Vector3f(0.0f, 0.0f, 1.0f)};
}

void Camera::UpdateVelocity(float deltaTime)
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    // The first call after registration has no earlier position, and a delta of zero cannot be
    // divided by; both give zero velocity. Otherwise 0.5 units in 0.02 seconds make 25 units a
    // second.
    m_Velocity = m_HasLastPosition && deltaTime > 0.0f ? (position - m_LastPosition) * (1.0f / deltaTime) : Vector3f();
    m_LastPosition = position;
    m_HasLastPosition = true;
}

void Camera::AddImageFilter(const ImageFilter& filter)
{
    m_ImageFilters.push_back(filter);
}

void Camera::RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback callback)
{
    // Removes each entry with this pair, so a filter that was added twice is gone after one call.
    std::erase_if(m_ImageFilters, [&](const ImageFilter& filter) {
        return filter.behaviour == behaviour && filter.callback == callback;
    });
}

// A point is inside the view when -w <= x <= w, and likewise for y and z; w + x >= 0 is the last
// row plus the first, w - x >= 0 the last minus the first. The planes come as left, right, bottom,
// top, near, far, with normals pointing inwards. Normal and distance are divided by the same
// length, so that a plane equation yields true distances.
std::array<Plane, 6> ExtractProjectionPlanes(const Matrix4x4f& m)
{
    const auto row = [&](int r) { return std::array<float, 4>{m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)}; };
    const auto r0 = row(0);
    const auto r1 = row(1);
    const auto r2 = row(2);
    const auto r3 = row(3);
    const auto plane = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float sign) {
        Plane p;
        p.normal = {a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2]};
        p.distance = a[3] + sign * b[3];
        const float length = Magnitude(p.normal);
        if (length > 0.0f)
        {
            p.normal = p.normal * (1.0f / length);
            p.distance /= length;
        }
        return p;
    };
    return {plane(r3, r0, 1.0f),  plane(r3, r0, -1.0f), plane(r3, r1, 1.0f),
            plane(r3, r1, -1.0f), plane(r3, r2, 1.0f),  plane(r3, r2, -1.0f)};
}

void SortRenderEntries(std::vector<RenderEntry>& entries)
{
    // Up to the last opaque queue, near goes before far, so that nearer surfaces can hide what
    // comes later; beyond it, far goes before near, as blending needs. Depths 3 and 8 are drawn as
    // 3, 8 in the first case and as 8, 3 in the second. The sort is stable, so equal entries, such
    // as the materials of one renderer in one queue, keep their listed order.
    std::stable_sort(entries.begin(), entries.end(), [](const RenderEntry& a, const RenderEntry& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.queue <= kLastOpaqueQueue)
            return a.sortValue < b.sortValue;
        return a.sortValue > b.sortValue;
    });
}

float Camera::SortValueOf(const BaseRenderer& renderer, const Vector3f& center) const
{
    // A larger fudge makes a renderer count as nearer: depth 10 with a fudge of 2 sorts as 8,
    // which draws it earlier among opaque entries and later among blended ones.
    const Vector3f eye = GetWorldToCameraMatrix().MultiplyPoint3(center);
    // Depth along the view for both kinds of projection: what decides which of two overlapping draws is in front.
    return -eye.z - renderer.GetSortingFudge();
}

void Camera::Cull(std::vector<int>& visibleNodes)
{
    RendererScene& scene = GetRendererScene();
    // Has to precede the walk, or a renderer that moved would be tested against the box of its old
    // place.
    scene.RecalculateDirtyBounds();
    const std::array<Plane, 6> planes = ExtractProjectionPlanes(GetWorldToClipMatrix());
    const std::uint32_t mask = GetCullingMask();
    for (int handle = 0; handle < scene.GetNodeCount(); ++handle)
    {
        const SceneNode& node = scene.GetNode(handle);
        // A node in layer 5 needs bit 5 of the mask, the value 32. The & 31 keeps the shift below
        // the width of the integer, past which it would be undefined.
        if (node.renderer == nullptr || (mask & (1u << (node.layer & 31))) == 0)
            continue;
        if (!IntersectAABBFrustum(node.worldAABB, planes))
            continue;
        visibleNodes.push_back(handle);
    }
    scene.CullAnimations(planes, mask);
    // Messages come after the walk, and each renderer is looked up again: a receiver may remove renderers, which
    // the scene only marks while a camera renders.
    for (const int handle : visibleNodes)
    {
        SceneNode& node = scene.GetNode(handle);
        node.seenThisFrame = true;
        if (node.renderer != nullptr && !node.renderer->IsVisible())
            node.renderer->BecameVisible();
    }
}

void Camera::Cull(std::vector<RenderEntry>& entries, std::vector<int>& visibleNodes)
{
    // Looks the camera up anew at each Get, so it can answer null after a destruction that would
    // leave `this` dangling.
    const PPtr<Camera> self(this);
    Cull(visibleNodes);
    // A receiver of OnBecameVisible may have destroyed this camera.
    if (self.Get() != nullptr)
        ListEntries(visibleNodes, entries);
}

// Makes one entry for each material of a renderer, all with the depth of the renderer's centre;
// three materials give three entries, which may fall into different queues. Intermediate renderers
// are no scene nodes: they are tested against mask and frustum here and get the handle -1, which
// IsLive accepts without a lookup.
void Camera::ListEntries(const std::vector<int>& visibleNodes, std::vector<RenderEntry>& entries) const
{
    RendererScene& scene = GetRendererScene();
    const std::array<Plane, 6> planes = ExtractProjectionPlanes(GetWorldToClipMatrix());
    const std::uint32_t mask = GetCullingMask();
    RenderMaterials* materials = GetRenderMaterials();

    const auto addEntries = [&](BaseRenderer& renderer, int handle, const AABB& bounds) {
        const float sortValue = SortValueOf(renderer, bounds.center);
        for (int index = 0; index < renderer.GetMaterialCount(); ++index)
        {
            const InstanceID material = renderer.GetMaterialID(index);
            const int queue = materials != nullptr ? materials->GetRenderQueue(material) : kGeometryQueue;
            entries.push_back({&renderer, handle, index, queue, sortValue});
        }
    };

    for (const int handle : visibleNodes)
    {
        const SceneNode& node = scene.GetNode(handle);
        if (node.renderer != nullptr)
            addEntries(*node.renderer, handle, node.worldAABB);
    }
    for (const auto& request : GetIntermediateRenderers().Get())
    {
        if ((mask & (1u << (request->GetLayer() & 31))) == 0)
            continue;
        const AABB& bounds = request->GetWorldAABB();
        if (IntersectAABBFrustum(bounds, planes))
            addEntries(*request, -1, bounds);
    }
}

void Camera::SetupDevice(const Rectf& viewport) const
{
    GfxDevice& device = GetGfxDevice();
    // Must come before ClearTarget, which reads the viewport back from the device as the rectangle
    // to clear.
    SetGLViewport(viewport);
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(GetWorldToCameraMatrix());
    if (const RenderSettings* settings = GetRenderSettings())
        settings->ApplyToDevice();
    else
        DisableSceneFog(device);
}

namespace
{
// A renderer that left the scene during this render is skipped.
bool IsLive(const RenderEntry& entry)
{
    return entry.sceneHandle < 0 || GetRendererScene().GetNode(entry.sceneHandle).renderer != nullptr;
}
} // namespace

// Demands that the camera draws straight to the window, without filters, depth texture, separate
// buffers or active lights. A camera that clears nothing is refused, while one that clears only
// depth qualifies.
bool Camera::CanKeepPicture() const
{
    if (!KeptPicture::IsOn())
        return false;
    const bool clears = m_ClearFlags == kClearSolidColor || m_ClearFlags == kClearSkybox;
    return (clears || m_ClearFlags == kClearDepthOnly) && GetTargetTexture() == nullptr && m_ImageFilters.empty() &&
           m_DepthTextureMode == kDepthTextureNone && m_TargetColorBuffer == nullptr &&
           m_TargetDepthBuffer == nullptr && GetActiveLights().empty();
}

// A skybox camera clears colour, depth and stencil just as a solid colour one does. Clearing only
// depth takes the stencil along and leaves the colour, and with other flags nothing is cleared.
void Camera::ClearTarget() const
{
    std::uint32_t clear = 0;
    if (m_ClearFlags == kClearSkybox || m_ClearFlags == kClearSolidColor)
        clear = kClearAll;
    else if (m_ClearFlags == kClearDepthOnly)
        clear = kClearDepth | kClearStencil;
    if (clear == 0)
        return;
    // Clearing ignores the viewport: a camera that covers part of the target clears only its own rectangle.
    GfxDevice& device = GetGfxDevice();
    const GfxViewport area = device.GetViewport();
    device.SetScissorRect(area.x, area.y, area.width, area.height);
    device.Clear(clear, {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a}, 1.0f, 0);
    device.DisableScissor();
}

// Joins neighbouring entries into numbered batches and draws those from number `first` on. Earlier
// batches are still formed and counted, so that a number means the same batch whatever `first` is:
// with 2, batches 0 and 1 are built but not drawn, and `drawn` first hears of 2. The entries must
// already be sorted, since batching never reorders them.
void Camera::DrawEntries(const std::vector<RenderEntry>& entries, int first, const std::function<void(int)>& drawn)
{
    RenderMaterials* materials = GetRenderMaterials();
    if (materials == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // VELTO_OPAQUE_DRAWS=0 blends every draw as its pass says, as the kept-parts benchmark needs.
    static const bool s_DrawsOpaque = IsEnvironmentSwitchOn("VELTO_OPAQUE_DRAWS");
    std::vector<bool> opaqueDraws(entries.size(), false);
    // Worked out for the whole list beforehand, because the batching below compares the answers of
    // neighbours.
    for (std::size_t index = 0; index < entries.size() && s_DrawsOpaque; ++index)
        opaqueDraws[index] = IsLive(entries[index]) && DrawsOpaque(entries[index]);
    // VELTO_MAGNIFIED_DRAWS=0 samples every mip chain as its texture says, as the kept-parts benchmark needs.
    static const bool s_SamplesBaseLevels = IsEnvironmentSwitchOn("VELTO_MAGNIFIED_DRAWS");
    const Matrix4x4f worldToClip = GetWorldToClipMatrix();
    const GfxViewport viewport = device.GetViewport();
    std::vector<std::uint32_t> magnified(entries.size(), 0);
    for (std::size_t index = 0; index < entries.size() && s_SamplesBaseLevels; ++index)
        magnified[index] = IsLive(entries[index]) ? MagnifiedTextureOf(entries[index], worldToClip, viewport) : 0;
    const auto isLive = IsLive;
    RendererBatch batch;
    std::size_t next = 0;
    int batchNumber = -1;
    while (next < entries.size())
    {
        const bool opaque = opaqueDraws[next];
        const std::uint32_t magnifiedTexture = magnified[next];
        const RenderEntry& head = entries[next++];
        if (!isLive(head))
            continue;
        ++batchNumber;
        // Consecutive draws of one material by mesh renderers, or by particle renderers, are handed over together,
        // so that they can be batched; lights are those of the first renderer. Draws without blending go together.
        const InstanceID material = head.renderer->GetMaterialID(head.materialIndex);
        batch.Clear();
        batch.Add(*head.renderer, head.renderer->GetSubsetIndex(head.materialIndex));
        // Stops at the first entry that does not fit, which keeps the sorted order: materials A,
        // A, B, A make three batches, not two. An entry that is no longer live is stepped over and
        // does not split a batch.
        while (next < entries.size() && RendererBatch::IsBatchable(*head.renderer))
        {
            const RenderEntry& entry = entries[next];
            if (!isLive(entry))
            {
                ++next;
                continue;
            }
            if (entry.renderer->GetMaterialID(entry.materialIndex) != material || !batch.Accepts(*entry.renderer) ||
                opaqueDraws[next] != opaque || magnified[next] != magnifiedTexture)
                break;
            batch.Add(*entry.renderer, entry.renderer->GetSubsetIndex(entry.materialIndex));
            ++next;
        }
        if (batchNumber < first)
            continue;
        SetupVertexLights(*head.renderer, GetCullingMask());
        const int passCount = materials->GetPassCount(material);
        for (int pass = 0; pass < passCount; ++pass)
        {
            const VertexChannelBindings* channels = materials->SetPass(material, pass);
            if (channels == nullptr)
                continue;
            // The pass's own state but for blending, which would give the source itself.
            if (opaque)
                device.SetBlendState(device.CreateBlendState(GfxBlendState{.renderTargetWriteMask = 15}), 0.0f);
            // Set for this one flush and taken back at once, so that it cannot reach a later draw.
            device.SetMagnifiedTexture(magnifiedTexture);
            batch.Flush(*channels);
            device.SetMagnifiedTexture(0);
        }
        drawn(batchNumber);
    }
}

// Takes over `source` and releases it. Each filter reads what the one before it wrote, and that
// input is released once the filter is done: with three filters the picture goes from source to a
// first temporary, to a second, and to the destination. The destination stays the caller's and is
// not released here.
void Camera::RenderImageFilters(CameraTargets& targets, RenderTexture* source, RenderTexture* destination, bool hdr)
{
    const PPtr<Camera> self(this);
    int width = 0;
    int height = 0;
    targets.GetSize(*source, width, height);
    // A filter may remove filters, so run those there were when the chain began.
    const std::vector<ImageFilter> filters = m_ImageFilters;
    for (std::size_t index = 0; index < filters.size(); ++index)
    {
        const bool last = index + 1 == filters.size();
        RenderTexture* output = last ? destination : targets.GetTemporary(width, height, hdr);
        targets.SetActive(output);
        const ImageFilter& filter = filters[index];
        // One that an earlier filter removed (its behaviour may be gone) is not called.
        const bool stillThere = std::ranges::any_of(m_ImageFilters, [&](const ImageFilter& current) {
            return current.behaviour == filter.behaviour && current.callback == filter.callback;
        });
        if (stillThere)
            filter.callback(filter.behaviour, source, output);
        targets.ReleaseTemporary(source);
        source = output;
        // The callback may have destroyed the camera, and m_ImageFilters with it. The chain ends
        // here, and the output just made is released unless it is the destination.
        if (self.Get() == nullptr)
        {
            if (!last)
                targets.ReleaseTemporary(source);
            return;
        }
    }
}

namespace
{
// Shared by all cameras; Render skips a hook that is null.
Camera::OverlayRenderer s_OverlayRenderer = nullptr;
Camera::ScriptObjectRenderer s_ScriptObjectRenderer = nullptr;
} // namespace

void Camera::SetOverlayRenderer(OverlayRenderer renderer)
{
    s_OverlayRenderer = renderer;
}

void Camera::SetScriptObjectRenderer(ScriptObjectRenderer renderer)
{
    s_ScriptObjectRenderer = renderer;
}

// Once a message has destroyed the camera, no further message is sent and nothing more is drawn
// for it, but the end of the function is still reached: the temporaries are released, the scene's
// render is closed and the current camera is cleared. Locals such as `manager`, `scene` and
// `targets` serve that part, as members are gone by then.
void Camera::Render()
{
    const PPtr<Camera> self(this);
    RenderManager& manager = GetRenderManager();
    RendererScene& scene = GetRendererScene();
    manager.SetCurrentCamera(this);
    // Read before the first message, or draws that a receiver makes there would go unnoticed.
    const int drawsAtStart = IsGfxDevice() ? GetGfxDevice().GetFrameStats().drawCalls : 0;

    SendMessageToGameObject(Messages::kOnPreCull);
    if (self.Get() == nullptr || !IsRegistered())
    {
        // No texture is taken and the scene's render has not begun, so this is all there is to
        // undo.
        manager.SetCurrentCamera(nullptr);
        return;
    }

    // With image filters the camera draws into a temporary texture of its viewport's size, which the filters
    // carry to the target.
    CameraTargets* targets = GetCameraTargets();
    RenderTexture* target = GetTargetTexture();
    Rectf viewport = GetCameraRect(false);
    RenderTexture* filterSource = nullptr;
    if (targets != nullptr && !m_ImageFilters.empty())
    {
        const RectInt size = RoundRectToInt(viewport);
        filterSource = targets->GetTemporary(size.width, size.height, GetHDR());
        // The temporary holds only the camera's rectangle, so drawing starts at its corner: a
        // viewport of 400 by 600 at x 400 becomes 400 by 600 at 0.
        viewport = {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)};
        targets->SetActive(filterSource);
    }
    else if (targets != nullptr)
    {
        targets->SetActive(target);
    }

    // Must be paired with EndCameraRender below. In between, the scene only marks removed
    // renderers, so the handles in visibleNodes can still be looked up.
    scene.BeginCameraRender();
    std::vector<int> visibleNodes;
    Cull(visibleNodes);

    if (self.Get() != nullptr)
        SendMessageToGameObject(Messages::kOnPreRender);
    for (const int handle : visibleNodes)
    {
        const SceneNode& node = scene.GetNode(handle);
        if (self.Get() != nullptr && node.renderer != nullptr && node.wantsWillRenderObject)
            node.renderer->SendMessageToGameObject(Messages::kOnWillRenderObject);
    }
    // Listed after the messages, so that a receiver that changed its renderer's materials is drawn with them.
    std::vector<RenderEntry> entries;
    if (self.Get() != nullptr)
        ListEntries(visibleNodes, entries);

    RenderTexture* depthTexture = nullptr;
    int drawsBefore = IsGfxDevice() ? GetGfxDevice().GetFrameStats().drawCalls : 0;
    // What scripts drew at this camera's messages before its own draws (pre-cull, pre-render, will-render) is in
    // no record either: this camera's picture cannot be keyed on what lay below it.
    if (drawsBefore != drawsAtStart)
        manager.SetScreenPicture(std::nullopt);
    if (self.Get() != nullptr && IsGfxDevice())
    {
        // Done before the depth texture, which is given the same list.
        SortRenderEntries(entries);
        // The depth texture is drawn first, then the camera's own target is made current again.
        if ((m_DepthTextureMode & kDepthTextureDepth) != 0 && targets != nullptr)
        {
            const RectInt size = RoundRectToInt(viewport);
            depthTexture = RenderCameraDepthTexture(*this, size.width, size.height, entries, IsLive);
            if (depthTexture != nullptr)
                targets->SetActive(filterSource != nullptr ? filterSource : target);
        }
        SetupDevice(viewport);
        // Clearing and drawing are passed as callbacks, so that the picture decides whether they
        // run and from which batch on.
        m_Picture.DrawOrRestore(
            *this, CanKeepPicture(), entries.empty(), [this] { ClearTarget(); },
            [&](int first, const std::function<void(int)>& drawn) { DrawEntries(entries, first, drawn); });
        // Read again after the camera's own draws, so that the comparison at the end counts only
        // what followed: script objects, the post-render message, filters and the overlay.
        drawsBefore = GetGfxDevice().GetFrameStats().drawCalls;
        if (s_ScriptObjectRenderer != nullptr)
            s_ScriptObjectRenderer();
    }
    if (self.Get() != nullptr)
        SendMessageToGameObject(Messages::kOnPostRender);
    if (filterSource != nullptr)
    {
        // Either way the temporary is released once: RenderImageFilters does it for a live camera,
        // the other branch for a destroyed one.
        if (self.Get() != nullptr)
            RenderImageFilters(*targets, filterSource, target, GetHDR());
        else
            targets->ReleaseTemporary(filterSource);
    }
    if (self.Get() != nullptr && IsGfxDevice() && s_OverlayRenderer != nullptr)
    {
        // The filters drew into the target: the overlay goes there, over the camera's own rectangle.
        if (filterSource != nullptr)
        {
            targets->SetActive(target);
            SetGLViewport(GetCameraRect(false));
        }
        s_OverlayRenderer(*this);
    }
    // What the scripts and the overlay drew is in no record: a camera after this one cannot keep its picture.
    if (IsGfxDevice() && GetGfxDevice().GetFrameStats().drawCalls != drawsBefore)
        GetRenderManager().SetScreenPicture(std::nullopt);

    // Comes after the filters and the overlay, so the depth texture exists for as long as they
    // run.
    ReleaseCameraDepthTexture(depthTexture);

    scene.EndCameraRender();
    manager.SetCurrentCamera(nullptr);
}
