// A camera's kept picture. A camera that clears its whole rectangle draws a picture that depends only on what it
// draws; when that is the same as in the frames before, the device's copy of the picture is put back in place of
// drawing it again. What it draws is summed up in a fingerprint of the camera's placement, projection and clearing,
// the global shader values and keywords, the fog and ambient light, and each entry: the renderer, its world matrix,
// its mesh and the mesh's changes, its material with the shader and its passes, keywords, queue and the values of
// its property sheet, and the changes of every texture the sheets can show (the material's, the global and the
// built-in ones). A camera that clears only depth draws over the cameras before it: its picture is kept when what
// they left on the screen this frame is known by such fingerprints too. Only plain mesh renderers without custom
// properties or lightmaps, lit by no light, are fingerprinted; a camera that draws anything else draws every frame.
//
// The copy is taken when a picture repeats, or changes once after it held, so a camera whose picture changes every
// frame soon pays for no copy. With VELTO_VERIFY_KEPT_PICTURES set (and not "0") every camera draws, and a picture
// that would have been put back is compared with its copy, an error logged where they differ.
#include "Graphics/Cameras/Camera.h"

#include "Core/Hashing/ValueHash.h"
#include "Core/Log/Log.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Objects/PPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
void AddMesh(ValueHash& fingerprint, const Mesh* mesh)
{
    fingerprint.Add(mesh != nullptr ? mesh->GetInstanceID() : kNoInstanceID);
    fingerprint.Add(mesh != nullptr ? mesh->GetContentVersion() : 0u);
}

void AddTexture(ValueHash& fingerprint, const Fenwright::TexEnv& record)
{
    const GfxDevice& device = GetGfxDevice();
    fingerprint.Add(device.GetTextureContentVersion(record.assignedTextureID));
    if (record.effectiveTextureID != record.assignedTextureID)
        fingerprint.Add(device.GetTextureContentVersion(record.effectiveTextureID));
}

// The changes of the textures a sheet shows; the sheet's own hash holds which they are.
void AddSheetTextures(ValueHash& fingerprint, const Fenwright::PropertySheet& sheet)
{
    for (const auto& [name, texture] : sheet.GetTextures())
    {
        if (texture.texEnv != nullptr)
            AddTexture(fingerprint, *texture.texEnv);
    }
}

void AddMaterial(ValueHash& fingerprint, Material& material)
{
    const Shader* shader = material.GetShader();
    fingerprint.Add(material.GetInstanceID());
    fingerprint.Add(shader != nullptr ? shader->GetInstanceID() : kNoInstanceID);
    fingerprint.Add(shader != nullptr ? shader->GetPassesVersion() : 0u);
    fingerprint.Add(shader != nullptr ? shader->GetActiveSubShaderIndex() : 0);
    fingerprint.Add(material.GetCustomRenderQueue());
    for (const std::string& keyword : material.GetShaderKeywords())
        fingerprint.AddText(keyword);
    // The sheet holds every value a pass reads, those set by scripts that the saved values lack among them.
    const Fenwright::PropertySheet* sheet = material.GetProperties();
    fingerprint.Add(sheet != nullptr ? sheet->HashValues() : 0u);
    if (sheet != nullptr)
        AddSheetTextures(fingerprint, *sheet);
}

