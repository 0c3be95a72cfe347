// The property values of one shader's defaults, of one material, or of the whole system: floats, vectors
// (colours too), float arrays and texture properties, each addressed by a FastPropertyName. A texture
// property keeps two companion vectors up to date: its name followed by "_ST" (scale and offset) and by
// "_TexelSize". Sheets are shared by reference between a shader's runtime and the materials made from it.
// Main thread only, except the reference count of the owning shared pointer.
#pragma once

#include "Graphics/Shaders/TexEnv.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace Fenwright
{
using Vector4 = std::array<float, 4>;

class PropertySheet
{
public:
    PropertySheet() = default;
    // A copy has texture records of its own, whose companions point into the copy.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(std::int32_t name, float value) { m_Floats[name] = value; }
    // Reports whether the vector was created.
    bool SetVector(std::int32_t name, const Vector4& value);
    void AddColorPropertyName(std::int32_t name) { m_ColorNames.insert(name); }
    // Enters a texture property (replacing one of the same name) and resolves its companions.
    TexEnv& AddTextureProperty(std::int32_t name, const TexEnv& texEnv);

    const float* FindFloat(std::int32_t name) const;
    const Vector4* FindVector(std::int32_t name) const;
    const TexEnv* FindTexEnv(std::int32_t name) const;
    bool IsColorProperty(std::int32_t name) const { return m_ColorNames.contains(name); }
    bool HasProperty(std::int32_t name) const;

    const std::map<std::int32_t, float>& GetFloats() const { return m_Floats; }
    const std::map<std::int32_t, Vector4>& GetVectors() const { return m_Vectors; }

private:
    void ResolveCompanions(std::int32_t name, TexEnv& texEnv);

    std::map<std::int32_t, float> m_Floats;
    // Map entries never move, so companion pointers into it stay valid for the sheet's life.
    std::map<std::int32_t, Vector4> m_Vectors;
    std::map<std::int32_t, std::unique_ptr<TexEnv>> m_Textures;
    std::set<std::int32_t> m_ColorNames;
};
} // namespace Fenwright
