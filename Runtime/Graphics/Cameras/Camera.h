// A viewpoint that draws the renderer scene: a perspective or orthographic projection over a rectangle of the
// window (or of its target texture), a clear, a layer mask and a depth that orders it among the cameras. It
// converts points between world, viewport (0..1 over its rectangle) and screen (pixels) space, and renders in
// this order: OnPreCull, culling with OnBecameVisible, OnPreRender, OnWillRenderObject for each visible renderer
// that wants it, the opaque queues front to back, the transparent ones back to front, OnPostRender, then the
// image filters. Cameras with a target texture render before those on screen. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Plane.h"
#include "Core/Math/Rectf.h"
#include "Graphics/Cameras/KeptPicture.h"
#include "Graphics/Cameras/Ray.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Objects/Behaviour.h"
#include "Objects/BitField.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class BaseRenderer;
class CameraTargets;
struct GfxViewport;
class MonoBehaviour;
class RenderTexture;

enum CameraClearFlags : std::uint32_t
{
    kClearSkybox = 1,
    kClearSolidColor = 2,
    kClearDepthOnly = 3,
    kClearNothing = 4,
};

enum DepthTextureMode : std::uint32_t
{
    kDepthTextureNone = 0,
    kDepthTextureDepth = 1,
    kDepthTextureDepthNormals = 2,
};

// A stored reference to the render texture a camera draws into.
struct RenderTextureReference
{
    InstanceID instanceID = kNoInstanceID;

    static constexpr const char* GetTypeString() { return "PPtr<RenderTexture>"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

// One draw of a camera's queues: a renderer's material, in its queue, at its sort value.
struct RenderEntry
{
    BaseRenderer* renderer = nullptr;
    // The scene node, or -1 for a draw request of the loops.
    int sceneHandle = -1;
    int materialIndex = 0;
    int queue = 0;
    float sortValue = 0.0f;
};

// Sorts queue by queue; opaque queues by ascending sort value, transparent ones by descending; equal keys keep
// their order.
void SortRenderEntries(std::vector<RenderEntry>& entries);

// The planes of a view-projection matrix's clip volume (left, right, bottom, top, near, far), facing inwards.
std::array<Plane, 6> ExtractProjectionPlanes(const Matrix4x4f& viewProjection);

class Camera final : public Behaviour
{
    DECLARE_OBJECT_CLASS(Camera, Behaviour)

public:
    // An image filter: a behaviour's callback that draws `source` into `destination`.
    using ImageFilterCallback = void (*)(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination);
    struct ImageFilter
    {
        Behaviour* behaviour = nullptr;
        ImageFilterCallback callback = nullptr;
        bool transformsToLDR = false;
        bool afterOpaque = false;
    };

    explicit Camera(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CheckConsistency() override;

    // Settings.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees);
    float GetNear() const { return m_NearClip; }
    void SetNear(float distance);
    float GetFar() const { return m_FarClip; }
    void SetFar(float distance);
    bool GetOrthographic() const { return m_Orthographic != 0; }
    void SetOrthographic(bool orthographic);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float size);
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    std::uint32_t GetCullingMask() const { return m_CullingMask.m_Bits; }
    void SetCullingMask(std::uint32_t mask) { m_CullingMask.m_Bits = mask; }
    std::uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(std::uint32_t mask) { m_EventMask = mask; }
    std::uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(std::uint32_t flags);
    const ColorRGBAf& GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    std::uint32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(std::uint32_t mode) { m_DepthTextureMode = mode; }
    bool GetHDR() const { return m_HDR != 0; }
    InstanceID GetTargetTextureID() const { return m_TargetTexture.instanceID; }
    // Null without one, or while no owner of render textures is installed.
    RenderTexture* GetTargetTexture() const;
    // A camera with a target texture is an off-screen one.
    void SetTargetTextureID(InstanceID texture);
    // The device's colour and depth buffers of a display that the camera targets; null for none.
    void* GetTargetColorBuffer() const { return m_TargetColorBuffer; }
    void* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }
    void SetTargetBuffers(void* colorBuffer, void* depthBuffer);
    // The camera no longer targets a display's buffers.
    void ResetTargetBuffers() { SetTargetBuffers(nullptr, nullptr); }

    // The normalised viewport rectangle, stored as given.
    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    // The viewport in pixels of the window (or of the target texture): the normalised rectangle clamped to 0..1.
    // With `zeroOrigin`, relative to the window's corner rather than to the screen's.
    Rectf GetCameraRect(bool zeroOrigin) const;
    Rectf GetPixelRect() const { return GetCameraRect(true); }
    // Width over height of the pixel rectangle; 1 when it has no height. Follows the rectangle until set.
    float GetAspect() const;
    void SetAspect(float aspect);
    void ResetAspect();
    // The window changed size.
    void WindowSizeChanged();

    // Matrices, recomputed when stale. View space looks down -z.
    Matrix4x4f GetWorldToCameraMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    const Matrix4x4f& GetProjectionMatrix() const;
    // An explicit projection, kept until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    bool IsProjectionImplicit() const { return m_ImplicitProjection; }
    Matrix4x4f GetWorldToClipMatrix() const;

    // Conversions. A viewport or screen point's z is the distance in front of the camera, along its view.
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f WorldToScreenPoint(const Vector3f& world) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ScreenToWorldPoint(const Vector3f& screen) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vector3f& screen) const;

