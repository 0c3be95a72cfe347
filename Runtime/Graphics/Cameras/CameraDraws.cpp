// What a camera leaves out of its draws, and what it draws without blending, where the picture stays the same.
//
// A pass can say that its colour's alpha is its main texture's alpha times the vertex colour's (the pass tag
// "SourceAlpha" = "TextureTimesVertex"), and so the camera knows that alpha from a draw's inputs: a mesh renderer
// with no custom properties, whose mesh has vertex colours, whose material's main texture is a plain texture of the
// device's own (not its padded copy), as last uploaded. With a blend that keeps the source where its alpha is 1 (source
// factor SrcAlpha or One, destination OneMinusSrcAlpha, for the colour and for alpha, added) and no alpha test, such a
// draw whose vertex colours all have alpha 1 and whose texture has no alpha or all of it 1 gives exactly the source: it
// is drawn with the same pass and blending off. With source factors SrcAlpha, a draw whose vertex colours all have
// alpha 0 gives exactly what was there: it is left out, when it writes neither depth nor stencil. A draw that writes
// neither, whose whole rectangle on the screen a later draw of the camera covers, is left out too: the later one is
// opaque as above, a single quad upright on the screen, culls nothing, has no depth offset, no stencil test, passes the
// depth test everywhere (no test, or a cleared depth that nothing before it wrote, its quad in the depth range), and
// every draw between them is judged as above (one that is not, a grab pass among them, may read what the left-out one
// drew).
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

#include <algorithm>
#include <cmath>

namespace
{
using Fenwright::ParserState;

// Alpha of every vertex colour: all 1, all 0 or mixed (or no colours).
enum class VertexAlpha
{
    kMixed,
    kOne,
    kZero,
};

struct Facts
{
    // The draw is understood: one pass, whose state is `state`.
    const ParserState* state = nullptr;
    bool opaque = false;
    bool transparent = false;
    // Whether it writes depth or stencil, or is not understood.
    bool writesDepthOrStencil = true;
    // Whether it tests or writes stencil: it may then draw nowhere, and covers nothing.
    bool usesStencil = true;
};

bool IsSourceOverFactor(int factor)
{
    return factor == Fenwright::kBlendSrcAlpha || factor == Fenwright::kBlendOne;
}

// A blend whose result is the source where the source's alpha is 1.
bool KeepsOpaqueSource(const ParserState& state)
{
    return IsSourceOverFactor(state.blendSrc) && IsSourceOverFactor(state.blendSrcAlpha) &&
           state.blendDst == Fenwright::kBlendOneMinusSrcAlpha &&
           state.blendDstAlpha == Fenwright::kBlendOneMinusSrcAlpha && state.blendOp == 0 && state.blendOpAlpha == 0 &&
           state.alphaTest == Fenwright::kCompareDisabled && !state.alphaToMask;
}

// A blend whose result is the destination where the source's alpha is 0.
bool KeepsDestinationUnderClearSource(const ParserState& state)
{
    return KeepsOpaqueSource(state) && state.blendSrc == Fenwright::kBlendSrcAlpha &&
           state.blendSrcAlpha == Fenwright::kBlendSrcAlpha;
}

bool WritesStencil(const ParserState& state)
{
    return !(state.stencil == Fenwright::StencilFace{} && state.stencilFront == Fenwright::StencilFace{} &&
             state.stencilBack == Fenwright::StencilFace{});
}

VertexAlpha AlphaOfVertices(const Mesh& mesh)
{
    std::vector<ColorRGBA> colors;
    mesh.GetColors32(colors);
    if (colors.empty())
        return VertexAlpha::kMixed;
    const std::uint8_t first = colors.front().a;
    if (first != 0 && first != 255)
        return VertexAlpha::kMixed;
    for (const ColorRGBA& color : colors)
    {
        if (color.a != first)
            return VertexAlpha::kMixed;
    }
    return first == 255 ? VertexAlpha::kOne : VertexAlpha::kZero;
}

// Whether the pass draws its main texture as the material shows it, that texture opaque.
bool ShowsOpaqueTexture(const Material& material, const Fenwright::PropertySheet& sheet)
{
    static const std::int32_t s_MainTex = Fenwright::FastPropertyName::Init("_MainTex");
    const Fenwright::TexEnv* record = sheet.FindTexEnv(s_MainTex);
    const Texture2D* texture = PPtr<Texture2D>(material.GetTexture(s_MainTex)).Get();
    return record != nullptr && texture != nullptr && record->assignedTextureID == texture->GetDeviceTextureID() &&
           record->effectiveTextureID == record->assignedTextureID && texture->IsOpaqueOnDevice();
}

Facts FactsOf(const RenderEntry& entry)
{
    Facts facts;
    if (entry.renderer == nullptr || entry.renderer->GetRendererType() != RendererType::Mesh)
        return facts;
    auto& renderer = static_cast<MeshRenderer&>(*entry.renderer);
    Material* material = PPtr<Material>(renderer.GetMaterialID(entry.materialIndex)).Get();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || material->GetPassCount() != 1)
        return facts;
    const Fenwright::Pass* pass = shader->GetPass(0, 0);
    if (pass == nullptr || pass->GetGrabTextureName() != -1)
        return facts;
    const ParserState& state = pass->GetState();
    facts.state = &state;
    facts.usesStencil = WritesStencil(state);
    facts.writesDepthOrStencil = state.zWrite || facts.usesStencil;
    static const int s_Tag = Fenwright::GetShaderTagID("SourceAlpha");
    static const int s_TextureTimesVertex = Fenwright::GetShaderTagID("TextureTimesVertex");
    const auto tag = pass->GetTags().find(s_Tag);
    Mesh* mesh = renderer.GetMeshForRendering();
    const Fenwright::PropertySheet* sheet = material->GetProperties();
    if (tag == pass->GetTags().end() || tag->second != s_TextureTimesVertex || mesh == nullptr || sheet == nullptr ||
        renderer.GetCustomProperties() != nullptr || !KeepsOpaqueSource(state))
        return facts;
    const VertexAlpha alpha = AlphaOfVertices(*mesh);
    facts.transparent =
        alpha == VertexAlpha::kZero && KeepsDestinationUnderClearSource(state) && !facts.writesDepthOrStencil;
    facts.opaque = alpha == VertexAlpha::kOne && state.colorMask == 15 && ShowsOpaqueTexture(*material, *sheet);
    return facts;
}
} // namespace

