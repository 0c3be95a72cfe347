// Mesh's side of loading and of the device: what happens after a read, and the release of device resources.
#include "Graphics/Meshes/Mesh.h"
#include "Objects/Messages/EngineMessages.h"

#include "Core/Containers/IndexFreeList.h"

void Mesh::OnLoaded(LoadMode)
{
    ClearSkinCaches();
    RefreshVertexLayout();
    if (m_MeshID == 0)
        m_MeshID = GetMeshIDPool().Allocate();
}

bool Mesh::ReleaseDeviceResources()
{
    ReleaseDeviceMeshResource();
    NotifyObjectUsers(Messages::kOnDidModifyMeshDelete);
    return true;
}
