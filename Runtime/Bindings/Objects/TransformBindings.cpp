// The internal calls of VeltoEngine.Transform.
#include "Bindings/InternalCallTable.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
// Connects the managed Transform to the native one: placement, hierarchy, conversion between
// spaces, and turning. Nearly every adapter starts by resolving its wrapper here, so a wrapper
// that cannot be resolved raises before anything else is read or written. Structs cross the
// boundary by pointer when they are arguments, and property getters fill a caller's slot, while
// the direction and point conversions return their vector by value. Transforms handed back to
// scripts are wrapped again on the way out.
Transform& Self(MonoObject* self)
{
    return GetNativeObjectOrRaise<Transform>(self);
}

// The getters with a value pointer fill storage owned by the caller. The managed declaration must
// therefore pass a reference to a struct of the same layout.
void Transform_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetPosition();
}

void Transform_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    Self(self).SetPosition(*value);
}

void Transform_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalPosition();
}

void Transform_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalPosition(*value);
}

void Transform_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    *value = Self(self).GetRotation();
}

void Transform_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    Self(self).SetRotation(*value);
}

void Transform_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    *value = Self(self).GetLocalRotation();
}

void Transform_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    Self(self).SetLocalRotation(*value);
}

void Transform_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalEulerAngles();
}

void Transform_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalEulerAngles(*value);
}

void Transform_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalScale();
}

void Transform_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalScale(*value);
}

void Transform_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLossyScale();
}

void Transform_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    *value = Self(self).GetWorldToLocalMatrix();
}

// Unlike the inverse matrix above, this one is written by a static function that takes the
// destination first and the transform second.
void Transform_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    Transform::CopyLocalToWorldMatrix(*value, Self(self));
}

MonoObject* Transform_get_parent(MonoObject* self)
{
    return ObjectToScriptingWrapper(Self(self).GetParent());
}

// Only self has to resolve to an object. The parent is passed on as a pointer, which may be null,
// so SetParent decides what a missing parent means.
void Transform_set_parent(MonoObject* self, MonoObject* parent)
{
    Self(self).SetParent(ResolveWrapperTo<Transform>(parent));
}

// GetRoot returns a reference, so there is always a transform to wrap; GetParent returns a pointer
// that is wrapped as it is.
MonoObject* Transform_get_root(MonoObject* self)
{
    return ObjectToScriptingWrapper(&Self(self).GetRoot());
}

// Bound to two script names, the property getter and GetChildCount, so both give the same number.
int Transform_get_childCount(MonoObject* self)
{
    return static_cast<int>(Self(self).GetChildCount());
}

MonoObject* Transform_GetChild(MonoObject* self, int index)
{
    const Transform& transform = Self(self);
    // The sign is tested before the cast because a negative int would turn into a huge unsigned
    // number. With three children, indexes 0 to 2 pass, while -1 and 3 raise.
    if (index < 0 || static_cast<std::size_t>(index) >= transform.GetChildCount())
        RaiseVeltoException("Transform child out of bounds");
    return ObjectToScriptingWrapper(transform.GetChild(static_cast<std::size_t>(index)));
}

void Transform_DetachChildren(MonoObject* self)
{
    Self(self).DetachChildren();
}

// The managed string is converted to a std::string before the search, and the result of FindChild
// is wrapped without a test here, so a failed search raises nothing in this function.
MonoObject* Transform_Find(MonoObject* self, MonoString* name)
{
    return ObjectToScriptingWrapper(Self(self).FindChild(ScriptingStringToStdString(name)));
}

bool Transform_IsChildOf(MonoObject* self, MonoObject* parent)
{
    // Self is resolved first, so a bad self raises even when the parent is null.
    const Transform& transform = Self(self);
    const Transform* ancestor = ResolveWrapperTo<Transform>(parent);
    // A parent that resolves to null gives false instead of an exception, and the test must come
    // first because IsChildOf takes a reference.
    return ancestor != nullptr && transform.IsChildOf(*ancestor);
}

bool Transform_get_hasChanged(MonoObject* self)
{
    return Self(self).HasChanged();
}

void Transform_set_hasChanged(MonoObject* self, bool changed)
{
    Self(self).SetHasChanged(changed);
}

// The vector is returned by value, not through an out pointer as in the getters above, so the
// managed declaration has to return a struct.
Vector3f Transform_TransformDirection(MonoObject* self, const Vector3f* direction)
{
    return Self(self).TransformDirection(*direction);
}

Vector3f Transform_InverseTransformDirection(MonoObject* self, const Vector3f* direction)
{
    return Self(self).InverseTransformDirection(*direction);
}

// Goes through the hierarchy version of the point conversion, while the inverse below calls the
// plainly named method.
Vector3f Transform_TransformPoint(MonoObject* self, const Vector3f* point)
{
    return Self(self).TransformPointThroughHierarchy(*point);
}

