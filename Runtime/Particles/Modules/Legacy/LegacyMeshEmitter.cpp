/*
 * Has MeshFilter pass the mesh on to the emitter's SetMesh; the cast is unchecked, so the
 * component must be a LegacyMeshEmitter.
 */
#include "Particles/Modules/Legacy/LegacyMeshEmitter.h"

#include "Graphics/Renderers/MeshFilter.h"

void LegacyMeshEmitter::InitializeClass()
{
    MeshFilter::SetEmitterMeshHandOver(
        [](Component& emitter, PPtr<Mesh> mesh) { static_cast<LegacyMeshEmitter&>(emitter).SetMesh(mesh); });
}
