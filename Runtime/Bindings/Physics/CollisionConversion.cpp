// The managed Collision that a collision message gives a script, made from the step's record as the receiving side
// sees it: the other side's body and collider, the relative velocity from the other side, and each contact point
// with this side's collider first and its normal pointing away from the other side.
#include "Objects/ObjectRegistry.h"
#include "Physics/Collider.h"
#include "Physics/Collision.h"
#include "Physics/Rigidbody.h"
#include "Scripting/CommonScriptingClasses.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingMessageRecords.h"
#include "Scripting/ScriptingWrapper.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>

namespace
{
// Builds the managed Collision for one receiver of a collision message. A converter registered at
// static initialisation reads the native record, creates the object, fills its fields by name and
// then attaches an array of contact points. The flipped flag chooses whose view is given, and it
// must be applied alike to the velocity, the bodies, the colliders and the normals. Objects are
// recorded by instance ID and looked up only here.
MonoObject* WrapperOf(InstanceID instanceID)
{
    return instanceID != kNoInstanceID ? ObjectToScriptingWrapper(InstanceIDToObject(instanceID)) : nullptr;
}

// Mono counts a field's offset from the start of the boxed object, but array elements have no
// object header. With a 16-byte header, an offset of 28 becomes 12.
std::size_t ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? mono_field_get_offset(field) - sizeof(MonoObject) : 0;
}

// For a struct field, value points at the data; for a reference field it is the object itself. A
// name the class lacks is skipped.
void SetField(MonoObject* object, const char* name, void* value)
{
    if (MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name))
        mono_field_set_value(object, field, value);
}

MonoObject* ConvertCollision(const MessageArgument& argument)
{
    const Collision& record = *argument.AsRecord<Collision>();
    const CommonScriptingClasses& classes = GetScriptingManager()->GetCommonClasses();
    MonoClass* collisionClass = classes.GetClass(CommonSlot::Collision);
    MonoClass* pointClass = classes.GetClass(CommonSlot::ContactPoint);
    // Checked before anything is allocated, so no half-built collision results.
    if (collisionClass == nullptr || pointClass == nullptr)
        return nullptr;

    const bool flipped = record.flipped;
    MonoObject* collision = mono_object_new(mono_domain_get(), collisionClass);
    // Unflipped, a recorded (0, -3, 0) becomes (0, 3, 0); flipped, it is passed on as recorded.
    Vector3f relativeVelocity = flipped ? record.relativeVelocity : -record.relativeVelocity;
    SetField(collision, "m_RelativeVelocity", &relativeVelocity);
    SetField(collision, "m_Rigidbody", WrapperOf(flipped ? record.rigidbody0 : record.rigidbody1));
    SetField(collision, "m_Collider", WrapperOf(flipped ? record.collider0 : record.collider1));

    MonoArray* points = mono_array_new(mono_domain_get(), pointClass, record.points.size());
    const auto size = static_cast<int>(mono_class_value_size(pointClass, nullptr));
    const std::size_t pointOffset = ValueFieldOffset(pointClass, "m_Point");
    const std::size_t normalOffset = ValueFieldOffset(pointClass, "m_Normal");
    const std::size_t thisOffset = ValueFieldOffset(pointClass, "m_ThisCollider");
    const std::size_t otherOffset = ValueFieldOffset(pointClass, "m_OtherCollider");
    for (std::size_t index = 0; index < record.points.size(); ++index)
    {
        const ContactPointRecord& point = record.points[index];
        char* value = mono_array_addr_with_size(points, size, index);
        // The normal is negated in the flipped case, where the velocity is not, because the two
        // are recorded with opposite senses.
        const Vector3f normal = flipped ? -point.normal : point.normal;
        std::memcpy(value + pointOffset, &point.point, sizeof(point.point));
        std::memcpy(value + normalOffset, &normal, sizeof(normal));
        // References go through the write barrier so that the collector learns of them; the plain
        // vectors above can be copied as bytes.
        mono_gc_wbarrier_generic_store(value + thisOffset, WrapperOf(flipped ? point.collider1 : point.collider0));
        mono_gc_wbarrier_generic_store(value + otherOffset, WrapperOf(flipped ? point.collider0 : point.collider1));
    }
    SetField(collision, "m_Contacts", points);
    return collision;
}

// Registered when the program starts, before any script can receive a collision.
const bool kRegistered = [] {
    SetMessageRecordConverter(MessageParameter::Collision, ConvertCollision);
    return true;
}();
} // namespace
