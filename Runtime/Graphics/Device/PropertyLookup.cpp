#include "Graphics/Device/PropertyLookup.h"

#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"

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
} // namespace

std::array<float, 4> LookUpVectorProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                                          const BuiltinShaderParams& builtins)
{
    if (name == FastPropertyName::kNotInitialised)
        return {};
    int index = 0;
    if (IsOfClass(name, FastPropertyName::kBuiltinVector, index))
        return index < builtins.GetVectorCount() ? builtins.GetVector(index) : std::array<float, 4>{};
    if (FastPropertyName::IsBuiltin(name) || properties == nullptr)
        return {};
    if (const auto* vector = properties->FindVector(name))
        return *vector;
    if (const float* value = properties->FindFloat(name))
        return {*value, *value, *value, *value};
    return {};
}

float LookUpFloatProperty(std::int32_t name, const Fenwright::PropertySheet* properties,
                          const BuiltinShaderParams& builtins)
{
    if (properties != nullptr && !FastPropertyName::IsBuiltin(name) && name != FastPropertyName::kNotInitialised)
    {
        if (const float* value = properties->FindFloat(name))
            return *value;
    }
    return LookUpVectorProperty(name, properties, builtins)[0];
}

Matrix4x4f LookUpMatrixProperty(std::int32_t name, const Fenwright::PropertySheet*, const BuiltinShaderParams& builtins)
{
    int index = 0;
    if (IsOfClass(name, FastPropertyName::kBuiltinMatrix, index) && index < builtins.GetMatrixCount())
        return builtins.GetMatrix(index);
    return Matrix4x4f::kIdentity;
}

const Fenwright::TexEnv* LookUpTexEnv(std::int32_t name, const Fenwright::PropertySheet* properties,
                                      const BuiltinShaderParams& builtins)
{
    int index = 0;
    if (IsOfClass(name, FastPropertyName::kBuiltinTexture, index))
        return index < builtins.GetTexEnvCount() ? &builtins.GetTexEnv(index) : nullptr;
    if (FastPropertyName::IsBuiltin(name) || properties == nullptr)
        return nullptr;
    return properties->FindTexEnv(name);
}
