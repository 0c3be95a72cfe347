/*
 * Decides whether a draw can be sampled without its texture's mip chain, by projecting its
 * triangles to pixels and measuring how many texels one pixel crosses. MagnifiedTextureOf first
 * turns away entries whose placement or texture coordinates it cannot predict from the material,
 * pass and mesh, then places each corner with Place and tests each triangle with IsMagnified. The
 * first doubt or failed triangle ends the search with 0, which leaves the draw as it was.
 */
#include "Graphics/Cameras/MagnifiedDraws.h"

#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Pass.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/PPtr.h"
#include "Objects/Transform.h"

#include <array>
#include <cmath>
#include <vector>

namespace
{
// Bounds the work done on the processor for each draw judged: at most 192 indices are projected.
constexpr std::size_t kMostTriangles = 64;

// Tag names and values are compared as interned integers, so no strings are compared per draw.
bool HasTag(const Fenwright::Pass& pass, int name, int value)
{
    const auto tag = pass.GetTags().find(name);
    return tag != pass.GetTags().end() && tag->second == value;
}

struct ScreenVertex
{
    float x = 0;
    float y = 0;
    float w = 0;
};

// Projects a position to pixels within the viewport, measured from its corner, and keeps w for the
// caller to check. A clip position of (0, 0) with w 1 in an 800 by 600 viewport lands at (400,
// 300). The divide comes before w is checked, so the result is of use only once the caller has
// found w positive.
ScreenVertex Place(const Matrix4x4f& toClip, const Vector3f& position, const GfxViewport& viewport)
{
    std::array<float, 4> clip{};
    for (int row = 0; row < 4; ++row)
        clip[row] = toClip.Get(row, 0) * position.x + toClip.Get(row, 1) * position.y +
                    toClip.Get(row, 2) * position.z + toClip.Get(row, 3);
    return {(clip[0] / clip[3] * 0.5f + 0.5f) * static_cast<float>(viewport.width),
            (clip[1] / clip[3] * 0.5f + 0.5f) * static_cast<float>(viewport.height), clip[3]};
}

// Whether the triangle shows the texture magnified: the texels that one pixel's step along either axis of the
// screen crosses, the larger of the two, are fewer than the threshold. A triangle with no area draws nothing.
bool IsMagnified(const std::array<ScreenVertex, 3>& at, const std::array<Vector2f, 3>& uv, float width, float height)
{
    const float ex1 = at[1].x - at[0].x;
    const float ey1 = at[1].y - at[0].y;
    const float ex2 = at[2].x - at[0].x;
    const float ey2 = at[2].y - at[0].y;
    // Twice the signed area in pixels. It divides the derivatives below, so triangles close to
    // zero leave here; they answer true so that they do not spoil the verdict for the rest of the
    // mesh.
    const float area = ex1 * ey2 - ex2 * ey1;
    if (std::abs(area) < 1e-6f)
        return true;
    const float du1 = (uv[1].x - uv[0].x) * width;
    const float dv1 = (uv[1].y - uv[0].y) * height;
    const float du2 = (uv[2].x - uv[0].x) * width;
    const float dv2 = (uv[2].y - uv[0].y) * height;
    // The texel coordinates' derivatives along x and y, from the two edges.
    const float dudx = (du1 * ey2 - du2 * ey1) / area;
    const float dvdx = (dv1 * ey2 - dv2 * ey1) / area;
    const float dudy = (du2 * ex1 - du1 * ex2) / area;
    const float dvdy = (dv2 * ex1 - dv1 * ex2) / area;
    // Squared lengths are compared with the squared limit, 0.49, which spares the square roots. A
    // 64 texel texture across 128 pixels gives 0.5 texels per pixel, 0.25 squared, and passes;
    // across 80 pixels it gives 0.8, 0.64 squared, and fails.
    const float limit = kMagnifiedTexelsPerPixel * kMagnifiedTexelsPerPixel;
    return dudx * dudx + dvdx * dvdx < limit && dudy * dudy + dvdy * dvdy < limit;
}
} // namespace

