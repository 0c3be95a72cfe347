// The asset of one shader: its text in the shader language and the runtime shader parsed from it when the
// asset is created or loaded. Every shader starts with, and falls back to, one shared default runtime shader
// that draws in opaque magenta; a text that does not parse, or leaves nothing the device can run, keeps it
// and reports itself unsupported. The asset lists the materials that built their properties from it and the
// shaders its text referred to. Main thread only, except construction on the loading thread and
// OnLoadedThreaded, which touch only the object being loaded.
#pragma once

#include "Assets/Resources/TextAsset.h"
#include "Core/Containers/List.h"
#include "Graphics/Shaders/IntShader.h"
#include "Graphics/Shaders/ShaderErrors.h"
#include "Objects/ClassRegistry.h"
#include "Objects/PPtr.h"

#include <memory>
#include <string>
#include <vector>

class Material;

class Shader final : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, TextAsset)

public:
    Shader(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseDeviceResources() override;
    void OnLoaded(LoadMode mode) override;
    void OnLoadedThreaded() override;
    // Stores the text, parses it and answers IsSupported.
    bool SetScriptText(std::string_view text, bool force) override;
    // The name the text gives the shader; the stored name until a text was parsed.
    const char* GetName() const override;
    // The name the text gives the shader.
    const std::string& GetScriptClassName() const override { return m_ParsedName; }
    const std::string& GetParsedName() const { return m_ParsedName; }

    // Builds the runtime shader from `text`.
    void Parse(std::string_view text);
    // Moves on whenever the runtime shader is replaced (a text parsed again, the shader dropped or set), so that
    // what was drawn with its old passes is known to be stale.
    std::uint32_t GetPassesVersion() const { return m_PassesVersion; }
    // Resolves the runtime shader again and finds the shadow passes.
    void UpdateCachedPasses();
    // Parses again when the runtime shader was dropped.
    void EnsureParsed();

    // False while the shader uses the shared default runtime shader.
    bool IsSupported() const;
    // Null only between a load on the loading thread and the next parse.
    Fenwright::IntShader* GetIntShader() const { return m_IntShader; }
    int GetActiveSubShaderIndex() const;
    // The first subshader whose tags hold `tag` with `value`; -1 when none.
    int GetSubShaderIndexWithTag(int tag, int value) const;
    bool HasShadowCasterPass(int subShader) const;
    const Fenwright::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    const Fenwright::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    // The subshader's own shadow pass, else the shader's; null when neither exists.
    Fenwright::Pass* FindShadowCasterPass(int subShader) const;
    Fenwright::Pass* FindShadowCollectorPass(int subShader) const;
    // A pass of a subshader; null for indices out of range.
    Fenwright::Pass* GetPass(int subShader, int pass) const;
    // Applies a pass of this shader with `properties`; the vertex channel bindings to draw with.
    const Fenwright::ParserChannelBindings* ApplyPass(const Fenwright::Pass& pass,
                                                      const Fenwright::PropertySheet& properties) const;
    // A pass of a subshader by index; none out of range.
    const Fenwright::ParserChannelBindings* SetPass(int subShader, int pass,
                                                    const Fenwright::PropertySheet& properties) const;
    // A new sheet copied from the shader's defaults; the caller owns it.
    std::shared_ptr<Fenwright::PropertySheet> MakeProperties() const;

    // Moves the node from any list into this shader's material users.
    void AddMaterialUser(ListNode<Material>& node);
    const List<Material>& GetMaterialUsers() const { return m_MaterialUsers; }

    const std::vector<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    // The messages of the last parse, with their lines.
    const ShaderErrors& GetErrors() const { return m_Errors; }

    // For the default shader and device reloads.
    void SetIntShader(Fenwright::IntShader* shader);
    void DropIntShader();

protected:
    ~Shader() override;

private:
    bool OwnsIntShader() const;
    // Logs each message of the last parse with its line.
    void ReportErrors() const;

    Fenwright::IntShader* m_IntShader = nullptr;
    Fenwright::Pass* m_ShadowCasterPass = nullptr;
    Fenwright::Pass* m_ShadowCollectorPass = nullptr;
    List<Material> m_MaterialUsers;
    std::string m_ParsedName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
    ShaderErrors m_Errors;
    std::uint32_t m_PassesVersion = 0;
};

// The hidden shader that stands in wherever a material has none; made on first call.
Shader* GetDefaultShader();
// Parses the built-in default text into the shared default runtime shader.
void CreateDefaultShader();
Fenwright::IntShader* GetSharedDefaultIntShader();
void CleanupDefaultShader();
// At shutdown: the default shader, then the shader system's process-wide state.
void CleanupShaders();
void SetGlobalMaximumLOD(int lod);
// After the device lost its resources: drops every runtime shader and parses the texts again.
void ReloadAllShaders();

// The look-up behind fall-back, dependency and UsePass references: among `dependencies` when baked, else
// through the script mapper, whose finds are added to `dependencies`.
Shader* FindShaderForParser(std::string_view name, std::vector<PPtr<Shader>>& dependencies, bool baked);
