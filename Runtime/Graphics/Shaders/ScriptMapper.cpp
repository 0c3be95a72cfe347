/*
 * Keeps two views of the same registrations: the stored map from shader to name, and a multimap
 * from name to shader used for look-ups. Reading rebuilds the second from the first, and adding a
 * shader updates both together. A search tries the exact name before translating an old one.
 */
#include "Graphics/Shaders/ScriptMapper.h"

#include "Graphics/Shaders/LegacyShaderNames.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

namespace
{
bool IsHiddenEngineObject(const Object& object)
{
    const auto flags = static_cast<std::uint32_t>(object.GetHideFlags());
    const auto hidden = static_cast<std::uint32_t>(HideFlags::HideAndDontSave);
    // All the flags of the mask must be set; an object with only some of them counts as visible.
    return (flags & hidden) == hidden;
}
} // namespace

template <class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
    if constexpr (TransferFunction::IsReading())
        RebuildNameMap();
}

INSTANTIATE_OBJECT_TRANSFER(ScriptMapper);

void ScriptMapper::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& [shader, name] : m_Shaders.m_ObjectToName)
        m_NameToObject.emplace(name, shader);
}

void ScriptMapper::AddShader(Shader& shader, const std::string& name)
{
    // The name map grows only when the shader is new, so a repeated call leaves no stale second
    // name.
    if (m_Shaders.m_ObjectToName.try_emplace(PPtr<Shader>(&shader), name).second)
        m_NameToObject.emplace(name, PPtr<Shader>(&shader));
}

Shader* ScriptMapper::FindShaderNamed(std::string_view name) const
{
    // With visible A, hidden B and visible C under one name, the result goes A, A, C: the last
    // visible one wins.
    Shader* result = nullptr;
    const auto [first, last] = m_NameToObject.equal_range(name);
    for (auto entry = first; entry != last; ++entry)
    {
        Shader* shader = entry->second.Get();
        if (!shader)
            continue;
        // A later hidden engine shader never replaces one found before it.
        if (!result || !IsHiddenEngineObject(*shader))
            result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindShader(std::string_view name) const
{
    if (Shader* shader = FindShaderNamed(name))
        return shader;
    if (const auto current = FindCurrentShaderName(name))
        return FindShaderNamed(*current);
    return nullptr;
}

ScriptMapper* GetScriptMapper()
{
    return GetManagerSlot<ScriptMapper>(ManagerSlot::ScriptMapper);
}
