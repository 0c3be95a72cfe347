// The depth texture a camera renders on request: before its own draws, the opaque queues of what it sees are drawn
// with the built-in shader "Hidden/Camera-DepthTexture" into a temporary depth texture of the camera's size, which
// is then the global texture property "_CameraDepthTexture" for everything the camera draws and for its image
// filters. Needs a device that renders into depth textures; without one, or without the shader, there is none.
// Main thread only.
#pragma once

#include "Graphics/Cameras/Camera.h"

#include <functional>
#include <vector>

class RenderTexture;

// The texture taken from the temporary pool, or null when none could be made; the caller gives it back. Leaves the
// depth texture as the target.
RenderTexture* RenderCameraDepthTexture(const Camera& camera, int width, int height,
                                        const std::vector<RenderEntry>& sortedEntries,
                                        const std::function<bool(const RenderEntry&)>& isLive);
void ReleaseCameraDepthTexture(RenderTexture* texture);
