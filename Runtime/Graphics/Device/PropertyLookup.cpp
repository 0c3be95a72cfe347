/*
 * Resolves a property id to a value. The class bits of a built-in id must match the kind asked
 * for, and its remaining bits index the block's table; an ordinary name goes to the given sheet,
 * or to the global one when there is none. A built-in id of another class, or an index past the
 * table's end, gives the default. Float and vector lookups fall back on each other, so a value
 * stored as one can answer a request for the other.
 */
#include "Graphics/Device/PropertyLookup.h"

#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"

#include <algorithm>

using Fenwright::FastPropertyName;

namespace
{
bool IsOfClass(std::int32_t name, std::uint32_t builtinClass, int& index)
{
    if (name == FastPropertyName::kNotInitialised)
        return false;
    const auto id = static_cast<std::uint32_t>(name);
    if ((id & FastPropertyName::kClassMask) != builtinClass)
        return false;
    index = static_cast<int>(id & ~FastPropertyName::kClassMask);
    return true;
}

// A draw without a material reads the global sheet.
const Fenwright::PropertySheet& SheetOrGlobal(const Fenwright::PropertySheet* properties)
{
    return properties != nullptr ? *properties : Fenwright::GetGlobalProperties();
}
} // namespace

std::array<float, 4> LookUpVectorProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                                          const BuiltinShaderParams& builtins)
{
    int index = 0;
    if (IsOfClass(name, FastPropertyName::kBuiltinVector, index))
        return index < builtins.GetVectorCount() ? builtins.GetVector(index) : std::array<float, 4>{};
    if (name == FastPropertyName::kNotInitialised || FastPropertyName::IsBuiltin(name))
        return {};
    const Fenwright::PropertySheet& sheet = SheetOrGlobal(properties);
    // A float read as a vector gives it in every component.
    if (sheet.FindVector(name) == nullptr && Fenwright::GetGlobalProperties().FindVector(name) == nullptr)
    {
        // Reached only when neither this sheet nor the global one holds a vector of that name, so
        // a stored vector wins over a float. A float of 0.5 comes back as (0.5, 0.5, 0.5, 0.5).
        Fenwright::PropertySource source = Fenwright::kSourceDefault;
        const float value = sheet.GetFloatProperty(name, &source);
        // The source, not the value, tells whether the float was found, so a stored 0 still
        // counts.
        if (source != Fenwright::kSourceDefault)
            return {value, value, value, value};
    }
    return sheet.GetVectorProperty(name);
}

float LookUpFloatProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                          const BuiltinShaderParams& builtins)
{
    // Built-in ids have no float table here: a scalar is the first component of a built-in vector.
    // The unset name takes the same path and ends as 0.
    if (name == FastPropertyName::kNotInitialised || FastPropertyName::IsBuiltin(name))
        return LookUpVectorProperty(name, properties, builtins)[0];
    const Fenwright::PropertySheet& sheet = SheetOrGlobal(properties);
    Fenwright::PropertySource source = Fenwright::kSourceDefault;
    const float value = sheet.GetFloatProperty(name, &source);
    if (source != Fenwright::kSourceDefault)
        return value;
    // No float has this name, so the first component of a vector serves: (2, 3, 4, 5) reads as 2.
    return LookUpVectorProperty(name, properties, builtins)[0];
}

Matrix4x4f LookUpMatrixProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                                const BuiltinShaderParams& builtins)
{
    int index = 0;
    if (IsOfClass(name, FastPropertyName::kBuiltinMatrix, index))
        return index < builtins.GetMatrixCount() ? builtins.GetMatrix(index) : Matrix4x4f::kIdentity;
    if (name == FastPropertyName::kNotInitialised || FastPropertyName::IsBuiltin(name))
        return Matrix4x4f::kIdentity;
    const std::span<const float> values = SheetOrGlobal(properties).GetMatrixProperty(name, 16);
    // The copy below takes exactly 16 values, so a shorter array gives the identity instead of a
    // partly filled matrix.
    if (values.size() < 16)
        return Matrix4x4f::kIdentity;
    std::array<float, 16> elements{};
    std::copy(values.begin(), values.begin() + 16, elements.begin());
    return Matrix4x4f(elements);
}

const Fenwright::TexEnv* LookUpTexEnv(std::int32_t name, const Fenwright::PropertySheet* properties,
                                      const BuiltinShaderParams& builtins)
{
    int index = 0;
    // The result points at a record the caller does not own.
    if (IsOfClass(name, FastPropertyName::kBuiltinTexture, index))
        return index < builtins.GetTexEnvCount() ? &builtins.GetTexEnv(index) : nullptr;
    if (name == FastPropertyName::kNotInitialised || FastPropertyName::IsBuiltin(name))
        return nullptr;
    return &SheetOrGlobal(properties).GetTexEnv(name, Fenwright::kTexDimAny);
}