Vector3f Transform_InverseTransformPoint(MonoObject* self, const Vector3f* point)
{
    return Self(self).InverseTransformPoint(*point);
}

// The angle is in radians and is passed on unconverted; a quarter turn is about 1.5708, not 90.
// Two script names share this function.
void Transform_RotateAround(MonoObject* self, const Vector3f* worldAxis, float radians)
{
    Self(self).RotateAround(*worldAxis, radians);
}

// Same unit as RotateAround, but the axis is given in local space.
void Transform_RotateAroundLocal(MonoObject* self, const Vector3f* localAxis, float radians)
{
    Self(self).RotateAroundLocal(*localAxis, radians);
}

// Toward the transform's own position nothing changes; with an up along the view, +Z simply turns onto it.
void Transform_LookAt(MonoObject* self, const Vector3f* target, const Vector3f* worldUp)
{
    Transform& transform = Self(self);
    // Filled by the call below and read only when that call returns true.
    Quaternionf rotation;
    // The view direction runs from the transform to the target: from (0, 0, 2) to (0, 0, 5) it is
    // (0, 0, 3). On false the rotation is not set at all, so the old one stays.
    if (LookRotationOrTurnToForward(*target - transform.GetPosition(), *worldUp, rotation))
        transform.SetRotation(rotation);
}

// Some functions appear under more than one name, so removing an entry can break a script call
// even though its function is still listed elsewhere.
const InternalCallTable kTransformCalls(
    "VeltoEngine.Transform",
    {
        INTERNAL_CALL("INTERNAL_get_position", Transform_INTERNAL_get_position),
        INTERNAL_CALL("INTERNAL_set_position", Transform_INTERNAL_set_position),
        INTERNAL_CALL("INTERNAL_get_localPosition", Transform_INTERNAL_get_localPosition),
        INTERNAL_CALL("INTERNAL_set_localPosition", Transform_INTERNAL_set_localPosition),
        INTERNAL_CALL("INTERNAL_get_rotation", Transform_INTERNAL_get_rotation),
        INTERNAL_CALL("INTERNAL_set_rotation", Transform_INTERNAL_set_rotation),
        INTERNAL_CALL("INTERNAL_get_localRotation", Transform_INTERNAL_get_localRotation),
        INTERNAL_CALL("INTERNAL_set_localRotation", Transform_INTERNAL_set_localRotation),
        INTERNAL_CALL("INTERNAL_get_localEulerAngles", Transform_INTERNAL_get_localEulerAngles),
        INTERNAL_CALL("INTERNAL_set_localEulerAngles", Transform_INTERNAL_set_localEulerAngles),
        INTERNAL_CALL("INTERNAL_get_localScale", Transform_INTERNAL_get_localScale),
        INTERNAL_CALL("INTERNAL_set_localScale", Transform_INTERNAL_set_localScale),
        INTERNAL_CALL("INTERNAL_get_lossyScale", Transform_INTERNAL_get_lossyScale),
        INTERNAL_CALL("INTERNAL_get_worldToLocalMatrix", Transform_INTERNAL_get_worldToLocalMatrix),
        INTERNAL_CALL("INTERNAL_get_localToWorldMatrix", Transform_INTERNAL_get_localToWorldMatrix),
        INTERNAL_CALL("get_parent", Transform_get_parent),
        INTERNAL_CALL("set_parent", Transform_set_parent),
        INTERNAL_CALL("get_root", Transform_get_root),
        INTERNAL_CALL("get_childCount", Transform_get_childCount),
        INTERNAL_CALL("GetChildCount", Transform_get_childCount),
        INTERNAL_CALL("GetChild", Transform_GetChild),
        INTERNAL_CALL("DetachChildren", Transform_DetachChildren),
        INTERNAL_CALL("Find", Transform_Find),
        INTERNAL_CALL("IsChildOf", Transform_IsChildOf),
        INTERNAL_CALL("get_hasChanged", Transform_get_hasChanged),
        INTERNAL_CALL("set_hasChanged", Transform_set_hasChanged),
        INTERNAL_CALL("INTERNAL_CALL_TransformDirection", Transform_TransformDirection),
        INTERNAL_CALL("INTERNAL_CALL_InverseTransformDirection", Transform_InverseTransformDirection),
        INTERNAL_CALL("INTERNAL_CALL_TransformPoint", Transform_TransformPoint),
        INTERNAL_CALL("INTERNAL_CALL_InverseTransformPoint", Transform_InverseTransformPoint),
        INTERNAL_CALL("INTERNAL_CALL_RotateAround", Transform_RotateAround),
        INTERNAL_CALL("INTERNAL_CALL_RotateAroundInternal", Transform_RotateAround),
        INTERNAL_CALL("INTERNAL_CALL_RotateAroundLocal", Transform_RotateAroundLocal),
        INTERNAL_CALL("INTERNAL_CALL_LookAt", Transform_LookAt),
    });
} // namespace
