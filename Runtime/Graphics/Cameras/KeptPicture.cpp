// A camera's kept picture. A picture depends only on what the camera draws; when that is the same as in the frame
// before, the device's copy is put back in place of clearing and drawing again. The key that tells is made of the
// camera's rectangle, projection, placement and clearing; the global shader values and keywords, the built-in
// vectors and textures and the built-in matrices no draw writes for itself, the fog and ambient light; and each entry
// that is still drawn: the renderer, its world matrix, its mesh and the mesh's changes, its material with the shader
// and its passes, keywords, queue and the values of its property sheet, and the changes of every texture the sheets
// show. A camera that clears only depth draws over the cameras before it: its key joins theirs. Only plain mesh
// renderers without custom properties or lightmaps, lit by no light, are keyed; a camera that draws anything else
// draws every frame.
//
// The copy is taken when a picture repeats, or changes once after it held, so a camera whose picture changes every
// frame soon pays for no copy. With VELTO_VERIFY_KEPT_PICTURES set (and not "0") every camera draws, and a picture
// that would have been put back, or drawn again in part, is compared with its copy, an error logged where they differ.
#include "Graphics/Cameras/KeptPicture.h"

#include "Graphics/Cameras/Camera.h"

#include "Core/Hashing/ValueHash.h"
#include "Core/Log/Log.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Pass.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Objects/PPtr.h"
#include "Objects/Transform.h"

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
    // The built-in vectors that no draw writes for itself (the lights are not kept); the matrices are each draw's.
    for (int index = 0; index < builtins.GetVectorCount(); ++index)
        fingerprint.Add(builtins.GetVector(index));
    // And the built-in matrices that neither the camera nor each draw writes for itself: the shadows', the lights'
    // and the GUI's, which stay as they were last set.
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    for (int index = 0; index < builtins.GetMatrixCount(); ++index)
    {
        const bool isTextureMatrix = index >= at.matrixTexture0 && index < at.matrixTexture0 + 4;
        const bool isDrawn = index == at.matrixV || index == at.matrixVP || index == at.matrixMVP ||
                             index == at.matrixMV || index == at.matrixTMV || index == at.matrixITMV ||
                             index == at.matrixP || index == at.object2World || index == at.world2Object;
        if (!isTextureMatrix && !isDrawn)
            fingerprint.Add(builtins.GetMatrix(index));
    }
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

// Whether every pass of the entry's material puts its vertices where the renderer's and the camera's matrices do, and
// reads nothing of the target: a fixed-function pass, or a vertex program that says so with the pass tag
// "Placement" = "ModelViewProjection"; no grab pass.
bool PlacesByMatrices(const MeshRenderer& renderer, int materialIndex)
{
    static const int s_Tag = Fenwright::GetShaderTagID("Placement");
    static const int s_ModelViewProjection = Fenwright::GetShaderTagID("ModelViewProjection");
    Material* material = PPtr<Material>(renderer.GetMaterialID(materialIndex)).Get();
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr)
        return false;
    const int subShader = shader->GetActiveSubShaderIndex();
    for (int index = 0; index < material->GetPassCount(); ++index)
    {
        const Fenwright::Pass* pass = shader->GetPass(subShader, index);
        if (pass == nullptr || pass->GetGrabTextureName() != -1)
            return false;
        const auto tag = pass->GetTags().find(s_Tag);
        if (pass->GetProgram(Fenwright::kProgramVertex) != nullptr &&
            (tag == pass->GetTags().end() || tag->second != s_ModelViewProjection))
            return false;
    }
    return true;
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

