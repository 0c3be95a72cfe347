// The internal calls of VeltoEngine.Gradient, whose object owns one native gradient.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Math/Gradient.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingNativePointer.h"

#include <vector>

namespace
{
Gradient* GetGradient(MonoObject* self)
{
    return static_cast<Gradient*>(GetNativePointerOfField(self, kGradientPointerField));
}

Gradient& GetGradientOrRaise(MonoObject* self)
{
    Gradient* gradient = GetGradient(self);
    if (gradient == nullptr)
        RaiseNullException();
    return *gradient;
}

void Gradient_Init(MonoObject* self)
{
    SetNativePointerOfField(self, kGradientPointerField, new Gradient());
}

// Runs from the finalizer too, so it never raises.
void Gradient_Cleanup(MonoObject* self)
{
    delete GetGradient(self);
    SetNativePointerOfField(self, kGradientPointerField, nullptr);
}

MonoArray* Gradient_get_alphaKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradientOrRaise(self);
    MonoClass* keyClass = GetScriptingManager()->GetCommonClasses().GetClass(CommonSlot::GradientAlphaKey);
    const std::size_t count = gradient.GetAlphaTimes().size();
    MonoArray* array = mono_array_new(mono_domain_get(), keyClass, count);
    for (std::size_t index = 0; index < count; ++index)
        mono_array_set(array, GradientAlphaKey, index, gradient.GetAlphaKey(index));
    return array;
}

void Gradient_set_alphaKeys(MonoObject* self, MonoArray* keys)
{
    Gradient& gradient = GetGradientOrRaise(self);
    if (keys == nullptr)
    {
        LogError("SetKeys: Invalid input AlphaKey array");
        return;
    }
    const std::size_t count = mono_array_length(keys);
    if (count > Gradient::kMaxKeys)
    {
        LogError("Max number of alpha keys is " + std::to_string(Gradient::kMaxKeys) + " (given " +
                 std::to_string(count) + ")");
        return;
    }
    gradient.SetAlphaKeys({mono_array_addr(keys, GradientAlphaKey, 0), count});
}

const InternalCallTable kGradientCalls("VeltoEngine.Gradient",
                                       {
                                           INTERNAL_CALL("Init", Gradient_Init),
                                           INTERNAL_CALL("Cleanup", Gradient_Cleanup),
                                           INTERNAL_CALL("get_alphaKeys", Gradient_get_alphaKeys),
                                           INTERNAL_CALL("set_alphaKeys", Gradient_set_alphaKeys),
                                       });
} // namespace
