// The internal calls of VeltoEngine.Gradient, whose object owns one native gradient.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Log.h"
#include "Core/Math/Gradient.h"
#include "Scripting/FinalizerRelease.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingNativePointer.h"

#include <span>
#include <string>

namespace
{
// Stores a native Gradient behind a pointer field of the managed object and copies keys between
// the two sides. Init must run first, since it fills the field; Cleanup ends the lifetime by
// handing the gradient over for deletion and clearing the field. The calls in between go through
// GetGradientOrRaise, which turns an empty field into a managed exception. Setters check the
// managed arrays before they view them as spans, and getters build new arrays.
Gradient* GetGradient(MonoObject* self)
{
    return static_cast<Gradient*>(GetNativePointerOfField(self, kGradientPointerField));
}

// For calls made by script only. Cleanup uses GetGradient instead, as it must accept an empty
// field without raising.
Gradient& GetGradientOrRaise(MonoObject* self)
{
    Gradient* gradient = GetGradient(self);
    if (gradient == nullptr)
        RaiseNullException();
    return *gradient;
}

void Gradient_Init(MonoObject* self)
{
    // The managed object owns this allocation from here on. The field is overwritten without a
    // look at its old value, so Init is meant to run once for each object.
    SetNativePointerOfField(self, kGradientPointerField, new Gradient());
}

// From the finalizer, on the runtime's own thread, so it never raises: the main thread frees the gradient.
void Gradient_Cleanup(MonoObject* self)
{
    DeleteAfterFinalizer(GetGradient(self));
    // Cleared after the pointer was read for deletion, so that later calls on this object find
    // null and not a freed gradient.
    SetNativePointerOfField(self, kGradientPointerField, nullptr);
}

ColorRGBAf Gradient_Evaluate(MonoObject* self, float time)
{
    return GetGradientOrRaise(self).Evaluate(time).ToColorRGBAf();
}

// A null array or more keys than a gradient holds are refused with an error; the keys then stay as they were.
bool AreColorKeysValid(MonoArray* keys)
{
    if (keys == nullptr)
    {
        LogError("SetKeys: Invalid input ColorKey array");
        return false;
    }
    const std::size_t count = mono_array_length(keys);
    // Exactly kMaxKeys keys are still accepted. An empty array passes too.
    if (count > Gradient::kMaxKeys)
    {
        LogError("Max number of color keys is " + std::to_string(Gradient::kMaxKeys) + " (given " +
                 std::to_string(count) + ")");
        return false;
    }
    return true;
}

// The same rules as for color keys, with messages of its own so that script can tell which array
// was refused.
bool AreAlphaKeysValid(MonoArray* keys)
{
    if (keys == nullptr)
    {
        LogError("SetKeys: Invalid input AlphaKey array");
        return false;
    }
    const std::size_t count = mono_array_length(keys);
    if (count > Gradient::kMaxKeys)
    {
        LogError("Max number of alpha keys is " + std::to_string(Gradient::kMaxKeys) + " (given " +
                 std::to_string(count) + ")");
        return false;
    }
    return true;
}

// Call it only after AreColorKeysValid, since a null array has no length to read. The span views
// managed memory without a copy and relies on the managed key struct having the native
// GradientColorKey's layout.
std::span<const GradientColorKey> ColorKeysOf(MonoArray* keys)
{
    const std::size_t count = mono_array_length(keys);
    // An empty array has no element 0 to take the address of, so it becomes a null span of length
    // 0.
    return {count != 0 ? mono_array_addr(keys, GradientColorKey, 0) : nullptr, count};
}

std::span<const GradientAlphaKey> AlphaKeysOf(MonoArray* keys)
{
    const std::size_t count = mono_array_length(keys);
    return {count != 0 ? mono_array_addr(keys, GradientAlphaKey, 0) : nullptr, count};
}

// Returns a new array at each call. Changing its elements in script leaves the gradient as it is
// until the array is assigned back.
MonoArray* Gradient_get_colorKeys(MonoObject* self)
{
    const Gradient& gradient = GetGradientOrRaise(self);
    // The element class must match the native struct in size and layout, because mono_array_set
    // below stores the struct as it is.
    MonoClass* keyClass = GetScriptingManager()->GetCommonClasses().GetClass(CommonSlot::GradientColorKey);
    const std::size_t count = gradient.GetColorTimes().size();
    MonoArray* array = mono_array_new(mono_domain_get(), keyClass, count);
    for (std::size_t index = 0; index < count; ++index)
        mono_array_set(array, GradientColorKey, index, gradient.GetColorKey(index));
    return array;
}

void Gradient_set_colorKeys(MonoObject* self, MonoArray* keys)
{
    Gradient& gradient = GetGradientOrRaise(self);
    if (AreColorKeysValid(keys))
        gradient.SetColorKeys(ColorKeysOf(keys));
}

// Replaces both key sets or neither: one refused array leaves the colors and the alphas as they
// were.
void Gradient_SetKeys(MonoObject* self, MonoArray* colorKeys, MonoArray* alphaKeys)
{
    Gradient& gradient = GetGradientOrRaise(self);
    const bool colorsValid = AreColorKeysValid(colorKeys);
    // Both checks run before the test, so two bad arrays give two errors; joined directly with &&,
    // the second would be skipped.
    const bool alphasValid = AreAlphaKeysValid(alphaKeys);
    if (colorsValid && alphasValid)
        gradient.SetKeys(ColorKeysOf(colorKeys), AlphaKeysOf(alphaKeys));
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
    // Raises for a missing gradient before the keys are judged, so that case logs no key error.
    Gradient& gradient = GetGradientOrRaise(self);
    if (AreAlphaKeysValid(keys))
        gradient.SetAlphaKeys(AlphaKeysOf(keys));
}

const InternalCallTable kGradientCalls("VeltoEngine.Gradient",
                                       {
                                           INTERNAL_CALL("Init", Gradient_Init),
                                           INTERNAL_CALL("Cleanup", Gradient_Cleanup),
                                           INTERNAL_CALL("Evaluate", Gradient_Evaluate),
                                           INTERNAL_CALL("get_colorKeys", Gradient_get_colorKeys),
                                           INTERNAL_CALL("set_colorKeys", Gradient_set_colorKeys),
                                           INTERNAL_CALL("get_alphaKeys", Gradient_get_alphaKeys),
                                           INTERNAL_CALL("set_alphaKeys", Gradient_set_alphaKeys),
                                           INTERNAL_CALL("SetKeys", Gradient_SetKeys),
                                       });
} // namespace
