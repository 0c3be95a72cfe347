// A material binds a shader to values for its properties: colours, floats, textures with their scale and
// offset, and shader keywords. It keeps its values twice: the saved ones, which are stored and survive a
// change of shader, and a property sheet built from the shader's declarations and those values, which pass
// application reads. The sheet is built when first needed and rebuilt whenever the shader changes or the
// material is loaded; it is shared by reference, so a sheet still in use outlives a rebuild. In linear colour
// space colours go into the sheet converted to linear and come back converted to gamma. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Graphics/Shaders/SavedProperties.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Objects/NamedObject.h"
#include "Objects/PPtr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Fenwright
{
class PropertySheet;
struct ParserChannelBindings;
} // namespace Fenwright

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject)

public:
    static constexpr std::int32_t kCustomQueueBit = std::int32_t(0x80000000u);

    explicit Material(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoaded(LoadMode mode) override;
    void ResetDefaults() override;
    std::size_t GetMemoryFootprint() const override;

    // m_Shader when it resolves, else the default shader.
    Shader* GetShader() const;
    void SetShader(Shader* shader);
    int GetPassCount() const;
    int GetRenderQueue();
    // As scripts set it: the material keeps it whatever its shader says.
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue | kCustomQueueBit; }
    bool HasCustomRenderQueue() const { return (m_CustomRenderQueue & kCustomQueueBit) != 0; }

    void BuildProperties();
    void ClearProperties();
    void DiscardPassCache() { m_PassCacheStale = false; }
    // Set when a property may have changed; texture records call it when their texture changes.
    void SetPropertiesChanged() { m_PassCacheStale = true; }
    bool IsPassCacheStale() const { return m_PassCacheStale; }
    std::int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    // The sheet, built when missing; null while the shader has no runtime shader yet.
    Fenwright::PropertySheet* GetProperties();
    std::shared_ptr<Fenwright::PropertySheet> ShareProperties();

    // Applies a pass of this material's shader with its sheet and keywords, leaving the global keywords
    // as it found them. The vertex channel bindings to draw with, or null.
    const Fenwright::ParserChannelBindings* SetPass(int pass, int subShader = 0);
    const Fenwright::ParserChannelBindings* SetPassWithShader(int pass, Shader* shader, int subShader);
    const Fenwright::ParserChannelBindings* SetShadowCasterPass(Shader* shader, int subShader);
    const Fenwright::ParserChannelBindings* SetShadowCollectorPass(Shader* shader, int subShader);

    void SetColor(std::int32_t name, const ColorRGBAf& color);
    void SetColorIndexed(std::int32_t name, int component, float value);
    ColorRGBAf GetColor(std::int32_t name);
    void SetFloat(std::int32_t name, float value);
    float GetFloat(std::int32_t name);
    bool HasProperty(std::int32_t name);
    void SetMatrix(std::int32_t name, const std::array<float, 16>& matrix);
    void SetTexture(std::int32_t name, InstanceID texture);
    // The saved texture; none when the material saved none under the name.
    InstanceID GetTexture(std::int32_t name) const;
    void SetTextureOffset(std::int32_t name, Vector2f offset);
    void SetTextureScale(std::int32_t name, Vector2f scale);
    // 0, 1 scale x, y; 2, 3 offset x, y.
    void SetTextureScaleAndOffsetIndexed(std::int32_t name, int index, float value);
    void CopyPropertiesFromMaterial(Material& other);

    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(std::vector<std::string> keywords);
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }
    void UpdateKeywordSet();
    const SavedProperties& GetSavedProperties() const { return m_SavedProperties; }
    InstanceID GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    InstanceID GetInstanceOwner() const { return m_InstanceOwner; }

    std::uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    std::uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    void UpdateShadowPassHashes();

    static Material* CreateMaterial(Shader& shader, HideFlags hideFlags);
    static Material* CreateMaterialCopy(const Material& material, HideFlags hideFlags);
    // The renderer's own copy of `material` (the default diffuse material when none).
    static Material* GetInstantiatedMaterial(Material* material, InstanceID renderer, bool quiet);
    // A material without shader, made once.
    static Material* GetDefault();
    // A material of the "Diffuse" shader, made again when it was destroyed.
    static Material* GetDefaultDiffuseMaterial();
    static Material* GetDefaultParticleMaterial() { return nullptr; }

protected:
    ~Material() override;

private:
    void EnsureProperties();
    void UpdateShadowPassHashesForProperty(std::int32_t name);
    // A pass application with this material's sheet and keywords.
    const Fenwright::ParserChannelBindings* ApplyWithKeywords(Shader& shader, Fenwright::Pass* pass);

    PPtr<Shader> m_Shader;
    std::shared_ptr<Fenwright::PropertySheet> m_Properties;
    bool m_PassCacheStale = false;
    std::int32_t m_CustomRenderQueue = 2000;
    InstanceID m_InstanceOwner = kNoInstanceID;
    SavedProperties m_SavedProperties;
    ListNode<Material> m_ShaderUserNode{this};
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    std::uint32_t m_ShadowCollectorHash = 0;
    std::uint32_t m_ShadowCasterHash = 0;
};

// The colour conversions of linear colour space.
float GammaToLinearComponent(float value);
float LinearToGammaComponent(float value);