bool IsSwitchedOff(const char* name)
{
    const char* setting = std::getenv(name);
    return setting != nullptr && std::strcmp(setting, "0") == 0;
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

bool IsEmpty(const RectInt& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

std::int64_t AreaOf(const RectInt& rect)
{
    return IsEmpty(rect) ? 0 : static_cast<std::int64_t>(rect.width) * rect.height;
}

// Whether the two meet or lie within a few pixels of each other, so that one rectangle serves both.
bool AreClose(const RectInt& a, const RectInt& b)
{
    constexpr int kReach = 8;
    return a.x <= b.x + b.width + kReach && b.x <= a.x + a.width + kReach && a.y <= b.y + b.height + kReach &&
           b.y <= a.y + a.height + kReach;
}

// The changed parts of a picture as a few rectangles, each drawn again on its own: a rectangle joins one it is close
// to, and past the most worth a draw each the two whose union adds least are joined.
class Damage
{
public:
    void Add(const RectInt& rect)
    {
        if (IsEmpty(rect))
            return;
        for (RectInt& known : m_Rects)
        {
            if (AreClose(known, rect))
            {
                known = Union(known, rect);
                return;
            }
        }
        m_Rects.push_back(rect);
    }

    // Joins what has grown close, then the cheapest pairs until few are left.
    const std::vector<RectInt>& Settle()
    {
        constexpr std::size_t kMostRects = 4;
        for (bool joined = true; joined;)
        {
            joined = false;
            for (std::size_t a = 0; a < m_Rects.size() && !joined; ++a)
            {
                for (std::size_t b = a + 1; b < m_Rects.size() && !joined; ++b)
                {
                    if (AreClose(m_Rects[a], m_Rects[b]))
                        joined = Join(a, b);
                }
            }
        }
        while (m_Rects.size() > kMostRects)
        {
            std::size_t bestA = 0;
            std::size_t bestB = 1;
            std::int64_t least = -1;
            for (std::size_t a = 0; a < m_Rects.size(); ++a)
            {
                for (std::size_t b = a + 1; b < m_Rects.size(); ++b)
                {
                    const std::int64_t added =
                        AreaOf(Union(m_Rects[a], m_Rects[b])) - AreaOf(m_Rects[a]) - AreaOf(m_Rects[b]);
                    if (least < 0 || added < least)
                    {
                        least = added;
                        bestA = a;
                        bestB = b;
                    }
                }
            }
            Join(bestA, bestB);
        }
        return m_Rects;
    }

    std::int64_t Area() const
    {
        std::int64_t area = 0;
        for (const RectInt& rect : m_Rects)
            area += AreaOf(rect);
        return area;
    }

private:
    bool Join(std::size_t a, std::size_t b)
    {
        m_Rects[a] = Union(m_Rects[a], m_Rects[b]);
        m_Rects.erase(m_Rects.begin() + static_cast<std::ptrdiff_t>(b));
        return true;
    }

    std::vector<RectInt> m_Rects;
};

// The pixels where the triangles of `before` and `now` may draw differently: those of each triangle of one that the
// other does not draw alike (the same vertices on the same pixels) at the same place in its order. Triangles that both
// draw alike, in the same order among themselves, draw the same pixels over the same others.
void AddChangedTriangles(Damage& damage, const PictureShape& before, const PictureShape& now)
{
    const auto same = [](const PictureTriangle& a, const PictureTriangle& b) {
        return a.hash == b.hash && a.rect == b.rect;
    };
    if (before.size() == now.size())
    {
        for (std::size_t index = 0; index < now.size(); ++index)
        {
            if (!same(before[index], now[index]))
            {
                damage.Add(before[index].rect);
                damage.Add(now[index].rect);
            }
        }
        return;
    }
    // A triangle more or fewer shifts those after it: what both start and end with is the same, the rest changed.
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && same(before[head], now[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           same(before[before.size() - 1 - tail], now[now.size() - 1 - tail]))
        ++tail;
    for (std::size_t index = head; index < before.size() - tail; ++index)
        damage.Add(before[index].rect);
    for (std::size_t index = head; index < now.size() - tail; ++index)
        damage.Add(now[index].rect);
}

// The pixels of `area` between viewport coordinates: whole pixels, with two more on each side for what rasterising
// and filtering reach; empty where they meet none.
RectInt PixelsBetween(float left, float right, float bottom, float top, const GfxViewport& area)
{
    if (right < left || top < bottom)
        return {};
    const int x0 = std::max(area.x, static_cast<int>(std::floor(area.x + left * area.width)) - 2);
    const int y0 = std::max(area.y, static_cast<int>(std::floor(area.y + bottom * area.height)) - 2);
    const int x1 = std::min(area.x + area.width, static_cast<int>(std::ceil(area.x + right * area.width)) + 2);
    const int y1 = std::min(area.y + area.height, static_cast<int>(std::ceil(area.y + top * area.height)) + 2);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Whether the rectangle is the whole window, so that nothing drawn before shows in it after a clear.
bool CoversWindow(const GfxViewport& area)
{
    const RectInt& window = GetRenderManager().GetWindowPixelRect();
    return area.x == 0 && area.y == 0 && area.width == window.width && area.height == window.height;
}
} // namespace

bool KeptPicture::IsOn()
{
    return KeepsPictures();
}

std::optional<std::uint64_t> KeptPicture::KeyOf(const Camera& camera, const std::vector<RenderEntry>& entries,
                                                const GfxViewport& viewport, Parts& parts)
{
    ValueHash shared;
    shared.Add(viewport);
    shared.Add(camera.GetClearFlags());
    shared.Add(camera.GetBackgroundColor());
    shared.Add(camera.GetProjectionMatrix());
    shared.Add(camera.GetWorldToCameraMatrix());
    AddSharedInputs(shared);
    ValueHash whole = shared;
    parts.shared = shared.Get();
    parts.entries.clear();
    parts.placements.clear();
    // Entries of one material lie together: its part is summed up once for them.
    const Material* lastMaterial = nullptr;
    std::uint64_t lastMaterialHash = 0;
    for (const RenderEntry& entry : entries)
    {
        // One that left the scene after the cull (a script turned it off or destroyed it) is not drawn, and nothing
        // is read of it.
        if (!IsLiveEntry(entry))
        {
            constexpr std::uint64_t kNotDrawn = 0;
            whole.Add(kNotDrawn);
            parts.entries.push_back(kNotDrawn);
            parts.placements.push_back(kNotDrawn);
            continue;
        }
        ValueHash placement;
        if (entry.sceneHandle < 0 || entry.renderer == nullptr ||
            entry.renderer->GetRendererType() != RendererType::Mesh)
            return std::nullopt;
        auto& renderer = static_cast<MeshRenderer&>(*entry.renderer);
        if (renderer.GetCustomProperties() != nullptr || renderer.IsLightmapped())
            return std::nullopt;
        Material* material = PPtr<Material>(renderer.GetMaterialID(entry.materialIndex)).Get();
        if (material == nullptr)
            return std::nullopt;
        placement.Add(renderer.GetInstanceID());
        placement.Add(entry.materialIndex);
        placement.Add(renderer.GetSubsetIndex(entry.materialIndex));
        placement.Add(entry.queue);
        placement.Add(renderer.GetWorldMatrix());
        placement.Add(renderer.GetTransformType());
        if (material != lastMaterial)
        {
            ValueHash hash;
            AddMaterial(hash, *material);
            lastMaterial = material;
            lastMaterialHash = hash.Get();
        }
        placement.Add(lastMaterialHash);
        ValueHash key = placement;
        AddMesh(key, renderer.GetCachedMesh());
        AddMesh(key, renderer.GetScaledMesh());
        whole.Add(key.Get());
        parts.entries.push_back(key.Get());
        parts.placements.push_back(placement.Get());
    }
    return whole.Get();
}

std::optional<PictureShape> KeptPicture::ShapeOf(const Camera& camera, const RenderEntry& entry,
                                                 const GfxViewport& area)
{
    // Past this a comparison costs about what drawing the entry again does.
    constexpr std::uint32_t kMostTriangles = 16384;
    if (!IsLiveEntry(entry))
        return PictureShape{};
    const auto& renderer = static_cast<const MeshRenderer&>(*entry.renderer);
    if (!PlacesByMatrices(renderer, entry.materialIndex))
        return std::nullopt;
    // The shared mesh under the transform's whole matrix lies where it is drawn, as a copy with a non-uniform scale
    // baked in is too; a static batch is drawn under a matrix of its own.
    const Mesh* mesh = renderer.GetCachedMesh();
    const Transform* transform = renderer.GetRenderingTransform();
    if (transform == nullptr || renderer.IsStaticBatched())
        return std::nullopt;
    Matrix4x4f world;
    transform->GetLocalToWorldMatrix(world);
    const int subset = renderer.GetSubsetIndex(entry.materialIndex);
    if (mesh == nullptr || !mesh->HasSystemCopies() || subset < 0 ||
        static_cast<std::size_t>(subset) >= mesh->GetSubMeshCount())
        return std::nullopt;
    const SubMesh& part = mesh->GetSubMesh(static_cast<std::size_t>(subset));
    const VertexData& vertices = mesh->GetVertexData();
    const ChannelInfo& position = vertices.GetChannel(kChannelPosition);
    const std::uint16_t* indices = mesh->GetSubMeshIndices(static_cast<std::size_t>(subset));
    if (indices == nullptr || part.topology != kPrimitiveTriangles || part.indexCount % 3 != 0 ||
        part.indexCount / 3 > kMostTriangles || !vertices.HasChannel(kChannelPosition) ||
        position.format != kFormatFloat || position.dimension < 3 ||
        part.firstByte + std::size_t{part.indexCount} * sizeof(std::uint16_t) > mesh->GetIndexBuffer().size())
        return std::nullopt;
    // Each vertex once: a hash of all its channels' bytes, and where it lands in the viewport.
    const std::uint32_t vertexCount = vertices.GetVertexCount();
    std::vector<std::uint64_t> hashes(vertexCount);
    std::vector<Vector3f> landing(vertexCount);
    std::vector<bool> isDone(vertexCount, false);
    const auto visit = [&](std::uint32_t vertex) {
        if (isDone[vertex])
            return;
        isDone[vertex] = true;
        ValueHash hash;
        for (int channel = 0; channel < kChannelCount; ++channel)
        {
            if (!vertices.HasChannel(channel))
                continue;
            const ChannelInfo& info = vertices.GetChannel(channel);
            hash.Add(info);
            const std::uint8_t* at =
                vertices.GetChannelPointer(channel) + std::size_t{vertex} * vertices.GetChannelStride(channel);
            for (int byte = 0; byte < info.dimension * GetVertexFormatSize(info.format); ++byte)
                hash.Add(at[byte]);
        }
        hashes[vertex] = hash.Get();
        Vector3f local;
        std::memcpy(&local,
                    vertices.GetChannelPointer(kChannelPosition) +
                        std::size_t{vertex} * vertices.GetChannelStride(kChannelPosition),
                    sizeof(local));
        landing[vertex] = camera.WorldToViewportPoint(world.MultiplyPoint3(local));
    };
    PictureShape shape;
    shape.reserve(part.indexCount / 3);
    for (std::uint32_t first = 0; first < part.indexCount; first += 3)
    {
        ValueHash hash;
        float left = 1.0f;
        float right = 0.0f;
        float bottom = 1.0f;
        float top = 0.0f;
        bool isBehind = false;
        for (std::uint32_t corner = 0; corner < 3; ++corner)
        {
            const std::uint32_t vertex = indices[first + corner];
            if (vertex >= vertexCount)
                return std::nullopt;
            visit(vertex);
            hash.Add(hashes[vertex]);
            const Vector3f& point = landing[vertex];
            isBehind = isBehind || (!camera.GetOrthographic() && point.z <= 0.0f);
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            bottom = std::min(bottom, point.y);
            top = std::max(top, point.y);
        }
        // A corner behind a perspective camera projects nowhere sensible: take the whole rectangle.
        const RectInt rect =
            isBehind ? RectInt{area.x, area.y, area.width, area.height} : PixelsBetween(left, right, bottom, top, area);
        shape.push_back({hash.Get(), rect});
    }
    return shape;
}

void KeptPicture::Forget()
{
    m_Key.reset();
    m_LastKey.reset();
    m_ChangesInARow = 0;
    m_KeptParts = {};
    m_KeptShapes.clear();
    if (m_Copy != 0 && IsGfxDevice())
        GetGfxDevice().ReleasePicture(m_Copy);
    m_Copy = 0;
}

void KeptPicture::DrawOrRestore(const Camera& camera, const std::vector<RenderEntry>& entries, bool canKeep,
                                const std::function<void()>& clear, const std::function<void()>& draw)
{
    GfxDevice& device = GetGfxDevice();
    RenderManager& manager = GetRenderManager();
    const GfxViewport area = device.GetViewport();
    const std::uint32_t flags = camera.GetClearFlags();
    const bool clears = flags == kClearSolidColor || flags == kClearSkybox;
    // What the cameras before this one left on the screen this frame, as far as it is known.
    const std::optional<std::uint64_t> below = manager.GetScreenPicture();
    std::optional<std::uint64_t> key;
    Parts parts;
    if (canKeep && (clears || below))
        key = KeyOf(camera, entries, area, parts);
    // An overlay that draws nothing leaves the picture below as it is: nothing to keep.
    const bool isWorthKeeping = clears || !entries.empty();
    if (key && !clears)
        key = Combine(*below, *key);
    // The screen as this camera leaves it: a clear of the whole window hides what was there.
    std::optional<std::uint64_t> after;
    if (key)
        after = clears && !CoversWindow(area) ? (below ? std::optional(Combine(*below, *key)) : std::nullopt) : key;
    manager.SetScreenPicture(after);

    const bool verifies = VerifiesKeptPictures();
    const bool isKept = isWorthKeeping && key && key == m_Key;
    if (isKept && !verifies)
    {
        if (device.RestorePicture(m_Copy, area))
        {
            m_LastKey = key;
            m_ChangesInARow = 0;
            return;
        }
        // A copy that cannot be put back (its buffers went with the context) is taken again.
        m_Key.reset();
    }
    const bool isPatched = !isKept && clears && key && RedrawWhereChanged(camera, entries, area, parts, draw);
    if (isPatched)
    {
        m_Key = key;
        m_LastKey = key;
        m_ChangesInARow = 0;
        if (!verifies)
            return;
    }
    clear();
    draw();
    if (!key || !isWorthKeeping)
    {
        Forget();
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
        if (device.IsPictureAsKept(m_Copy, area) == false)
            LogError(std::string("The kept picture of camera '") + camera.GetName() + "' differs from what it draws" +
                         (isPatched ? " (drawn again where it changed)." : "."),
                     camera.GetInstanceID());
        if (isPatched)
            return;
    }
    // A picture that changes every frame is not worth a copy. One that repeats is, and so is the first change after
    // a picture that had held: it is likely to hold in turn, as a counter that steps now and then does.
    m_ChangesInARow = key == m_LastKey ? 0 : std::min(m_ChangesInARow + 1, 2);
    m_LastKey = key;
    if (m_ChangesInARow > 1 || key == m_Key)
        return;
    m_Key.reset();
    if (!device.KeepPicture(m_Copy, area))
        return;
    m_Key = key;
    // The parts describe the copy: a picture drawn over the cameras before this one has none, and is never drawn again
    // in part.
    if (!clears)
    {
        m_KeptParts = {};
        m_KeptShapes.clear();
        return;
    }
    // An entry whose triangles were read for the same picture inputs keeps them.
    std::vector<std::optional<PictureShape>> shapes(entries.size());
    const bool isSameShared = parts.shared == m_KeptParts.shared;
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        const auto kept = std::ranges::find(m_KeptParts.entries, parts.entries[index]);
        const auto at = static_cast<std::size_t>(kept - m_KeptParts.entries.begin());
        if (isSameShared && kept != m_KeptParts.entries.end() && at < m_KeptShapes.size())
            shapes[index] = std::move(m_KeptShapes[at]);
        else
            shapes[index] = ShapeOf(camera, entries[index], area);
    }
    m_KeptParts = std::move(parts);
    m_KeptShapes = std::move(shapes);
}

bool KeptPicture::RedrawWhereChanged(const Camera& camera, const std::vector<RenderEntry>& entries,
                                     const GfxViewport& area, Parts& parts, const std::function<void()>& draw)
{
    static const bool s_IsOff = IsSwitchedOff("VELTO_PARTIAL_REDRAW");
    if (s_IsOff || !m_Key || parts.shared != m_KeptParts.shared || parts.entries.size() != m_KeptParts.entries.size() ||
        m_KeptShapes.size() != parts.entries.size() || m_KeptParts.placements.size() != parts.entries.size())
        return false;
    Damage damage;
    struct Change
    {
        std::size_t index;
        PictureShape shape;
    };
    std::vector<Change> changed;
    for (std::size_t index = 0; index < parts.entries.size(); ++index)
    {
        if (parts.entries[index] == m_KeptParts.entries[index])
            continue;
        // The pixels that the entry's triangles reached then and reach now; an entry whose triangles cannot be read
        // may have drawn anywhere.
        std::optional<PictureShape> shape = ShapeOf(camera, entries[index], area);
        const std::optional<PictureShape>& before = m_KeptShapes[index];
        if (!shape || !before)
            return false;
        // Only the mesh's contents changed: the triangles that differ count.
        if (parts.placements[index] == m_KeptParts.placements[index])
            AddChangedTriangles(damage, *before, *shape);
        else
        {
            for (const PictureTriangle& triangle : *before)
                damage.Add(triangle.rect);
            for (const PictureTriangle& triangle : *shape)
                damage.Add(triangle.rect);
        }
        changed.push_back({index, std::move(*shape)});
    }
    const std::vector<RectInt>& rects = damage.Settle();
    // Past half the rectangle a whole draw costs little more.
    if (changed.empty() || 2 * damage.Area() > static_cast<std::int64_t>(area.width) * area.height)
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!device.RestorePicture(m_Copy, area))
        return false;
    const ColorRGBAf& background = camera.GetBackgroundColor();
    for (const RectInt& rect : rects)
    {
        // Everything is drawn again inside each changed part only, in order, over its own clear.
        device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
        device.Clear(kClearAll, {background.r, background.g, background.b, background.a}, 1.0f, 0);
        draw();
        device.DisableScissor();
        if (!device.UpdatePicture(m_Copy, {rect.x, rect.y, rect.width, rect.height}))
        {
            // The copy is right nowhere now: it is never put back, and the caller draws the whole picture.
            m_Key.reset();
            return false;
        }
    }
    for (Change& change : changed)
    {
        m_KeptParts.entries[change.index] = parts.entries[change.index];
        m_KeptParts.placements[change.index] = parts.placements[change.index];
        m_KeptShapes[change.index] = std::move(change.shape);
    }
    return true;
}
