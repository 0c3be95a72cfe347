/*
 * Moves property values between a material's saved maps and property sheets, in both directions.
 * Shader defaults fill gaps in the maps, and saved values then overwrite the entries a sheet
 * already declares, so a value kept for some other shader stays in the maps only. Names are
 * matched by the interned ID inside SerializedPropertyName.
 */
#include "Graphics/Shaders/SavedProperties.h"

#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TexEnvTexture.h"
#include "Objects/ObjectRegistry.h"

using namespace Fenwright;

namespace
{
Vector4 ToLinear(const ColorRGBAf& color, bool linear)
{
    if (!linear)
        return {color.r, color.g, color.b, color.a};
    return {GammaToLinearComponent(color.r), GammaToLinearComponent(color.g), GammaToLinearComponent(color.b), color.a};
}

// Whether `name` is the "_ST" or "_TexelSize" companion of one of the sheet's texture properties.
bool IsTextureCompanion(const PropertySheet& sheet, const Vector4& vector)
{
    for (const auto& [name, property] : sheet.GetTextures())
    {
        // Compares addresses, not values, so `vector` must be a reference into the sheet's own
        // map; a copy would never match.
        if (property.scaleOffset == vector.data() || property.texelSize == vector.data())
            return true;
    }
    return false;
}
} // namespace

TexEnvTexture* TextureReference::Get() const
{
    return dynamic_cast<TexEnvTexture*>(InstanceIDToObject(instanceID));
}

void SavedProperties::AddNewShaderProperties(const PropertySheet& defaults)
{
    for (const auto& [name, value] : defaults.GetFloats())
        m_Floats.try_emplace(SerializedPropertyName{name}, value);
    for (const auto& [name, value] : defaults.GetVectors())
    {
        // The placement is saved with its texture below, not a second time as colours.
        if (IsTextureCompanion(defaults, value))
            continue;
        m_Colors.try_emplace(SerializedPropertyName{name}, ColorRGBAf{value[0], value[1], value[2], value[3]});
    }
    for (const auto& [name, property] : defaults.GetTextures())
    {
        auto [entry, created] = m_TexEnvs.try_emplace(SerializedPropertyName{name});
        if (!created)
            continue;
        // A scale of (2, 3) and an offset of (0.5, 0) are read from elements 0, 5, 12 and 13. The
        // texture reference stays empty.
        const std::array<float, 16>& matrix = property.texEnv->matrix;
        entry->second.m_Scale = Vector2f(matrix[0], matrix[5]);
        entry->second.m_Offset = Vector2f(matrix[12], matrix[13]);
    }
}

void SavedProperties::AddNewProperties(const SavedProperties& other)
{
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

void SavedProperties::AssignDefinedPropertiesTo(PropertySheet& sheet, bool linear) const
{
    // Only names the sheet already holds are written, so the map being walked gains no entries.
    for (const auto& [name, value] : sheet.GetFloats())
    {
        if (auto saved = m_Floats.find(SerializedPropertyName{name}); saved != m_Floats.end())
            sheet.SetFloat(name, saved->second);
    }
    for (const auto& [name, value] : sheet.GetVectors())
    {
        // Plain vectors share the colour map, so only names marked as colours are converted.
        if (auto saved = m_Colors.find(SerializedPropertyName{name}); saved != m_Colors.end())
            sheet.SetVector(name, ToLinear(saved->second, linear && sheet.IsColorProperty(name)));
    }
    // Textures come after vectors, so the saved placement has the last word on a companion vector.
    for (const auto& [name, property] : sheet.GetTextures())
    {
        if (auto saved = m_TexEnvs.find(SerializedPropertyName{name}); saved != m_TexEnvs.end())
        {
            const SavedTexEnv& texEnv = saved->second;
            sheet.SetTextureWithPlacement(name, texEnv.m_Texture.Get(), texEnv.m_Scale.x, texEnv.m_Scale.y,
                                          texEnv.m_Offset.x, texEnv.m_Offset.y);
        }
    }
}
