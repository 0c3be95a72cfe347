// The renderer of the older particle path. The emitter beside it puts it into the renderer list after every step,
// so that the renderer scene holds it with the box round the emitter's particles that the animator and the collider
// leave, grown by the particles' size margin. It draws nothing: drawing this path's particles is no part of the
// engine, and with no registered class of the path none is ever made from data. Main thread only.
#pragma once

#include "Graphics/Renderers/Renderer.h"

class LegacyParticleRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS(LegacyParticleRenderer, Renderer)

public:
    explicit LegacyParticleRenderer(MemoryLabel label) : Super(label, RendererType::LegacyParticle) {}

    // The particles have moved: the bounds are out of date, and the scene is told at the next renderer-list pass.
    void PutInRendererList();

    // The particles' box in their own space: the world's for an emitter in world space, else the game object's.
    void UpdateLocalAABB() override;
    void UpdateTransformInfo() override;
    void Render(int, const VertexChannelBindings&) override {}

private:
    bool SimulatesInWorldSpace() const;
};
