// The runtime form of a shader: its subshaders in order, the default property values, the render queue,
// the fall-back, and which subshader serves each rendering path (vertex-lit, vertex-lit with lightmaps,
// forward, light pre-pass). The parser builds it from a shader text; the shader asset owns it. Resolve
// runs again whenever the maximum level of detail changes.
#pragma once

#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/SubShader.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Fenwright
{
class IntShader;

// How the parser finds the other shaders that a text names (fall-back, dependencies, UsePass). Finding a
// shader may parse it; a shader that is itself being parsed is never handed out.
class ShaderLookup
{
public:
    virtual ~ShaderLookup() = default;
    virtual const IntShader* FindShader(std::string_view name) = 0;
};

enum RenderPathClass
{
    kPathClassVertexLit = 0,
    kPathClassVertexLitLightmapped = 1,
    kPathClassForward = 2,
    kPathClassLightPrePass = 3,
    kPathClassCount = 4,
};

constexpr int kDefaultRenderQueue = 2000;

class IntShader
{
public:
    IntShader();

    // Flags of every subshader, the path subshaders, the active subshader, the queue and ignore-projector.
    void Resolve(int globalMaximumLOD);
    // Appends copies of the fall-back shader's subshaders; prints when it is missing.
    void AppendFallbackSubShaders(ShaderLookup* lookup);
    // Checks the dependencies, drops what the device cannot run and computes the channel masks.
    void ResolveDependenciesAndValidate(ShaderLookup* lookup, const ShaderTarget& target);

    // The value of a tag in the active subshader, or in the first that has it; -1 when none.
    int GetTagValue(int tag, bool activeOnly) const;
    int GetSubShaderQueue(int index) const;
    std::shared_ptr<PropertySheet> MakeProperties() const;
    // Every pass gives the device back its programs and combiners.
    void ReleaseDeviceResources();

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::vector<std::unique_ptr<SubShader>>& GetSubShaders() const { return m_SubShaders; }
    void AddSubShader(std::unique_ptr<SubShader> subShader) { m_SubShaders.push_back(std::move(subShader)); }
    int GetPathSubShader(int pathClass) const { return m_PathSubShaders[static_cast<std::size_t>(pathClass)]; }
    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    const SubShader* GetActiveSubShader() const;
    int GetRenderQueue() const { return m_RenderQueue; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int lod) { m_MaximumLOD = lod; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    const std::string& GetCustomEditor() const { return m_CustomEditor; }
    void SetCustomEditor(std::string name) { m_CustomEditor = std::move(name); }
    const std::string& GetFallback() const { return m_Fallback; }
    void SetFallback(std::string name) { m_Fallback = std::move(name); }
    const std::vector<std::pair<std::string, std::string>>& GetDependencies() const { return m_Dependencies; }
    void SetDependencies(std::vector<std::pair<std::string, std::string>> dependencies)
    {
        m_Dependencies = std::move(dependencies);
    }
    const PropertySheet& GetDefaultProperties() const { return *m_DefaultProperties; }
    PropertySheet& EditDefaultProperties() { return *m_DefaultProperties; }

private:
    std::string m_Name;
    std::vector<std::unique_ptr<SubShader>> m_SubShaders;
    std::array<int, kPathClassCount> m_PathSubShaders{-1, -1, -1, -1};
    int m_ActiveSubShader = 0;
    int m_RenderQueue = kDefaultRenderQueue;
    int m_MaximumLOD = -1;
    bool m_IgnoreProjector = false;
    std::string m_CustomEditor;
    std::string m_Fallback;
    std::vector<std::pair<std::string, std::string>> m_Dependencies;
    std::shared_ptr<PropertySheet> m_DefaultProperties;
};
} // namespace Fenwright