// What every pass may read besides its material: the global values and keywords, the built-in and default textures,
// and the scene's fog and ambient light.
void AddSharedInputs(ValueHash& fingerprint)
{
    const Fenwright::PropertySheet& globals = Fenwright::GetGlobalProperties();
    fingerprint.Add(globals.HashValues());
    AddSheetTextures(fingerprint, globals);
    const BuiltinShaderParams& builtins = Fenwright::GetBuiltinShaderValues();
    for (int index = 0; index < builtins.GetTexEnvCount(); ++index)
        AddTexture(fingerprint, builtins.GetTexEnv(index));
    for (int dimension = Fenwright::kTexDimNone; dimension <= Fenwright::kTexDimAny; ++dimension)
        AddTexture(fingerprint, Fenwright::GetDefaultTexEnv(dimension));
    fingerprint.Add(GetGlobalShaderKeywords().GetMask());
    fingerprint.Add(GetGfxDevice().GetFogParams());
    if (const RenderSettings* settings = GetRenderSettings())
    {
        fingerprint.Add(settings->GetFogMode());
        fingerprint.Add(settings->GetFogColor());
        fingerprint.Add(settings->GetFogDensity());
        fingerprint.Add(settings->GetLinearFogStart());
        fingerprint.Add(settings->GetLinearFogEnd());
        fingerprint.Add(settings->GetAmbientLight());
    }
}

bool VerifiesKeptPictures()
{
    const char* setting = std::getenv("VELTO_VERIFY_KEPT_PICTURES");
    return setting != nullptr && setting[0] != '\0' && std::strcmp(setting, "0") != 0;
}

// VELTO_KEEP_PICTURES=0 turns kept pictures off: every camera draws its whole picture every frame.
bool KeepsPictures()
{
    static const bool s_Keeps = [] {
        const char* setting = std::getenv("VELTO_KEEP_PICTURES");
        return setting == nullptr || std::strcmp(setting, "0") != 0;
    }();
    return s_Keeps;
}

std::uint64_t Combine(std::uint64_t below, std::uint64_t own)
{
    ValueHash hash;
    hash.Add(below);
    hash.Add(own);
    return hash.Get();
}

RectInt Union(const RectInt& a, const RectInt& b)
{
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the rectangle is the whole window, so that nothing drawn before shows in it after a clear.
bool CoversWindow(const GfxViewport& area)
{
    const RectInt& window = GetRenderManager().GetWindowPixelRect();
    return area.x == 0 && area.y == 0 && area.width == window.width && area.height == window.height;
}
} // namespace

bool Camera::CanKeepPicture() const
{
    if (!KeepsPictures())
        return false;
    const bool clears = m_ClearFlags == kClearSolidColor || m_ClearFlags == kClearSkybox;
    return (clears || m_ClearFlags == kClearDepthOnly) && GetTargetTexture() == nullptr && m_ImageFilters.empty() &&
           m_DepthTextureMode == kDepthTextureNone && m_TargetColorBuffer == nullptr &&
           m_TargetDepthBuffer == nullptr && GetActiveLights().empty();
}

std::optional<std::uint64_t> Camera::FingerprintPicture(const std::vector<RenderEntry>& entries,
                                                        const GfxViewport& viewport, PictureParts* parts) const
{
    ValueHash shared;
    shared.Add(viewport);
    shared.Add(m_ClearFlags);
    shared.Add(m_BackGroundColor);
    shared.Add(GetProjectionMatrix());
    shared.Add(GetWorldToCameraMatrix());
    AddSharedInputs(shared);
    ValueHash whole = shared;
    if (parts != nullptr)
    {
        parts->shared = shared.Get();
        parts->entries.clear();
    }
    for (const RenderEntry& entry : entries)
    {
        ValueHash fingerprint;
        if (entry.sceneHandle < 0 || entry.renderer == nullptr ||
            entry.renderer->GetRendererType() != RendererType::Mesh)
            return std::nullopt;
        auto& renderer = static_cast<MeshRenderer&>(*entry.renderer);
        if (renderer.GetCustomProperties() != nullptr || renderer.IsLightmapped())
            return std::nullopt;
        Material* material = PPtr<Material>(renderer.GetMaterialID(entry.materialIndex)).Get();
        if (material == nullptr)
            return std::nullopt;
        fingerprint.Add(renderer.GetInstanceID());
        fingerprint.Add(entry.materialIndex);
        fingerprint.Add(renderer.GetSubsetIndex(entry.materialIndex));
        fingerprint.Add(entry.queue);
        fingerprint.Add(renderer.GetWorldMatrix());
        fingerprint.Add(renderer.GetTransformType());
        AddMesh(fingerprint, renderer.GetCachedMesh());
        AddMesh(fingerprint, renderer.GetScaledMesh());
        AddMaterial(fingerprint, *material);
        whole.Add(fingerprint.Get());
        if (parts != nullptr)
            parts->entries.push_back(fingerprint.Get());
    }
    return whole.Get();
}

