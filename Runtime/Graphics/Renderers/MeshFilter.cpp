/*
 * Passes the filter's mesh on whenever it is loaded or set, or when a component is added beside
 * it. The mesh reference here is the source; the renderer and the emitter are given it again after
 * each change.
 */
#include "Graphics/Renderers/MeshFilter.h"

#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Objects/GameObject.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/TransferNameConversions.h"
#include "Objects/Transfer/Transfers.h"

namespace
{
MeshRenderer* ExactMeshRenderer(const GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    auto* renderer = gameObject->QueryComponent<MeshRenderer>();
    // The query may also find a class derived from MeshRenderer; comparing the class ID leaves
    // such a renderer without the filter's mesh.
    return renderer != nullptr && renderer->GetClassID() == MeshRenderer::kClassID ? renderer : nullptr;
}

MeshFilter::EmitterMeshHandOver s_EmitterMeshHandOver = nullptr;
} // namespace

void MeshFilter::SetEmitterMeshHandOver(EmitterMeshHandOver handOver)
{
    s_EmitterMeshHandOver = handOver;
}

void MeshFilter::HandMeshToEmitter() const
{
    const GameObject* gameObject = GetGameObject();
    if (s_EmitterMeshHandOver == nullptr || gameObject == nullptr)
        return;
    // A null mesh reference is handed over too, so clearing the filter also reaches the emitter.
    if (Component* emitter = gameObject->QueryComponent(ClassID::LegacyMeshEmitter))
        s_EmitterMeshHandOver(*emitter, m_Mesh);
}

void MeshFilter::InitializeClass()
{
    // Data from before meshes had levels of detail of their own.
    TransferNameConversions::Get().RegisterFieldRename("MeshFilter", "m_LodMesh", "m_Mesh");
    TransferNameConversions::Get().RegisterTypeConversion("PPtr<LodMesh>", "PPtr<Mesh>");
    // Covers a renderer added after the filter was loaded, which would otherwise have no mesh
    // until the next SetSharedMesh.
    GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnDidAddComponent,
                                         [](Object& filter, MessageID, const MessageArgument&) {
                                             static_cast<MeshFilter&>(filter).AssignMeshToRenderer();
                                         });
}

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", kMetaScriptField);
}

INSTANTIATE_OBJECT_TRANSFER(MeshFilter);

void MeshFilter::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    AssignMeshToRenderer();
    HandMeshToEmitter();
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Stored first, because both hand-overs read m_Mesh.
    m_Mesh = mesh;
    if (MeshRenderer* renderer = ExactMeshRenderer(GetGameObject()))
        renderer->SetSharedMesh(m_Mesh);
    HandMeshToEmitter();
}

void MeshFilter::SetSharedMeshObject(Mesh* mesh)
{
    SetSharedMesh(PPtr<Mesh>(mesh));
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* instance = InstantiateMeshForOwner(m_Mesh.Get(), *this);
    // Only a mesh other than the stored one is set, so that asking again for the same copy does
    // not pass it to the renderer and emitter once more. With no instance, the stored reference
    // stays as it is.
    if (instance != nullptr && instance->GetInstanceID() != m_Mesh.GetInstanceID())
        SetSharedMeshObject(instance);
    return instance;
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = ExactMeshRenderer(GetGameObject());
    // Equal references are skipped, since this runs for every component added to the game object.
    if (renderer != nullptr && renderer->GetSharedMeshPPtr() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
}
