// The internal calls of VeltoEngine.SkinnedMeshRenderer.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingWrapper.h"

#include <vector>

namespace
{
SkinnedMeshRenderer& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<SkinnedMeshRenderer>(self);
}

// Bones that are gone read as null elements.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    // Held by reference, so the bone list is not copied; the array length and the loop bound are
    // both taken from it.
    const std::vector<PPtr<Transform>>& bones = Self(self).GetBones();
    MonoClass* transformClass = GetScriptingManager()->GetScriptingClassByIndex(ClassID::Transform);
    // One element per bone slot, so an index in the script's array matches the index in the
    // renderer's list even where a bone is missing. Dropping missing bones would shift the ones
    // after them.
    MonoArray* array = mono_array_new(mono_domain_get(), transformClass, bones.size());
    for (std::size_t index = 0; index < bones.size(); ++index)
        mono_array_setref(array, index, InstanceIDToScriptingWrapper(bones[index].GetInstanceID()));
    return array;
}

// Replaces the whole bone list. A null array is treated like an empty one and leaves the renderer
// with an empty list, unlike set_sharedMaterials on Renderer, which raises on null.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer& renderer = Self(self);
    std::vector<PPtr<Transform>> copied;
    const std::size_t count = bones != nullptr ? mono_array_length(bones) : 0;
    // The final size is known, so the appends below need no reallocation.
    copied.reserve(count);
    // Elements are stored in array order, one PPtr for each, so an array of three gives a list of
    // three. The bones are kept as instance IDs and not resolved to Transform objects here.
    for (std::size_t index = 0; index < count; ++index)
        copied.emplace_back(GetInstanceIDFromWrapper(mono_array_get(bones, MonoObject*, index)));
    // The list is complete before the renderer sees it, and it is moved in, so copied must not be
    // read after this line.
    renderer.SetBones(std::move(copied));
}

MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    // Goes by instance ID like get_bones, without resolving the Transform in this function.
    return InstanceIDToScriptingWrapper(Self(self).GetRootBone().GetInstanceID());
}

void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* bone)
{
    Self(self).SetRootBone(PPtr<Transform>(GetInstanceIDFromWrapper(bone)));
}

int SkinnedMeshRenderer_get_quality(MonoObject* self)
{
    return Self(self).GetQuality();
}

void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality)
{
    Self(self).SetQuality(quality);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    // Takes the mesh object from the renderer and wraps it, where get_rootBone wraps a stored ID.
    return ObjectToScriptingWrapper(Self(self).GetMesh());
}

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // Passes the resolved mesh as a pointer, not as a PPtr as MeshFilter's setter does.
    Self(self).SetSharedMesh(ResolveWrapperTo<Mesh>(mesh));
}

bool SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    return Self(self).GetUpdateWhenOffscreen();
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, bool update)
{
    Self(self).SetUpdateWhenOffscreen(update);
}

// The bounds are written through a pointer supplied by the caller, so it must point to storage for
// a whole AABB. The setter below reads through its pointer in the same way.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* bounds)
{
    *bounds = Self(self).GetLocalBounds();
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* bounds)
{
    Self(self).SetLocalBounds(*bounds);
}

void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    // The renderer is resolved before the mesh, so a bad self is reported first. The target mesh
    // must already exist: it goes to BakeMesh as the object to work on, and nothing is created or
    // returned here.
    SkinnedMeshRenderer& renderer = Self(self);
    renderer.BakeMesh(GetNativeObjectOrRaise<Mesh>(mesh));
}

// The strings are the names the script side binds to, so renaming a function here is harmless
// while changing a string breaks the match with its managed declaration.
const InternalCallTable kSkinnedMeshRendererCalls(
    "VeltoEngine.SkinnedMeshRenderer",
    {
        INTERNAL_CALL("get_bones", SkinnedMeshRenderer_get_bones),
        INTERNAL_CALL("set_bones", SkinnedMeshRenderer_set_bones),
        INTERNAL_CALL("get_rootBone", SkinnedMeshRenderer_get_rootBone),
        INTERNAL_CALL("set_rootBone", SkinnedMeshRenderer_set_rootBone),
        INTERNAL_CALL("get_quality", SkinnedMeshRenderer_get_quality),
        INTERNAL_CALL("set_quality", SkinnedMeshRenderer_set_quality),
        INTERNAL_CALL("get_sharedMesh", SkinnedMeshRenderer_get_sharedMesh),
        INTERNAL_CALL("set_sharedMesh", SkinnedMeshRenderer_set_sharedMesh),
        INTERNAL_CALL("get_updateWhenOffscreen", SkinnedMeshRenderer_get_updateWhenOffscreen),
        INTERNAL_CALL("set_updateWhenOffscreen", SkinnedMeshRenderer_set_updateWhenOffscreen),
        INTERNAL_CALL("INTERNAL_get_localBounds", SkinnedMeshRenderer_INTERNAL_get_localBounds),
        INTERNAL_CALL("INTERNAL_set_localBounds", SkinnedMeshRenderer_INTERNAL_set_localBounds),
        INTERNAL_CALL("BakeMesh", SkinnedMeshRenderer_BakeMesh),
    });
} // namespace
