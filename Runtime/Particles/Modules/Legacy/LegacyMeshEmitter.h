// The mesh form of the older path's emitter. It keeps the mesh that its game object's mesh filter hands it.
#pragma once

#include "Objects/PPtr.h"
#include "Particles/Modules/Legacy/ParticleEmitter.h"

class Mesh;

class LegacyMeshEmitter final : public ParticleEmitter
{
    DECLARE_OBJECT_CLASS(LegacyMeshEmitter, ParticleEmitter)

public:
    explicit LegacyMeshEmitter(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }

private:
    PPtr<Mesh> m_Mesh;
};