std::optional<RectInt> Camera::PixelsCoveredBy(const RenderEntry& entry, const GfxViewport& area) const
{
    auto& renderer = static_cast<MeshRenderer&>(*entry.renderer);
    const Mesh* mesh = renderer.GetMeshForRendering();
    if (mesh == nullptr || mesh != renderer.GetCachedMesh() || renderer.IsStaticBatched() ||
        (renderer.GetTransformType() & kNonUniformScaleTransform) != 0 || mesh->GetVertexCount() != 4)
        return std::nullopt;
    // Drawn as triangles: the same indices as lines or points fill almost nothing.
    const int subset = renderer.GetSubsetIndex(entry.materialIndex);
    if (subset < 0 || static_cast<std::size_t>(subset) >= mesh->GetSubMeshCount() ||
        mesh->GetSubMesh(static_cast<std::size_t>(subset)).topology != kPrimitiveTriangles)
        return std::nullopt;
    std::vector<std::int32_t> triangles;
    mesh->GetTriangles(triangles, subset);
    std::vector<Vector3f> vertices;
    mesh->GetVertices(vertices);
    if (triangles.size() != 6 || vertices.size() != 4)
        return std::nullopt;
    const Matrix4x4f toClip = GetWorldToClipMatrix() * renderer.GetWorldMatrix();
    std::array<float, 4> xs{};
    std::array<float, 4> ys{};
    for (std::size_t index = 0; index < 4; ++index)
    {
        const Vector3f& v = vertices[index];
        const auto row = [&](int r) {
            return toClip.Get(r, 0) * v.x + toClip.Get(r, 1) * v.y + toClip.Get(r, 2) * v.z + toClip.Get(r, 3);
        };
        const float w = row(3);
        const float z = row(2);
        // Inside the depth range, so not clipped, and nearer than the cleared depth of 1.
        if (!(w > 0.0f) || !(z > -w && z < w))
            return std::nullopt;
        xs[index] = static_cast<float>(area.x) + (row(0) / w * 0.5f + 0.5f) * static_cast<float>(area.width);
        ys[index] = static_cast<float>(area.y) + (row(1) / w * 0.5f + 0.5f) * static_cast<float>(area.height);
    }
    const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
    const auto [bottom, top] = std::minmax_element(ys.begin(), ys.end());
    // Upright: each corner on two of the rectangle's sides.
    for (std::size_t index = 0; index < 4; ++index)
    {
        if ((xs[index] != *left && xs[index] != *right) || (ys[index] != *bottom && ys[index] != *top))
            return std::nullopt;
    }
    // Two triangles of distinct corners that share a diagonal.
    std::array<int, 4> uses{};
    for (std::size_t index = 0; index < 6; ++index)
    {
        if (triangles[index] < 0 || triangles[index] > 3)
            return std::nullopt;
        ++uses[static_cast<std::size_t>(triangles[index])];
    }
    for (std::size_t triangle = 0; triangle < 6; triangle += 3)
    {
        const std::int32_t a = triangles[triangle];
        const std::int32_t b = triangles[triangle + 1];
        const std::int32_t c = triangles[triangle + 2];
        if (a == b || b == c || a == c)
            return std::nullopt;
    }
    std::vector<std::size_t> shared;
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        if (uses[corner] == 2)
            shared.push_back(corner);
        else if (uses[corner] != 1)
            return std::nullopt;
    }
    if (shared.size() != 2 || xs[shared[0]] == xs[shared[1]] || ys[shared[0]] == ys[shared[1]])
        return std::nullopt;
    // The pixels wholly inside.
    const int x0 = static_cast<int>(std::ceil(*left));
    const int x1 = static_cast<int>(std::floor(*right));
    const int y0 = static_cast<int>(std::ceil(*bottom));
    const int y1 = static_cast<int>(std::floor(*top));
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    return RectInt{x0, y0, x1 - x0, y1 - y0};
}

