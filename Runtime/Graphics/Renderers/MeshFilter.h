// The component that names the mesh a game object shows. It hands the mesh to the mesh renderer of its game
// object, also to one added after it, and to the older particle path's mesh emitter on it. Main thread only.
#pragma once

#include "Objects/Component.h"
#include "Objects/PPtr.h"

class Mesh;

class MeshFilter final : public Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Component)

public:
    explicit MeshFilter(MemoryLabel label) : Super(label) {}

    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetSharedMeshObject(Mesh* mesh);
    PPtr<Mesh> GetSharedMeshPPtr() const { return m_Mesh; }
    // The filter's own copy of its mesh, made on first use.
    Mesh* GetInstantiatedMesh();
    void AssignMeshToRenderer();

    // The older particle path's mesh emitter lives in a layer above this one; when its class is registered it
    // names the call that gives it the filter's mesh. Null (the default) hands nothing over.
    using EmitterMeshHandOver = void (*)(Component& emitter, PPtr<Mesh> mesh);
    static void SetEmitterMeshHandOver(EmitterMeshHandOver handOver);

private:
    // Gives the mesh to a mesh emitter on the game object, if there is one.
    void HandMeshToEmitter() const;

    PPtr<Mesh> m_Mesh;
};
