// The grab passes of the cameras: each copies what the current camera has drawn so far into a temporary render
// texture and shows it to later passes as a global texture property ("_GrabTexture" or the pass's own name), mapped
// by eye-linear coordinates through the camera's projection onto the part of the screen each vertex covers. A named
// grab is made once a frame and shared by every pass that names it; an unnamed one is made again by each pass. The
// textures go back to the pool once a frame. Main thread only.
#pragma once

#include "Graphics/Shaders/Pass.h"
#include "Objects/InstanceID.h"

#include <cstdint>
#include <utility>
#include <vector>

class CameraGrabPasses final : public Fenwright::GrabPassService
{
public:
    void Grab(const Fenwright::Pass& pass) override;
    void ReleaseGrabTextures() override;

    static void Install();
    static void Uninstall();

private:
    // (grab texture name, texture) of the named grabs made this frame.
    std::vector<std::pair<std::int32_t, InstanceID>> m_Named;
    InstanceID m_Unnamed = kNoInstanceID;
};
