// The internal calls of VeltoEngine.AnimationCurve, whose object owns one native curve.
#include "Bindings/InternalCallTable.h"
#include "Core/Math/AnimationCurve.h"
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

// Runs from the finalizer too, so it never raises.
void AnimationCurve_Cleanup(MonoObject* self)
{
    delete GetCurve(self);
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

void AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    SetKeysFromArray(GetCurveOrRaise(self), keys);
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
                                             });
} // namespace
