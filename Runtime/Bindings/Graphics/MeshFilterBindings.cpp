// The internal calls of VeltoEngine.MeshFilter.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
MeshFilter& Self(MonoObject* self)
{
    // Resolves the wrapper on each call and keeps no reference between calls, so the getters and
    // setters below work on whatever native object the wrapper stands for at that moment.
    return GetNativeObjectOrRaise<MeshFilter>(self);
}

MonoObject* MeshFilter_get_mesh(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetInstantiatedMesh());
}

MonoObject* MeshFilter_get_sharedMesh(MonoObject* self)
{
    // Passes on the instance ID held in the PPtr without resolving the mesh here, whereas get_mesh
    // asks the filter for its instantiated mesh.
    return InstanceIDToScriptingWrapper(Self(self).GetSharedMeshPPtr().GetInstanceID());
}

void MeshFilter_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    Self(self).SetSharedMesh(PPtr<Mesh>(GetInstanceIDFromWrapper(mesh)));
}

// Both setters share one function, so assigning mesh or sharedMesh has the same effect; only the
// getters differ.
const InternalCallTable kMeshFilterCalls("VeltoEngine.MeshFilter",
                                         {
                                             INTERNAL_CALL("get_mesh", MeshFilter_get_mesh),
                                             INTERNAL_CALL("set_mesh", MeshFilter_set_sharedMesh),
                                             INTERNAL_CALL("get_sharedMesh", MeshFilter_get_sharedMesh),
                                             INTERNAL_CALL("set_sharedMesh", MeshFilter_set_sharedMesh),
                                         });
} // namespace
