// The cameras' render-texture service answered by the engine's render textures: a camera's target by ID, its size,
// making it the target, and temporaries from the pool of temporary buffers. Installed when the graphics classes are
// registered. Main thread only.
#pragma once

#include "Graphics/Cameras/CameraTargets.h"

class RenderTextureCameraTargets final : public CameraTargets
{
public:
    RenderTexture* Resolve(InstanceID texture) override;
    void GetSize(RenderTexture& texture, int& width, int& height) override;
    void SetActive(RenderTexture* texture) override;
    // Null without a pool of temporaries.
    RenderTexture* GetTemporary(int width, int height, bool hdr) override;
    void ReleaseTemporary(RenderTexture* texture) override;

    static void Install();
    static void Uninstall();
};
