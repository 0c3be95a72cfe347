/*
 * Draws the opaque part of a camera's sorted entries into a pooled depth texture with one shared
 * material, then publishes that texture as a global shader property. Everything that can fail is
 * checked before the target is switched, so a null result leaves the active target as it was. The
 * material is kept between calls, while the texture is taken anew by each call and goes back to
 * the pool through the release function.
 */
#include "Graphics/Cameras/CameraDepthTexture.h"

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Renderers/RenderMaterials.h"
#include "Graphics/Renderers/RendererBatch.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

namespace
{
constexpr const char* kDepthShaderName = "Hidden/Camera-DepthTexture";
constexpr const char* kDepthTextureName = "_CameraDepthTexture";

PPtr<Material> s_DepthMaterial;

Material* GetDepthMaterial()
{
    // The material is looked up again by each call, so if it no longer resolves a new one is made.
    // A missing or unsupported shader is not remembered, and the next call tries again.
    if (Material* material = s_DepthMaterial.Get())
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kDepthShaderName) : nullptr;
    if (shader == nullptr || !shader->IsSupported())
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, HideFlags::HideAndDontSave);
    s_DepthMaterial = PPtr<Material>(material);
    return material;
}
} // namespace

RenderTexture* RenderCameraDepthTexture(const Camera& camera, int width, int height,
                                        const std::vector<RenderEntry>& sortedEntries,
                                        const std::function<bool(const RenderEntry&)>& isLive)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    RenderMaterials* materials = GetRenderMaterials();
    if (pool == nullptr || materials == nullptr || !RenderTexture::IsEnabled() ||
        !GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth])
    {
        return nullptr;
    }
    Material* material = GetDepthMaterial();
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture =
        pool->GetTempBuffer(width, height, kDepthFormat24, kRTFormatDepth, 0, kReadWriteDefault, 1);
    if (texture == nullptr)
        return nullptr;

    GfxDevice& device = GetGfxDevice();
    RenderTexture::SetActive(texture);
    device.Clear(kClearDepth | kClearStencil, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0);
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    // One pass serves every entry, so the entries' own materials are not applied. If it can't be
    // set, nothing is drawn, yet the cleared texture is still published and returned.
    const VertexChannelBindings* set = materials->SetPass(material->GetInstanceID(), 0);
    if (set != nullptr)
    {
        const VertexChannelBindings channels = *set;
        for (const RenderEntry& entry : sortedEntries)
        {
            // Stopping here relies on the entries being in ascending queue order; an opaque entry
            // placed after a later queue would be missed.
            if (entry.queue > kLastOpaqueQueue)
                break;
            // Must come before the renderer pointer is used below.
            if (!isLive(entry))
                continue;
            RendererBatch batch;
            batch.Add(*entry.renderer, entry.renderer->GetSubsetIndex(entry.materialIndex));
            batch.Flush(channels);
        }
    }
    static const Fenwright::KeptPropertyName s_Name(kDepthTextureName);
    RenderTexture::SetGlobalProperty(*texture, s_Name.Get());
    return texture;
}

void ReleaseCameraDepthTexture(RenderTexture* texture)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    // Null is accepted, so a caller can pass on the result of a failed render unchecked.
    if (pool != nullptr && texture != nullptr)
        pool->ReleaseTempBuffer(texture);
}