RectInt Camera::ScreenRectOf(BaseRenderer& renderer, const GfxViewport& area) const
{
    const AABB& bounds = renderer.GetWorldAABB();
    const Vector3f low = bounds.GetMin();
    const Vector3f high = bounds.GetMax();
    float left = 1.0f;
    float right = 0.0f;
    float bottom = 1.0f;
    float top = 0.0f;
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f point{(corner & 1) != 0 ? high.x : low.x, (corner & 2) != 0 ? high.y : low.y,
                             (corner & 4) != 0 ? high.z : low.z};
        const Vector3f viewport = WorldToViewportPoint(point);
        // A corner behind a perspective camera projects nowhere sensible: take the whole rectangle.
        if (!GetOrthographic() && viewport.z <= 0.0f)
            return {area.x, area.y, area.width, area.height};
        left = std::min(left, viewport.x);
        right = std::max(right, viewport.x);
        bottom = std::min(bottom, viewport.y);
        top = std::max(top, viewport.y);
    }
    if (right < left || top < bottom)
        return {};
    // Whole pixels, with one more on each side for what rasterising and filtering reach.
    const int x0 = std::max(area.x, static_cast<int>(std::floor(area.x + left * area.width)) - 2);
    const int y0 = std::max(area.y, static_cast<int>(std::floor(area.y + bottom * area.height)) - 2);
    const int x1 = std::min(area.x + area.width, static_cast<int>(std::ceil(area.x + right * area.width)) + 2);
    const int y1 = std::min(area.y + area.height, static_cast<int>(std::ceil(area.y + top * area.height)) + 2);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void Camera::ForgetPicture()
{
    m_PictureFingerprint.reset();
    m_LastFingerprint.reset();
    m_ChangesInARow = 0;
    m_KeptParts = {};
    m_KeptRects.clear();
    if (m_KeptPicture != 0 && IsGfxDevice())
        GetGfxDevice().ReleasePicture(m_KeptPicture);
    m_KeptPicture = 0;
}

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