std::uint32_t MagnifiedTextureOf(const RenderEntry& entry, const Matrix4x4f& worldToClip, const GfxViewport& viewport)
{
    if (entry.renderer == nullptr || entry.renderer->GetRendererType() != RendererType::Mesh || viewport.width <= 0 ||
        viewport.height <= 0)
        return 0;
    const auto& renderer = static_cast<const MeshRenderer&>(*entry.renderer);
    Material* material = PPtr<Material>(renderer.GetMaterialID(entry.materialIndex)).Get();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    // Custom properties could replace the texture or the matrices the judgement rests on, and a
    // static batch does not draw the mesh's own vertices under its own transform.
    if (shader == nullptr || material->GetPassCount() != 1 || renderer.GetCustomProperties() != nullptr ||
        renderer.IsStaticBatched())
        return 0;
    const Fenwright::Pass* pass = shader->GetPass(shader->GetActiveSubShaderIndex(), 0);
    // Function statics, so each name is looked up once and not for every entry.
    static const Fenwright::KeptShaderTag s_Placement("Placement");
    static const Fenwright::KeptShaderTag s_ModelViewProjection("ModelViewProjection");
    static const Fenwright::KeptShaderTag s_MainTexCoords("MainTexCoords");
    static const Fenwright::KeptShaderTag s_TexCoord0("TexCoord0");
    if (pass == nullptr || pass->GetGrabTextureName() != -1 ||
        !HasTag(*pass, s_Placement.Get(), s_ModelViewProjection.Get()) ||
        !HasTag(*pass, s_MainTexCoords.Get(), s_TexCoord0.Get()))
        return 0;
    static const Fenwright::KeptPropertyName s_MainTex("_MainTex");
    const Fenwright::PropertySheet* sheet = material->GetProperties();
    const Fenwright::TexEnv* record = sheet != nullptr ? sheet->FindTexEnv(s_MainTex.Get()) : nullptr;
    const Texture2D* texture = PPtr<Texture2D>(material->GetTexture(s_MainTex.Get())).Get();
    // Both ids in the sheet's record must agree with the texture asset: a different assigned id
    // means the sheet shows something else, and a different effective id means another texture
    // stands in for it at the draw.
    if (record == nullptr || texture == nullptr || !texture->HasMipMap() ||
        record->assignedTextureID != texture->GetDeviceTextureID() ||
        record->effectiveTextureID != record->assignedTextureID)
        return 0;
    const Mesh* mesh = renderer.GetCachedMesh();
    const Transform* transform = renderer.GetRenderingTransform();
    const int subset = renderer.GetSubsetIndex(entry.materialIndex);
    // The vertices are read back below, which needs the mesh's copies in main memory, and the
    // subset must name an existing submesh before it is used as an index.
    if (mesh == nullptr || transform == nullptr || !mesh->HasSystemCopies() || subset < 0 ||
        static_cast<std::size_t>(subset) >= mesh->GetSubMeshCount())
        return 0;
    const SubMesh& part = mesh->GetSubMesh(static_cast<std::size_t>(subset));
    if (part.topology != kPrimitiveTriangles || part.indexCount % 3 != 0 || part.indexCount / 3 > kMostTriangles)
        return 0;
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<std::int32_t> indices;
    mesh->GetVertices(positions);
    mesh->GetUV(0, uvs);
    mesh->GetIndices(indices, subset);
    // A mesh without a first set of texture coordinates gives an empty array and stops here; the
    // loop below relies on both arrays having the same length.
    if (uvs.size() != positions.size() || indices.size() != part.indexCount)
        return 0;
    // World goes on the right, so a position is taken to world space first and then to clip space.
    Matrix4x4f toClip = worldToClip;
    Matrix4x4f world;
    transform->GetLocalToWorldMatrix(world);
    toClip *= world;
    const auto width = static_cast<float>(texture->GetDeviceWidth());
    const auto height = static_cast<float>(texture->GetDeviceHeight());
    // Zero stands for no w seen yet. It cannot be confused with a real one, since only positive
    // values get past the check below.
    float commonW = 0;
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3)
    {
        std::array<ScreenVertex, 3> at{};
        std::array<Vector2f, 3> uv{};
        for (std::size_t corner = 0; corner < 3; ++corner)
        {
            const std::int32_t index = indices[first + corner];
            // Indices come from mesh data, so each is checked before it reads the two arrays.
            if (index < 0 || static_cast<std::size_t>(index) >= positions.size())
                return 0;
            at[corner] = Place(toClip, positions[static_cast<std::size_t>(index)], viewport);
            uv[corner] = uvs[static_cast<std::size_t>(index)];
            // Under one w the texture coordinates change across the screen at one rate in each triangle.
            if (commonW == 0)
                commonW = at[corner].w;
            // Written as a negation so that NaN is refused along with zero and negative values.
            // The match is exact: even slight perspective across the mesh gives 0.
            if (!(at[corner].w > 0) || at[corner].w != commonW)
                return 0;
        }
        if (!IsMagnified(at, uv, width, height))
            return 0;
    }
    return texture->GetDeviceTextureID();
}
