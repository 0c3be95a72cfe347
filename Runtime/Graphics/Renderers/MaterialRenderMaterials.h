// The render loops' material service answered by the engine's materials: a material's queue and pass count, and
// its passes set up on the device. A missing material draws with the default one. Installed when the graphics
// classes are registered. Main thread only.
#pragma once

#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Renderers/RenderMaterials.h"

class MaterialRenderMaterials final : public RenderMaterials
{
public:
    int GetRenderQueue(InstanceID material) override;
    int GetPassCount(InstanceID material) override;
    const VertexChannelBindings* SetPass(InstanceID material, int pass) override;

    static void Install();
    static void Uninstall();

private:
    VertexChannelBindings m_Channels;
};