void Camera::DrawOrRestorePicture(const std::vector<RenderEntry>& entries)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const GfxViewport area = device.GetViewport();
    const bool clears = m_ClearFlags == kClearSolidColor || m_ClearFlags == kClearSkybox;
    // What the cameras before this one left on the screen this frame, as far as it is known.
    const std::optional<std::uint64_t> below = manager.GetScreenPicture();
    std::optional<std::uint64_t> fingerprint;
    PictureParts parts;
    if (CanKeepPicture() && (clears || below))
        fingerprint = FingerprintPicture(entries, area, &parts);
    // An overlay that draws nothing leaves the picture below as it is: nothing to keep.
    const bool isWorthKeeping = clears || !entries.empty();
    if (fingerprint && !clears)
        fingerprint = Combine(*below, *fingerprint);
    // The screen as this camera leaves it: a clear of the whole window hides what was there.
    std::optional<std::uint64_t> after;
    if (fingerprint)
        after = clears && !CoversWindow(area) ? (below ? std::optional(Combine(*below, *fingerprint)) : std::nullopt)
                                              : fingerprint;
    manager.SetScreenPicture(after);

    const bool verifies = VerifiesKeptPictures();
    const bool isKept = isWorthKeeping && fingerprint && fingerprint == m_PictureFingerprint;
    if (isKept && !verifies && device.RestorePicture(m_KeptPicture, area))
    {
        m_LastFingerprint = fingerprint;
        m_ChangesInARow = 0;
        return;
    }
    const bool isPatched = !isKept && clears && fingerprint && RedrawWhereChanged(entries, area, parts);
    if (isPatched)
    {
        m_PictureFingerprint = fingerprint;
        m_LastFingerprint = fingerprint;
        m_ChangesInARow = 0;
        if (!verifies)
            return;
    }
    ClearTarget();
    DrawEntries(entries);
    if (!fingerprint || !isWorthKeeping)
    {
        ForgetPicture();
        return;
    }
    if ((isKept || isPatched) && verifies)
    {
        static bool s_IsSaid = false;
        if (!s_IsSaid)
        {
            s_IsSaid = true;
            LogInfo("Kept pictures are drawn again and compared with their copies (VELTO_VERIFY_KEPT_PICTURES).");
        }
        if (device.IsPictureAsKept(m_KeptPicture, area) == false)
            LogError(std::string("The kept picture of camera '") + GetName() + "' differs from what it draws" +
                         (isPatched ? " (drawn again where it changed)." : "."),
                     GetInstanceID());
        if (isPatched)
            return;
    }
    // A picture that changes every frame is not worth a copy. One that repeats is, and so is the first change after
    // a picture that had held: it is likely to hold in turn, as a counter that steps now and then does.
    m_ChangesInARow = fingerprint == m_LastFingerprint ? 0 : std::min(m_ChangesInARow + 1, 2);
    m_LastFingerprint = fingerprint;
    if (m_ChangesInARow > 1 || fingerprint == m_PictureFingerprint)
        return;
    m_PictureFingerprint.reset();
    if (!device.KeepPicture(m_KeptPicture, area))
        return;
    m_PictureFingerprint = fingerprint;
    if (clears)
    {
        m_KeptParts = std::move(parts);
        m_KeptRects.clear();
        for (const RenderEntry& entry : entries)
            m_KeptRects.push_back(ScreenRectOf(*entry.renderer, area));
    }
}

bool Camera::RedrawWhereChanged(const std::vector<RenderEntry>& entries, const GfxViewport& area,
                                const PictureParts& parts)
{
    if (!m_PictureFingerprint || parts.shared != m_KeptParts.shared ||
        parts.entries.size() != m_KeptParts.entries.size() || m_KeptRects.size() != parts.entries.size())
        return false;
    RectInt damage;
    std::vector<std::pair<std::size_t, RectInt>> changed;
    for (std::size_t index = 0; index < parts.entries.size(); ++index)
    {
        if (parts.entries[index] == m_KeptParts.entries[index])
            continue;
        const RectInt now = ScreenRectOf(*entries[index].renderer, area);
        damage = Union(damage, Union(m_KeptRects[index], now));
        changed.emplace_back(index, now);
    }
    // Past half the rectangle a whole draw costs little more.
    const auto damaged = static_cast<std::int64_t>(damage.width) * damage.height;
    if (changed.empty() || 2 * damaged > static_cast<std::int64_t>(area.width) * area.height)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.RestorePicture(m_KeptPicture, area))
        return false;
    if (damaged > 0)
    {
        // Everything is drawn again inside the changed part only, in order, over its own clear.
        device.SetScissorRect(damage.x, damage.y, damage.width, damage.height);
        device.Clear(kClearAll, {m_BackGroundColor.r, m_BackGroundColor.g, m_BackGroundColor.b, m_BackGroundColor.a},
                     1.0f, 0);
        DrawEntries(entries);
        device.DisableScissor();
        if (!device.UpdatePicture(m_KeptPicture, {damage.x, damage.y, damage.width, damage.height}))
        {
            m_PictureFingerprint.reset();
            return true;
        }
    }
    for (const auto& [index, rect] : changed)
    {
        m_KeptParts.entries[index] = parts.entries[index];
        m_KeptRects[index] = rect;
    }
    return true;
}
