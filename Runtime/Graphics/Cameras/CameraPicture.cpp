// A camera's kept picture. A camera that clears its whole rectangle draws a picture that depends only on what it
// draws; when that is the same as in the frame before, the device's copy of the last picture is put back in place of
// drawing it again. What it draws is summed up in a fingerprint of the camera's placement, projection and clearing,
// the global shader values, and each entry: the renderer, its world matrix, its mesh and the mesh's changes, its
// material with the shader, keywords, queue and the values of its property sheet. Any change of a texture's pixels,
// anywhere, counts as a change, and so does a texture's sampling, the global keywords, the fog and the ambient light.
// Only plain mesh renderers without custom properties or lightmaps, lit by no light, are fingerprinted; a camera
// that draws anything else draws every frame.
#include "Graphics/Cameras/Camera.h"

#include "Core/Hashing/ValueHash.h"
#include "Graphics/Cameras/Light.h"
#include "Graphics/Cameras/RenderSettings.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Objects/PPtr.h"

namespace
{
void AddMesh(ValueHash& fingerprint, const Mesh* mesh)
{
    fingerprint.Add(mesh != nullptr ? mesh->GetInstanceID() : kNoInstanceID);
    fingerprint.Add(mesh != nullptr ? mesh->GetContentVersion() : 0u);
}

void AddMaterial(ValueHash& fingerprint, Material& material)
{
    const Shader* shader = material.GetShader();
    fingerprint.Add(material.GetInstanceID());
    fingerprint.Add(shader != nullptr ? shader->GetInstanceID() : kNoInstanceID);
    fingerprint.Add(material.GetCustomRenderQueue());
    for (const std::string& keyword : material.GetShaderKeywords())
        fingerprint.AddText(keyword);
    // The sheet holds every value a pass reads, those set by scripts that the saved values lack among them.
    const Fenwright::PropertySheet* sheet = material.GetProperties();
    fingerprint.Add(sheet != nullptr ? sheet->HashValues() : 0u);
}
} // namespace

bool Camera::CanKeepPicture() const
{
    return (m_ClearFlags == kClearSolidColor || m_ClearFlags == kClearSkybox) && GetTargetTexture() == nullptr &&
           m_ImageFilters.empty() && m_DepthTextureMode == kDepthTextureNone && m_TargetColorBuffer == nullptr &&
           m_TargetDepthBuffer == nullptr && GetActiveLights().empty();
}

std::optional<std::uint64_t> Camera::FingerprintPicture(const std::vector<RenderEntry>& entries,
                                                        const GfxViewport& viewport) const
{
    ValueHash fingerprint;
    fingerprint.Add(viewport);
    fingerprint.Add(m_ClearFlags);
    fingerprint.Add(m_BackGroundColor);
    fingerprint.Add(GetProjectionMatrix());
    fingerprint.Add(GetWorldToCameraMatrix());
    fingerprint.Add(GetGfxDevice().GetTextureContentEpoch());
    fingerprint.Add(Fenwright::GetGlobalProperties().HashValues());
    fingerprint.Add(GetGlobalShaderKeywords().GetMask());
    // The scene's fog and ambient light, which every pass may read.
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
    for (const RenderEntry& entry : entries)
    {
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
    }
    return fingerprint.Get();
}

void Camera::ForgetPicture()
{
    m_PictureFingerprint.reset();
    if (m_KeptPicture != 0 && IsGfxDevice())
        GetGfxDevice().ReleasePicture(m_KeptPicture);
    m_KeptPicture = 0;
}
