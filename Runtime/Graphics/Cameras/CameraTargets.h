// What cameras need of render textures: a camera's target texture by ID, its size, making a texture (or the back
// buffer) the target of what is drawn next, and temporary textures for the image filters. The owner of render
// textures installs it; until then cameras draw to the back buffer and run no image filters. Main thread only.
#pragma once

#include "Objects/InstanceID.h"

class RenderTexture;

class CameraTargets
{
public:
    virtual ~CameraTargets() = default;
    // Null when the ID names no render texture.
    virtual RenderTexture* Resolve(InstanceID texture) = 0;
    virtual void GetSize(RenderTexture& texture, int& width, int& height) = 0;
    // Null for the back buffer.
    virtual void SetActive(RenderTexture* texture) = 0;
    virtual RenderTexture* GetTemporary(int width, int height, bool hdr) = 0;
    virtual void ReleaseTemporary(RenderTexture* texture) = 0;
};

// Null for none. The caller keeps ownership.
void SetCameraTargets(CameraTargets* targets);
CameraTargets* GetCameraTargets();
