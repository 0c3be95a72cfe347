// The global manager that finds a shader by name, for scripts, for the render code's utility shaders and for
// the references of shader texts. It stores shaders with their names; a name may be given to several. The
// builder writes it with every shader of the content. Main thread only.
#pragma once

#include "Graphics/Shaders/Shader.h"
#include "Objects/Managers/GlobalGameManager.h"

#include <map>
#include <string>
#include <string_view>

class ScriptMapper final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager)

public:
    using GlobalGameManager::GlobalGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool SkipsDependencyScan() const override { return true; }

    // The shader registered under `name`, or under its current name when it is an old one; null when none.
    Shader* FindShader(std::string_view name) const;
    // Keeps the first name given to a shader.
    void AddShader(Shader& shader, const std::string& name);
    const std::map<PPtr<Shader>, std::string>& GetShaders() const { return m_Shaders.m_ObjectToName; }

private:
    struct NameToObjectMap
    {
        std::map<PPtr<Shader>, std::string> m_ObjectToName;

        static constexpr const char* GetTypeString() { return "NameToObjectMap"; }

        template <class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ObjectToName, "m_ObjectToName");
        }
    };

    Shader* FindShaderNamed(std::string_view name) const;
    void RebuildNameMap();

    // What is stored.
    NameToObjectMap m_Shaders;
    // Rebuilt after every read; equal names keep their order.
    std::multimap<std::string, PPtr<Shader>, std::less<>> m_NameToObject;
};

ScriptMapper* GetScriptMapper();
