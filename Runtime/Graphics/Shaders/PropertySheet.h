// The property values of one shader's defaults, of one material, or of the whole system: floats, vectors
// (colours too), float arrays (matrices are 16 floats), texture properties and handles, each addressed by a
// FastPropertyName. A texture property keeps two companion vectors up to date: its name followed by "_ST"
// (scale and offset) and by "_TexelSize". Every getter falls back in a fixed chain: this sheet, the global
// sheet, the device's built-in values, then a default, and reports which one answered. Sheets are shared by
// reference between a shader's runtime, the materials made from it and pass application; the count is
// atomic, everything else is main thread only.
#pragma once

#include "Core/Containers/dynamic_array.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/TexEnv.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>

class Material;

namespace Fenwright
{
class TexEnvTexture;

enum PropertySource
{
    kSourceSheet = 0,
    kSourceGlobal = 1,
    kSourceBuiltin = 2,
    kSourceNotInitialised = 3,
    kSourceDefault = 4,
};

// A texture property: its record and pointers to its two companions.
struct TextureProperty
{
    std::unique_ptr<TexEnv> texEnv;
    float* scaleOffset = nullptr;
    float* texelSize = nullptr;
};

class PropertySheet
{
public:
    struct ArrayEntry
    {
        std::size_t offset = 0;
        std::size_t count = 0;
    };

    PropertySheet();
    // A copy has texture records of its own, registered with the same textures, whose companions point into
    // the copy. It has no owner material.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;

    void SetFloat(std::int32_t name, float value) { m_Floats[name] = value; }
    // Reports whether the vector was created.
    bool SetVector(std::int32_t name, const Vector4& value);
    bool SetVectorComponents(std::int32_t name, float x, float y, float z, float w)
    {
        return SetVector(name, {x, y, z, w});
    }
    void SetVectorComponent(std::int32_t name, int component, float value);
    void SetArray(std::int32_t name, std::span<const float> values);
    void SetHandle(std::int32_t name, std::uint32_t handle) { m_Handles[name] = handle; }
    void AddColorPropertyName(std::int32_t name) { m_ColorNames.insert(name); }

    void SetTexture(std::int32_t name, TexEnvTexture* texture);
    void SetTextureWithPlacement(std::int32_t name, TexEnvTexture* texture, float scaleX, float scaleY, float offsetX,
                                 float offsetY);
    // For render targets without a texture object; an ID of 0 clears the property.
    void SetTextureIDWithTexelSize(std::int32_t name, std::uint32_t textureID, const Vector4& texelSize, float uvScaleX,
                                   float uvScaleY);
    void SetTextureScale(std::int32_t name, float x, float y);
    void SetTextureOffset(std::int32_t name, float x, float y);
    void SetTexturePlacementComponent(std::int32_t name, int index, float value);
    // Enters a texture property as the shader declares it (replacing one of the same name).
    TexEnv& AddTextureProperty(std::int32_t name, const TexEnv& texEnv);
    TextureProperty& GetOrCreateTextureProperty(std::int32_t name);

    // Look-ups in this sheet alone.
    const float* FindFloat(std::int32_t name) const;
    const Vector4* FindVector(std::int32_t name) const;
    TexEnv* FindTexEnv(std::int32_t name) const;
    const TextureProperty* FindTextureProperty(std::int32_t name) const;
    // The floats and their count, or none.
    std::span<const float> FindArray(std::int32_t name) const;
    std::uint32_t FindHandle(std::int32_t name) const;
    bool IsColorProperty(std::int32_t name) const { return m_ColorNames.contains(name); }
    bool HasProperty(std::int32_t name) const;
    std::size_t GetMemoryFootprint() const;

    // Look-ups with fall-back.
    float GetFloatProperty(std::int32_t name, PropertySource* source = nullptr) const;
    Vector4 GetVectorProperty(std::int32_t name, PropertySource* source = nullptr) const;
    // Up to `count` floats of a matrix or array; the span's size is how many were found.
    std::span<const float> GetMatrixProperty(std::int32_t name, int count, PropertySource* source = nullptr) const;
    // A record whose texture has `dimension` (kTexDimAny accepts every one); never null.
    TexEnv& GetTexEnv(std::int32_t name, int dimension, PropertySource* source = nullptr) const;
    std::uint32_t GetHandleProperty(std::int32_t name, PropertySource* source = nullptr) const;
    // (current dimension, tex-gen mode) of the record for `name` here, in the global sheet or among the
    // device's; (-1, -1) when none.
    std::pair<int, int> GetTexEnvDimensionAndTexGen(std::int32_t name) const;

    const std::map<std::int32_t, float>& GetFloats() const { return m_Floats; }
    const std::map<std::int32_t, Vector4>& GetVectors() const { return m_Vectors; }
    const std::map<std::int32_t, TextureProperty>& GetTextures() const { return m_Textures; }
    const std::set<std::int32_t>& GetColorNames() const { return m_ColorNames; }

    // A hash of every value the sheet holds (floats, vectors, arrays, handles, and each texture record's texture,
    // dimension, placement and matrix): two sheets that draw alike hash alike.
    std::uint64_t HashValues() const;

    Material* GetOwnerMaterial() const { return m_OwnerMaterial; }
    void SetOwnerMaterial(Material* material) { m_OwnerMaterial = material; }

private:
    void ResolveCompanions(std::int32_t name, TextureProperty& property);
    void ReportDimensionMismatch(std::int32_t name, const TexEnv& texEnv, const TexEnvTexture& texture) const;

    std::map<std::int32_t, float> m_Floats;
    // Map entries never move, so companion pointers into it stay valid for the sheet's life.
    std::map<std::int32_t, Vector4> m_Vectors;
    std::map<std::int32_t, ArrayEntry> m_Arrays;
    dynamic_array<float> m_ArrayStore;
    std::map<std::int32_t, TextureProperty> m_Textures;
    std::set<std::int32_t> m_ColorNames;
    std::map<std::int32_t, std::uint32_t> m_Handles;
    Material* m_OwnerMaterial = nullptr;
};
} // namespace Fenwright