std::vector<Camera::PlannedDraw> Camera::PlanDraws(const std::vector<RenderEntry>& entries, const GfxViewport& area)
{
    std::vector<PlannedDraw> plan(entries.size());
    std::vector<Facts> facts(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        // Not drawn: it covers nothing, and as it is not judged nothing before it is left out for a cover after.
        if (!IsLiveEntry(entries[index]))
        {
            plan[index].leftOut = true;
            continue;
        }
        facts[index] = FactsOf(entries[index]);
        plan[index].opaque = facts[index].opaque;
        plan[index].leftOut = facts[index].transparent;
    }
    // Covers, from the last draw back: a draw is left out when a later cover holds its whole rectangle.
    const bool depthCleared = m_ClearFlags != kClearNothing;
    bool depthUntouched = true;
    std::vector<std::size_t> coverFrom(entries.size(), entries.size());
    std::vector<std::optional<RectInt>> covers(entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        const Facts& own = facts[index];
        if (own.opaque && !own.usesStencil && own.state->cull == Fenwright::kCullOff &&
            own.state->offsetFactor == 0.0f && own.state->offsetUnits == 0.0f)
        {
            const int test = own.state->zTest;
            const bool always = test == Fenwright::kCompareAlways || test == Fenwright::kCompareDisabled;
            const bool overCleared = depthCleared && depthUntouched &&
                                     (test == Fenwright::kCompareLEqual || test == Fenwright::kCompareLess);
            if (always || overCleared)
                covers[index] = PixelsCoveredBy(entries[index], area);
        }
        depthUntouched = depthUntouched && !own.writesDepthOrStencil;
    }
    std::vector<RectInt> later;
    for (std::size_t index = entries.size(); index-- > 0;)
    {
        if (!plan[index].leftOut && !facts[index].writesDepthOrStencil && entries[index].renderer != nullptr)
        {
            const RectInt rect = ScreenRectOf(*entries[index].renderer, area);
            plan[index].leftOut = std::ranges::any_of(later, [&](const RectInt& cover) {
                return rect.width > 0 && rect.height > 0 &&
                       (cover.x <= rect.x && cover.y <= rect.y && rect.x + rect.width <= cover.x + cover.width &&
                        rect.y + rect.height <= cover.y + cover.height);
            });
        }
        if (covers[index])
            later.push_back(*covers[index]);
        // What is not understood may read the target (a grab pass): nothing before it is left out for a cover after.
        if (facts[index].state == nullptr)
            later.clear();
    }
    return plan;
}
