/*
 * Finds draws whose blending can be switched off without changing a pixel, by proving that the
 * source alpha is 1 throughout. DrawsOpaque resolves the entry to its renderer, material, single
 * pass and mesh, then requires three things together: a blend that reduces to the source at alpha
 * 1, vertex colours that are all opaque, and an opaque main texture. A missing piece at any step
 * answers false, so the draw keeps its blend.
 */
#include "Graphics/Cameras/OpaqueDraws.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/RendererBatch.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Pass.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/TexEnv.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/PPtr.h"

#include <vector>

namespace
{
using Fenwright::ParserState;

// At a source alpha of 1 both factors equal 1, so either leaves the source unscaled.
bool IsSourceOverFactor(int factor)
{
    return factor == Fenwright::kBlendSrcAlpha || factor == Fenwright::kBlendOne;
}

// A blend whose result is the source where the source's alpha is 1.
bool KeepsOpaqueSource(const ParserState& state)
{
    // With alpha 1 the result is source * 1 + destination * (1 - 1), the source itself. Alpha
    // testing and alpha to mask are excluded because they decide coverage, which this sum does not
    // describe.
    return IsSourceOverFactor(state.blendSrc) && IsSourceOverFactor(state.blendSrcAlpha) &&
           state.blendDst == Fenwright::kBlendOneMinusSrcAlpha &&
           state.blendDstAlpha == Fenwright::kBlendOneMinusSrcAlpha && state.blendOp == 0 && state.blendOpAlpha == 0 &&
           state.alphaTest == Fenwright::kCompareDisabled && !state.alphaToMask;
}

bool HasOnlyOpaqueVertexColors(const Mesh& mesh)
{
    std::vector<ColorRGBA> colors;
    mesh.GetColors32(colors);
    // Without colours in the mesh nothing here shows what alpha the program would read, so the
    // answer is no.
    if (colors.empty())
        return false;
    for (const ColorRGBA& color : colors)
    {
        // One vertex at 254 is enough to refuse, since interpolation would spread its alpha over
        // the neighbouring triangles.
        if (color.a != 255)
            return false;
    }
    return true;
}

// Whether the pass draws its main texture as the material shows it, that texture opaque.
bool ShowsOpaqueTexture(const Material& material, const Fenwright::PropertySheet& sheet)
{
    static const Fenwright::KeptPropertyName s_MainTex("_MainTex");
    // The sheet holds what the draw will bind and the material what was asked for; the two are
    // compared below so that a replaced texture is not judged by the asset's opacity.
    const Fenwright::TexEnv* record = sheet.FindTexEnv(s_MainTex.Get());
    const Texture2D* texture = PPtr<Texture2D>(material.GetTexture(s_MainTex.Get())).Get();
    return record != nullptr && texture != nullptr && record->assignedTextureID == texture->GetDeviceTextureID() &&
           record->effectiveTextureID == record->assignedTextureID && texture->IsOpaqueOnDevice();
}
} // namespace

bool DrawsOpaque(const RenderEntry& entry)
{
    if (entry.renderer == nullptr || !RendererBatch::IsMeshRenderer(*entry.renderer))
        return false;
    auto& renderer = static_cast<MeshRenderer&>(*entry.renderer);
    Material* material = PPtr<Material>(renderer.GetMaterialID(entry.materialIndex)).Get();
    Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    if (shader == nullptr || material->GetPassCount() != 1)
        return false;
    const Fenwright::Pass* pass = shader->GetPass(shader->GetActiveSubShaderIndex(), 0);
    // A pass that grabs the screen is left alone.
    if (pass == nullptr || pass->GetGrabTextureName() != -1)
        return false;
    const ParserState& state = pass->GetState();
    static const Fenwright::KeptShaderTag s_Tag("SourceAlpha");
    static const Fenwright::KeptShaderTag s_TextureTimesVertex("TextureTimesVertex");
    const auto tag = pass->GetTags().find(s_Tag.Get());
    Mesh* mesh = renderer.GetMeshForRendering();
    const Fenwright::PropertySheet* sheet = material->GetProperties();
    // The cheap tests stand before the scan of the vertex colours, which copies the whole array,
    // and the null checks before the dereferences at the end. The order of the conditions
    // therefore matters.
    return tag != pass->GetTags().end() && tag->second == s_TextureTimesVertex.Get() && mesh != nullptr &&
           sheet != nullptr && renderer.GetCustomProperties() == nullptr && KeepsOpaqueSource(state) &&
           state.colorMask == 15 && HasOnlyOpaqueVertexColors(*mesh) && ShowsOpaqueTexture(*material, *sheet);
}