    // The change of the camera's position over the last frame, per second.
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void UpdateVelocity(float deltaTime);

    void AddImageFilter(const ImageFilter& filter);
    void RemoveImageFilter(Behaviour* behaviour, ImageFilterCallback callback);

    // Draws over the finished image of a camera, after its image filters: the GUI layer, which lies above this
    // layer and installs itself. Null for none.
    using OverlayRenderer = void (*)(Camera& camera);
    static void SetOverlayRenderer(OverlayRenderer renderer);
    // Lets the scripts draw objects of their own once a camera has drawn its scene, while it is still set up: the
    // scripting layer below, which the player connects. Null for none.
    using ScriptObjectRenderer = void (*)();
    static void SetScriptObjectRenderer(ScriptObjectRenderer renderer);
    const std::vector<ImageFilter>& GetImageFilters() const { return m_ImageFilters; }

    // Culls the renderer scene: the scene handles of the visible nodes. Sends OnBecameVisible to renderers seen
    // for the first time.
    void Cull(std::vector<int>& visibleNodes);
    // The entries of the visible nodes' renderers, one a material as each renderer has them now, and of the frame's
    // draw requests in view; unsorted.
    void ListEntries(const std::vector<int>& visibleNodes, std::vector<RenderEntry>& entries) const;
    // Both at once, for a caller that sends no message in between.
    void Cull(std::vector<RenderEntry>& entries, std::vector<int>& visibleNodes);
    // The whole render of this camera, as the header tells.
    void Render();
    // The copy of its picture that the camera keeps.
    const KeptPicture& GetKeptPicture() const { return m_Picture; }

private:
    void AddToManager() override;
    void RemoveFromManager() override;

    void MarkMatricesDirty() const { m_DirtyMatrices = true; }
    void UpdateMatrices() const;
    void SetupDevice(const Rectf& viewport) const;
    void RenderImageFilters(CameraTargets& targets, RenderTexture* source, RenderTexture* destination, bool hdr);
    float SortValueOf(const BaseRenderer& renderer, const Vector3f& center) const;
    // Draws the entries' batches in order from the one numbered `first` (from 0), and calls `drawn` with each
    // batch's number once it is drawn.
    void DrawEntries(const std::vector<RenderEntry>& entries, int first, const std::function<void(int)>& drawn);
    // Clears the camera's rectangle as its clear flags ask.
    void ClearTarget() const;
    // Whether the camera's picture can be kept and put back: it depends on nothing but what it draws, and for a
    // camera that clears only depth, on what the cameras before it drew this frame.
    bool CanKeepPicture() const;

    std::uint32_t m_ClearFlags = kClearSkybox;
    ColorRGBAf m_BackGroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    Rectf m_NormalizedViewPortRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_FieldOfView = 60.0f;
    std::uint8_t m_Orthographic = 0;
    float m_OrthographicSize = 5.0f;
    float m_Depth = 0.0f;
    BitField m_CullingMask{~0u};
    RenderTextureReference m_TargetTexture;
    std::uint8_t m_HDR = 0;
    std::uint32_t m_DepthTextureMode = kDepthTextureNone;

    // Not stored.
    std::uint32_t m_EventMask = ~0u;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    bool m_ImplicitProjection = true;
    mutable bool m_DirtyMatrices = true;
    mutable Matrix4x4f m_ProjectionMatrix = Matrix4x4f::kIdentity;
    Vector3f m_LastPosition;
    Vector3f m_Velocity;
    bool m_HasLastPosition = false;
    std::vector<ImageFilter> m_ImageFilters;
    void* m_TargetColorBuffer = nullptr;
    void* m_TargetDepthBuffer = nullptr;
    KeptPicture m_Picture;
};
