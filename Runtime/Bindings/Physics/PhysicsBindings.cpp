// The internal calls of VeltoEngine.Physics: rays and swept capsules. Hits are written into the managed RaycastHit
// field by field, found by name, and the collider's wrapper through the collector's write barrier.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/FloatTuple.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>

namespace
{
// Where the fields of a RaycastHit lie inside the value.
struct HitLayout
{
    // The class the offsets were measured for, which GetHitLayout compares to decide whether they
    // still hold.
    MonoClass* klass = nullptr;
    std::size_t point = 0;
    std::size_t normal = 0;
    std::size_t faceIndex = 0;
    std::size_t distance = 0;
    // Taken from the managed field m_UV, just as faceIndex comes from m_FaceID.
    std::size_t barycentric = 0;
    std::size_t collider = 0;
    // Size of one unboxed value, used as the stride between array elements.
    std::size_t size = 0;
};

// The object header is subtracted because hits are written into bare values, not boxed objects.
std::size_t ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? mono_field_get_offset(field) - sizeof(MonoObject) : 0;
}

const HitLayout& GetHitLayout()
{
    static HitLayout layout;
    MonoClass* klass = GetScriptingManager()->GetCommonClasses().GetClass(CommonSlot::RaycastHit);
    // The offsets are measured once and kept until the scripting manager reports a different class
    // pointer. The layout is shared, so a new measurement also shows through references handed out
    // earlier.
    if (layout.klass != klass)
    {
        layout = {klass,
                  ValueFieldOffset(klass, "m_Point"),
                  ValueFieldOffset(klass, "m_Normal"),
                  ValueFieldOffset(klass, "m_FaceID"),
                  ValueFieldOffset(klass, "m_Distance"),
                  ValueFieldOffset(klass, "m_UV"),
                  ValueFieldOffset(klass, "m_Collider"),
                  static_cast<std::size_t>(mono_class_value_size(klass, nullptr))};
    }
    return layout;
}

// The collider is the one reference in the value, so it needs the barrier. A null wrapper clears
// the field.
void StoreCollider(char* value, MonoObject* wrapper)
{
    mono_gc_wbarrier_generic_store(value + GetHitLayout().collider, wrapper);
}

void WriteHit(char* value, const RaycastHit& hit)
{
    const HitLayout& layout = GetHitLayout();
    // These fields hold plain data, so a byte copy is enough. The sizes come from the native
    // members, which must match the managed field types.
    std::memcpy(value + layout.point, &hit.point, sizeof(hit.point));
    std::memcpy(value + layout.normal, &hit.normal, sizeof(hit.normal));
    std::memcpy(value + layout.faceIndex, &hit.faceIndex, sizeof(hit.faceIndex));
    std::memcpy(value + layout.distance, &hit.distance, sizeof(hit.distance));
    std::memcpy(value + layout.barycentric, &hit.barycentric, sizeof(hit.barycentric));
    StoreCollider(value, ObjectToScriptingWrapper(hit.collider));
}

// One managed RaycastHit for each hit, its collider field holding the collider's wrapper.
MonoArray* ConvertHitsToManagedArray(const std::vector<RaycastHit>& hits)
{
    const HitLayout& layout = GetHitLayout();
    // The hits lie inline in the array, one after another. If a value took 44 bytes, hit 2 would
    // start 88 bytes into the data.
    MonoArray* array = mono_array_new(mono_domain_get(), layout.klass, hits.size());
    for (std::size_t index = 0; index < hits.size(); ++index)
        WriteHit(mono_array_addr_with_size(array, static_cast<int>(layout.size), index), hits[index]);
    return array;
}

// False for a direction too short to point anywhere.
bool MakeRay(const Vector3f& origin, const Vector3f& direction, PhysicsRay& ray)
{
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is rejected too, since any comparison
    // with NaN is false.
    if (!(length > 0.00001f))
        return false;
    // Normalising makes the query distance independent of the length the script passed: (0, 0, 5)
    // becomes (0, 0, 1). The division comes after the length test, so it never divides by zero.
    ray = {origin, direction / length};
    return true;
}

bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, char* hitInfo,
                                            float distance, int layerMask)
{
    // Cleared before any early return, so a miss leaves no collider from an earlier query. The
    // other fields keep their old contents on a miss.
    StoreCollider(hitInfo, nullptr);
    PhysicsRay ray;
    PhysicsManager* manager = GetPhysicsManager();
    if (manager == nullptr || !MakeRay(*origin, *direction, ray))
        return false;
    RaycastHit hit;
    // The mask keeps its bit pattern in the cast: -1 becomes 0xFFFFFFFF, with every bit set, and
    // -5 becomes 0xFFFFFFFB, with only bit 2 clear.
    if (!manager->Raycast(ray, distance, hit, static_cast<std::uint32_t>(layerMask)))
        return false;
    WriteHit(hitInfo, hit);
    return true;
}

bool Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius,
                                                const Vector3f* direction, char* hitInfo, float distance, int layerMask)
{
    StoreCollider(hitInfo, nullptr);
    PhysicsRay ray;
    PhysicsManager* manager = GetPhysicsManager();
    // The ray serves only to check and normalise the direction. Its origin is not used, since the
    // sweep gets both capsule points directly.
    if (manager == nullptr || !MakeRay(*point1, *direction, ray))
        return false;
    RaycastHit hit;
    if (!manager->CapsuleCast(*point1, *point2, radius, ray.direction, distance, hit,
                              static_cast<std::uint32_t>(layerMask)))
        return false;
    WriteHit(hitInfo, hit);
    return true;
}

MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance,
                                            int layerMask)
{
    const HitLayout& layout = GetHitLayout();
    PhysicsRay ray;
    PhysicsManager* manager = GetPhysicsManager();
    // With no manager or no usable direction the script gets an empty array, not null, so it can
    // loop over the result without a test.
    if (manager == nullptr || !MakeRay(*origin, *direction, ray))
        return mono_array_new(mono_domain_get(), layout.klass, 0);
    // A copy: making a wrapper may run managed code, which may ask again.
    const std::vector<RaycastHit> hits = manager->RaycastAll(ray, distance, static_cast<std::uint32_t>(layerMask));
    return ConvertHitsToManagedArray(hits);
}

// The two single queries return a bool and fill the caller's struct, while RaycastAll returns a
// new array, so their managed declarations differ in shape.
const InternalCallTable kPhysicsCalls(
    "VeltoEngine.Physics",
    {
        INTERNAL_CALL("INTERNAL_CALL_Internal_Raycast", Physics_INTERNAL_CALL_Internal_Raycast),
        INTERNAL_CALL("INTERNAL_CALL_Internal_CapsuleCast", Physics_INTERNAL_CALL_Internal_CapsuleCast),
        INTERNAL_CALL("INTERNAL_CALL_RaycastAll", Physics_INTERNAL_CALL_RaycastAll),
    });
} // namespace
