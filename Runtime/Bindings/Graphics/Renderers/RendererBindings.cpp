// The internal calls of VeltoEngine.Renderer.
#include "Bindings/InternalCallTable.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/PPtr.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
Renderer& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Renderer>(self);
}

void Renderer_set_castShadows(MonoObject* self, bool on)
{
    Self(self).SetCastShadows(on);
}

void Renderer_set_receiveShadows(MonoObject* self, bool on)
{
    Self(self).SetReceiveShadows(on);
}

// The first material, copied for this renderer unless it already is its own.
MonoObject* Renderer_get_material(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetMaterial(0, false));
}

// Keeps the other slots of a renderer with several.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    // Slot 0 has to exist before it is written. A renderer with no materials or one is set to
    // exactly one slot; a renderer with three keeps its count of three, and only the first slot
    // changes.
    Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() < 2)
        renderer.SetMaterialCount(1);
    renderer.SetMaterialAt(GetInstanceIDFromWrapper(material), 0);
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    // An empty renderer reads as null, and this test keeps slot 0 from being read when there is
    // none. Unlike get_material, this goes by the stored ID and does not ask for a copy.
    const Renderer& renderer = Self(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return InstanceIDToScriptingWrapper(renderer.GetMaterialID(0));
}

// Builds a new managed array on each call, in slot order. A script that changes an element changes
// only that array; the renderer sees it once the array is passed to set_sharedMaterials.
MonoArray* Renderer_get_sharedMaterials(MonoObject* self)
{
    const Renderer& renderer = Self(self);
    MonoClass* materialClass = GetScriptingManager()->GetScriptingClassByIndex(ClassID::Material);
    const int count = renderer.GetMaterialCount();
    // The element class is Material, so the script gets a typed Material array; a renderer with no
    // materials gives an array of length zero, not null.
    MonoArray* array = mono_array_new(mono_domain_get(), materialClass, static_cast<std::uintptr_t>(count));
    // mono_array_setref stores the reference through the collector's write barrier, which a plain
    // pointer store into the managed array would skip.
    for (int index = 0; index < count; ++index)
        mono_array_setref(array, index, InstanceIDToScriptingWrapper(renderer.GetMaterialID(index)));
    return array;
}

void Renderer_set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    Renderer& renderer = Self(self);
    // A null array is refused before its length is read and before the renderer is touched, so the
    // old materials stay as they were. An empty array is accepted and sets the count to zero.
    if (materials == nullptr)
        RaiseNullExceptionMessage("material array is null");
    const auto count = static_cast<int>(mono_array_length(materials));
    // The count is set first so that each index written by the loop has a slot. Passing two
    // materials to a renderer with five sets the count to two, then fills slots 0 and 1.
    renderer.SetMaterialCount(count);
    for (int index = 0; index < count; ++index)
        renderer.SetMaterialAt(GetInstanceIDFromWrapper(mono_array_get(materials, MonoObject*, index)), index);
}

// set_material and set_sharedMaterial lead to the same function. The difference between the two
// properties lies in reading: get_material may copy the material for this renderer, while
// get_sharedMaterial returns the one in the slot.
const InternalCallTable kRendererCalls("VeltoEngine.Renderer",
                                       {
                                           INTERNAL_CALL("set_castShadows", Renderer_set_castShadows),
                                           INTERNAL_CALL("set_receiveShadows", Renderer_set_receiveShadows),
                                           INTERNAL_CALL("get_material", Renderer_get_material),
                                           INTERNAL_CALL("set_material", Renderer_set_material),
                                           INTERNAL_CALL("get_sharedMaterial", Renderer_get_sharedMaterial),
                                           INTERNAL_CALL("set_sharedMaterial", Renderer_set_material),
                                           INTERNAL_CALL("get_sharedMaterials", Renderer_get_sharedMaterials),
                                           INTERNAL_CALL("set_sharedMaterials", Renderer_set_sharedMaterials),
                                       });
} // namespace
