/*
 * Keeps the installed material service as a plain pointer, null until one is set.
 */
#include "Graphics/Renderers/RenderMaterials.h"

namespace
{
RenderMaterials* s_Materials = nullptr;
}

void SetRenderMaterials(RenderMaterials* materials)
{
    s_Materials = materials;
}

RenderMaterials* GetRenderMaterials()
{
    return s_Materials;
}
