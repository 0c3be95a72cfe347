// What the render loops need of materials: a material's render queue, its pass count, and setting up one pass on
// the device. Materials live with the shaders, which install the service; until one is installed, cameras cull
// and send their messages but draw nothing. Main thread only.
#pragma once

#include "Objects/InstanceID.h"

class VertexChannelBindings;

enum RenderQueue
{
    kBackgroundQueue = 1000,
    kGeometryQueue = 2000,
    kAlphaTestQueue = 2450,
    // Queues up to this one are drawn front to back, later ones back to front.
    kLastOpaqueQueue = 2500,
    kTransparentQueue = 3000,
    kOverlayQueue = 4000,
};

class RenderMaterials
{
public:
    virtual ~RenderMaterials() = default;
    // `material` may be kNoInstanceID, which stands for the default material.
    virtual int GetRenderQueue(InstanceID material) = 0;
    virtual int GetPassCount(InstanceID material) = 0;
    // Applies the pass to the device; the channels to draw with, or null when the pass cannot draw.
    virtual const VertexChannelBindings* SetPass(InstanceID material, int pass) = 0;
};

// Null for none. The caller keeps ownership.
void SetRenderMaterials(RenderMaterials* materials);
RenderMaterials* GetRenderMaterials();
