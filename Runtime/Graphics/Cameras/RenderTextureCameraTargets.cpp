/*
 * Answers the cameras' requests for render textures by forwarding them to the texture class and
 * the pool of temporary buffers. One static, stateless instance serves all callers, and Install
 * and Uninstall put it into or take it out of the global camera-target slot.
 */
#include "Graphics/Cameras/RenderTextureCameraTargets.h"

#include "Graphics/Textures/RenderBufferManager.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

namespace
{
RenderTextureCameraTargets s_Service;
} // namespace

RenderTexture* RenderTextureCameraTargets::Resolve(InstanceID texture)
{
    return texture != kNoInstanceID ? PPtr<RenderTexture>(texture).Get() : nullptr;
}

void RenderTextureCameraTargets::GetSize(RenderTexture& texture, int& width, int& height)
{
    width = texture.GetDataWidth();
    height = texture.GetDataHeight();
}

void RenderTextureCameraTargets::SetActive(RenderTexture* texture)
{
    RenderTexture::SetActive(texture);
}

RenderTexture* RenderTextureCameraTargets::GetTemporary(int width, int height, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool == nullptr)
        return nullptr;
    // Temporaries come with a 24-bit depth buffer; hdr changes the colour format alone.
    return pool->GetTempBuffer(width, height, kDepthFormat24, hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0,
                               kReadWriteDefault, 1);
}

void RenderTextureCameraTargets::ReleaseTemporary(RenderTexture* texture)
{
    RenderBufferManager* pool = GetRenderBufferManager();
    if (pool != nullptr && texture != nullptr)
        pool->ReleaseTempBuffer(texture);
}

void RenderTextureCameraTargets::Install()
{
    // A service that is already installed stays in place, and Uninstall likewise clears the slot
    // only when it holds this instance.
    if (GetCameraTargets() == nullptr)
        SetCameraTargets(&s_Service);
}

void RenderTextureCameraTargets::Uninstall()
{
    if (GetCameraTargets() == &s_Service)
        SetCameraTargets(nullptr);
}
