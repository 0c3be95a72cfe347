// The pointer to native data that a managed object of a value-like engine class (a curve, a gradient) keeps in a
// field of its own, found by name since the runtime decides where fields lie. Any attached thread.
#pragma once

#include "Scripting/ScriptingTypes.h"

// Null for a null object and for a class without the field.
void* GetNativePointerOfField(MonoObject* object, const char* fieldName);
void SetNativePointerOfField(MonoObject* object, const char* fieldName, void* pointer);

inline constexpr const char* kAnimationCurvePointerField = "curvePointer";
inline constexpr const char* kGradientPointerField = "gradientPointer";
// The web request that a VeltoEngine.WWW owns one reference of.
inline constexpr const char* kWebRequestPointerField = "nativeRequest";
