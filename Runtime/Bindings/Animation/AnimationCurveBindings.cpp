// The internal calls of VeltoEngine.AnimationCurve, whose object owns one native curve.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/AnimationCurve.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingNativePointer.h"

#include <cstring>

namespace
{
AnimationCurve* GetCurve(MonoObject* self)
{
    return static_cast<AnimationCurve*>(GetNativePointerOfField(self, kAnimationCurvePointerField));
}

AnimationCurve& GetCurveOrRaise(MonoObject* self)
{
    AnimationCurve* curve = GetCurve(self);
    if (curve == nullptr)
        RaiseNullException();
    return *curve;
}

void SetKeysFromArray(AnimationCurve& curve, MonoArray* keys)
{
    const std::size_t count = keys != nullptr ? mono_array_length(keys) : 0;
    const auto* first = count != 0 ? mono_array_addr(keys, Keyframe, 0) : nullptr;
    curve.SetKeys({first, count});
}

void AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    auto* curve = new AnimationCurve();
    SetNativePointerOfField(self, kAnimationCurvePointerField, curve);
    if (keys != nullptr)
        SetKeysFromArray(*curve, keys);
}

// From the finalizer, on the runtime's own thread, so it never raises: the main thread frees the curve.
void AnimationCurve_Cleanup(MonoObject* self)
{
    DeleteAfterFinalizer(GetCurve(self));
    SetNativePointerOfField(self, kAnimationCurvePointerField, nullptr);
}

float AnimationCurve_Evaluate(MonoObject* self, float time)
{
    return GetCurveOrRaise(self).Evaluate(time);
}

int AnimationCurve_get_length(MonoObject* self)
{
    return GetCurveOrRaise(self).GetKeyCount();
}

// A null array raises, as a null curve does.
void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve& curve = GetCurveOrRaise(self);
    if (keys == nullptr)
        RaiseNullException();
    SetKeysFromArray(curve, keys);
}

// The curve, once the index is known to name one of its keys.
AnimationCurve& CurveWithKey(MonoObject* self, int index)
{
    if (index < 0)
        RaiseIndexOutOfRangeException("%s", "");
    AnimationCurve& curve = GetCurveOrRaise(self);
    if (index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "");
    return curve;
}

int AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    return GetCurveOrRaise(self).AddKeySmoothed(time, value);
}

int AnimationCurve_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    return GetCurveOrRaise(self).AddKey(*key);
}

int AnimationCurve_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    return CurveWithKey(self, index).MoveKey(index, *key);
}

void AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    CurveWithKey(self, index).RemoveKeys(index, index + 1);
}

Keyframe AnimationCurve_GetKey_Internal(MonoObject* self, int index)
{
    return CurveWithKey(self, index).GetKeys()[static_cast<std::size_t>(index)];
}

void AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    CurveWithKey(self, index).SmoothTangents(index, weight);
}

int AnimationCurve_get_preWrapMode(MonoObject* self)
{
    return static_cast<int>(GetCurveOrRaise(self).GetPreInfinity());
}

int AnimationCurve_get_postWrapMode(MonoObject* self)
{
    return static_cast<int>(GetCurveOrRaise(self).GetPostInfinity());
}

void AnimationCurve_set_preWrapMode(MonoObject* self, int mode)
{
    GetCurveOrRaise(self).SetPreInfinity(static_cast<ScriptWrapMode>(mode));
}

void AnimationCurve_set_postWrapMode(MonoObject* self, int mode)
{
    GetCurveOrRaise(self).SetPostInfinity(static_cast<ScriptWrapMode>(mode));
}

MonoArray* AnimationCurve_GetKeys(MonoObject* self)
{
    const std::span<const Keyframe> keys = GetCurveOrRaise(self).GetKeys();
    MonoClass* keyClass = GetScriptingManager()->GetCommonClasses().GetClass(CommonSlot::Keyframe);
    MonoArray* array = mono_array_new(mono_domain_get(), keyClass, keys.size());
    if (!keys.empty())
        std::memcpy(mono_array_addr(array, Keyframe, 0), keys.data(), keys.size_bytes());
    return array;
}

const InternalCallTable kAnimationCurveCalls("VeltoEngine.AnimationCurve",
                                             {
                                                 INTERNAL_CALL("Init", AnimationCurve_Init),
                                                 INTERNAL_CALL("Cleanup", AnimationCurve_Cleanup),
                                                 INTERNAL_CALL("Evaluate", AnimationCurve_Evaluate),
                                                 INTERNAL_CALL("get_length", AnimationCurve_get_length),
                                                 INTERNAL_CALL("SetKeys", AnimationCurve_SetKeys),
                                                 INTERNAL_CALL("GetKeys", AnimationCurve_GetKeys),
                                                 INTERNAL_CALL("AddKey", AnimationCurve_AddKey),
                                                 INTERNAL_CALL("INTERNAL_CALL_AddKey_Internal",
                                                               AnimationCurve_AddKey_Internal),
                                                 INTERNAL_CALL("INTERNAL_CALL_MoveKey", AnimationCurve_MoveKey),
                                                 INTERNAL_CALL("RemoveKey", AnimationCurve_RemoveKey),
                                                 INTERNAL_CALL("GetKey_Internal", AnimationCurve_GetKey_Internal),
                                                 INTERNAL_CALL("SmoothTangents", AnimationCurve_SmoothTangents),
                                                 INTERNAL_CALL("get_preWrapMode", AnimationCurve_get_preWrapMode),
                                                 INTERNAL_CALL("set_preWrapMode", AnimationCurve_set_preWrapMode),
                                                 INTERNAL_CALL("get_postWrapMode", AnimationCurve_get_postWrapMode),
                                                 INTERNAL_CALL("set_postWrapMode", AnimationCurve_set_postWrapMode),
                                             });
} // namespace
