#include "Graphics/Shaders/PropertySheet.h"

#include "Graphics/Shaders/FastPropertyName.h"

#include <string>

namespace Fenwright
{
PropertySheet::PropertySheet(const PropertySheet& other)
    : m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_ColorNames(other.m_ColorNames)
{
    for (const auto& [name, texEnv] : other.m_Textures)
    {
        TexEnv copy = *texEnv;
        copy.scaleOffsetCompanion = nullptr;
        copy.texelSizeCompanion = nullptr;
        AddTextureProperty(name, copy);
    }
}

bool PropertySheet::SetVector(std::int32_t name, const Vector4& value)
{
    auto [entry, created] = m_Vectors.insert_or_assign(name, value);
    return created;
}

TexEnv& PropertySheet::AddTextureProperty(std::int32_t name, const TexEnv& texEnv)
{
    auto& slot = m_Textures[name];
    slot = std::make_unique<TexEnv>(texEnv);
    ResolveCompanions(name, *slot);
    return *slot;
}

void PropertySheet::ResolveCompanions(std::int32_t name, TexEnv& texEnv)
{
    const std::string base = FastPropertyName::GetName(name);
    auto companion = [this](const std::string& text, const Vector4& initial) -> float* {
        const std::int32_t id = FastPropertyName::Init(text);
        // The device keeps the companions of built-in textures in its own block.
        if (FastPropertyName::IsBuiltin(id))
            return nullptr;
        auto [entry, created] = m_Vectors.try_emplace(id, initial);
        return entry->second.data();
    };
    if (!texEnv.scaleOffsetCompanion)
        texEnv.scaleOffsetCompanion = companion(base + "_ST", {1.0f, 1.0f, 0.0f, 0.0f});
    if (!texEnv.texelSizeCompanion)
        texEnv.texelSizeCompanion = companion(base + "_TexelSize", {1.0f, 1.0f, 1.0f, 1.0f});
}

const float* PropertySheet::FindFloat(std::int32_t name) const
{
    auto found = m_Floats.find(name);
    return found == m_Floats.end() ? nullptr : &found->second;
}

const Vector4* PropertySheet::FindVector(std::int32_t name) const
{
    auto found = m_Vectors.find(name);
    return found == m_Vectors.end() ? nullptr : &found->second;
}

const TexEnv* PropertySheet::FindTexEnv(std::int32_t name) const
{
    auto found = m_Textures.find(name);
    return found == m_Textures.end() ? nullptr : found->second.get();
}

bool PropertySheet::HasProperty(std::int32_t name) const
{
    return m_Floats.contains(name) || m_Vectors.contains(name) || m_Textures.contains(name);
}
} // namespace Fenwright
