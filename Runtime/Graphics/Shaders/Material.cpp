/*
 * Keeps a material's saved values and its property sheet in step, and applies shader passes with
 * them. Most setters write the saved value if the name is already saved, make sure the sheet
 * exists, write the sheet and then refresh the shadow pass hashes that depend on the property.
 * BuildProperties is where shader, saved values and keyword set meet, so code that changes them
 * does that first and builds afterwards. Pass application ends in ApplyWithKeywords, which borrows
 * the global keyword set for one call. The factory functions start from NewMaterial and then put
 * in the shader they want.
 */
#include "Graphics/Shaders/Material.h"

#include "Core/ColorSpace.h"
#include "Core/Log/Log.h"
#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"

#include <cmath>

using namespace Fenwright;

namespace
{
// About 1 / 2.4, which undoes the exponent used by GammaToLinearComponent.
constexpr float kGammaExponent = 0.41666f;

// Asked anew at each conversion. Values already in a sheet keep the form they were written in
// until they are set again or the sheet is rebuilt.
bool IsLinear()
{
    return GetActiveGraphicsSetting() == ColorSpace::Linear;
}

// The shared materials are remembered by ID rather than by pointer, so one that has been destroyed
// shows up as a failed lookup and is replaced, instead of leaving a dangling pointer.
InstanceID s_DefaultMaterial = kNoInstanceID;
InstanceID s_DefaultDiffuseMaterial = kNoInstanceID;

// The new material has no shader of its own, so both calls below work with the default shader, and
// its sheet is built for that one. Callers that assign another shader must build or replace the
// sheet themselves.
Material* NewMaterial()
{
    Material* material = CreateObject<Material>(MemoryLabel::Shader);
    if (!material)
        return nullptr;
    material->ResetDefaults();
    material->OnLoaded(LoadMode::CreatedFromCode);
    return material;
}
} // namespace

// A straight segment near zero, then the 2.4 power curve: 0.5 becomes (0.555 / 1.055)^2.4, about
// 0.214. From 1 upwards the plain power is used, so 2 becomes about 5.28; both curves give 1 at 1.
// Negative input takes the straight segment and keeps its sign.
float GammaToLinearComponent(float value)
{
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

// Inverse of GammaToLinearComponent for values from zero up: 0.214 comes back as about 0.5.
// Negative input gives 0, so it does not survive a round trip.
float LinearToGammaComponent(float value)
{
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    const float power = std::pow(value, kGammaExponent);
    return value <= 1.0f ? 1.055f * power - 0.055f : power;
}

Material::Material(MemoryLabel label) : Super(label) {}

Material::~Material()
{
    m_Properties.reset();
    DiscardPassCache();
    // The list node is a member of this object, so it has to leave the shader's list of users
    // before its memory goes.
    m_ShaderUserNode.RemoveFromList();
}

// The sheet and the keyword set are not stored; OnLoaded derives them again from the fields read
// here.
template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

INSTANTIATE_OBJECT_TRANSFER(Material);

void Material::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // The keyword set comes first because BuildProperties ends by hashing the shadow passes with
    // it.
    UpdateKeywordSet();
    ClearProperties();
    BuildProperties();
}

void Material::ResetDefaults()
{
    ClearProperties();
    // Starts from an empty set, so values left from earlier shaders disappear and only the
    // defaults of the current shader remain. While that shader has no runtime shader, the set
    // stays empty.
    m_SavedProperties = {};
    if (const IntShader* runtime = GetShader()->GetIntShader())
        m_SavedProperties.AddNewShaderProperties(runtime->GetDefaultProperties());
    UpdateKeywordSet();
    BuildProperties();
}

std::size_t Material::GetMemoryFootprint() const
{
    return sizeof(Material) + (m_Properties ? m_Properties->GetMemoryFootprint() : 0);
}

// Callers use the result without a null check, so the default shader must be available before any
// material is used.
Shader* Material::GetShader() const
{
    Shader* shader = m_Shader.Get();
    return shader ? shader : GetDefaultShader();
}

void Material::SetShader(Shader* shader)
{
    // The node must leave the old shader's list before m_Shader changes; BuildProperties enters it
    // in the list of the new one.
    m_ShaderUserNode.RemoveFromList();
    if (!shader)
    {
        m_Shader = PPtr<Shader>();
        if (!HasCustomRenderQueue() && GetDefaultShader()->GetIntShader())
            m_CustomRenderQueue = GetDefaultShader()->GetIntShader()->GetRenderQueue();
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    // Has to come before BuildProperties, which fills the new sheet from the saved properties.
    if (const IntShader* runtime = shader->GetIntShader())
        m_SavedProperties.AddNewShaderProperties(runtime->GetDefaultProperties());
    BuildProperties();
    DiscardPassCache();
}

// Counts the passes of the active subshader only; without a runtime shader or an active subshader
// the count is 0.
int Material::GetPassCount() const
{
    const IntShader* runtime = GetShader()->GetIntShader();
    const SubShader* active = runtime ? runtime->GetActiveSubShader() : nullptr;
    return active ? active->GetPassCount() : 0;
}

int Material::GetRenderQueue()
{
    // Building the sheet is also what takes over the shader's queue, so without this a material
    // not yet built would report an outdated one. The marker bit is then removed: a custom queue
    // of 3000 is held as 0x80000BB8 and comes back as 3000.
    EnsureProperties();
    return m_CustomRenderQueue & ~kCustomQueueBit;
}

void Material::BuildProperties()
{
    m_Properties.reset();
    Shader* shader = GetShader();
    const IntShader* runtime = shader->GetIntShader();
    // The sheet stays null here, and each later call of EnsureProperties tries again until the
    // runtime shader exists.
    if (!runtime)
        return;
    // A queue set by script carries the marker bit and survives every rebuild; otherwise the
    // shader's queue replaces the earlier value.
    if (!HasCustomRenderQueue())
        m_CustomRenderQueue = runtime->GetRenderQueue();
    m_Properties = shader->MakeProperties();
    m_Properties->SetOwnerMaterial(this);
    m_SavedProperties.AssignDefinedPropertiesTo(*m_Properties, IsLinear());
    // Only a shader that m_Shader resolves to gets this material as a user. When GetShader fell
    // back to the default shader, nothing is registered.
    if (Shader* own = m_Shader.Get())
        own->AddMaterialUser(m_ShaderUserNode);
    // Comes last because the hashes read the filled sheet.
    UpdateShadowPassHashes();
}

// Leaves the material without a sheet; the next access through EnsureProperties builds one and
// registers with the shader again.
void Material::ClearProperties()
{
    m_Properties.reset();
    m_PassCacheStale = true;
    m_ShaderUserNode.RemoveFromList();
}

void Material::EnsureProperties()
{
    if (!m_Properties)
        BuildProperties();
}

PropertySheet* Material::GetProperties()
{
    EnsureProperties();
    return m_Properties.get();
}

std::shared_ptr<PropertySheet> Material::ShareProperties()
{
    EnsureProperties();
    return m_Properties;
}

void Material::SetShaderKeywords(std::vector<std::string> keywords)
{
    m_ShaderKeywords = std::move(keywords);
    UpdateKeywordSet();
}

void Material::UpdateKeywordSet()
{
    // Built up from empty, so keywords that are no longer in the list lose their bit.
    m_KeywordSet.Reset();
    for (const std::string& keyword : m_ShaderKeywords)
        m_KeywordSet.Enable(GetShaderKeywordIndex(keyword));
}

const ParserChannelBindings* Material::ApplyWithKeywords(Shader& shader, Pass* pass)
{
    ShaderKeywordSet& global = GetGlobalShaderKeywords();
    // A copy by value, since the union below changes the global set in place. With A enabled
    // globally and B on the material, the pass is applied under A and B, and afterwards only A is
    // left. Nothing may return between the union and the restore, or B would leak into later
    // draws.
    const ShaderKeywordSet saved = global;
    global.Union(m_KeywordSet);
    EnsureProperties();
    const ParserChannelBindings* bindings = nullptr;
    // A missing pass or sheet applies nothing and gives null, yet still goes through the restore
    // below.
    if (pass && m_Properties)
        bindings = shader.ApplyPass(*pass, *m_Properties);
    global = saved;
    return bindings;
}

const ParserChannelBindings* Material::SetPass(int pass, int subShader)
{
    Shader* shader = GetShader();
    if (m_PassCacheStale)
        DiscardPassCache();
    return ApplyWithKeywords(*shader, shader->GetPass(subShader, pass));
}

const ParserChannelBindings* Material::SetPassWithShader(int pass, Shader* shader, int subShader)
{
    if (!shader)
        return nullptr;
    // The material's own shader takes the SetPass route, which also clears the stale mark. Any
    // other shader is applied with the sheet built for this material, and the mark is left as it
    // is.
    if (shader == m_Shader.Get())
        return SetPass(pass, subShader);
    return ApplyWithKeywords(*shader, shader->GetPass(subShader, pass));
}

const ParserChannelBindings* Material::SetShadowCasterPass(Shader* shader, int subShader)
{
    return shader ? ApplyWithKeywords(*shader, shader->FindShadowCasterPass(subShader)) : nullptr;
}

const ParserChannelBindings* Material::SetShadowCollectorPass(Shader* shader, int subShader)
{
    return shader ? ApplyWithKeywords(*shader, shader->FindShadowCollectorPass(subShader)) : nullptr;
}

void Material::UpdateShadowPassHashes()
{
    // Zero stands for no hash: the shader lacks that pass, there is no sheet, or m_Shader does not
    // resolve. The default shader is deliberately not consulted, as m_Shader is read directly.
    m_ShadowCasterHash = 0;
    m_ShadowCollectorHash = 0;
    const Shader* shader = m_Shader.Get();
    if (!shader || !m_Properties)
        return;
    if (const Pass* caster = shader->GetShadowCasterPass())
        m_ShadowCasterHash = caster->ComputeStateHash(m_KeywordSet, *m_Properties);
    if (const Pass* collector = shader->GetShadowCollectorPass())
        m_ShadowCollectorHash = collector->ComputeStateHash(m_KeywordSet, *m_Properties);
}

// Hashes a pass again only if it uses the changed property; otherwise its old hash still holds. It
// relies on the sheet being written already, so setters call it last.
void Material::UpdateShadowPassHashesForProperty(std::int32_t name)
{
    const Shader* shader = m_Shader.Get();
    if (!shader || !m_Properties)
        return;
    if (const Pass* caster = shader->GetShadowCasterPass(); caster && caster->GetUsedProperties().contains(name))
        m_ShadowCasterHash = caster->ComputeStateHash(m_KeywordSet, *m_Properties);
    if (const Pass* collector = shader->GetShadowCollectorPass();
        collector && collector->GetUsedProperties().contains(name))
        m_ShadowCollectorHash = collector->ComputeStateHash(m_KeywordSet, *m_Properties);
}

void Material::SetColor(std::int32_t name, const ColorRGBAf& color)
{
    // The saved colour stays in gamma and is updated only if the name is already saved. Writing it
    // before the sheet is built means the value is kept even when no sheet can be made yet, and
    // BuildProperties picks it up later. A name that is not saved lives in the sheet alone and is
    // gone after a rebuild.
    if (auto saved = m_SavedProperties.m_Colors.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    Vector4 value = {color.r, color.g, color.b, color.a};
    if (IsLinear() && m_Properties->IsColorProperty(name))
    {
        // Red, green and blue are converted and alpha is left alone: (0.5, 0.5, 0.5, 0.5) goes
        // into the sheet as about (0.214, 0.214, 0.214, 0.5). Vectors not declared as colours skip
        // this.
        for (std::size_t i = 0; i < 3; ++i)
            value[i] = GammaToLinearComponent(value[i]);
    }
    m_Properties->SetVector(name, value);
    UpdateShadowPassHashesForProperty(name);
}

void Material::SetColorIndexed(std::int32_t name, int component, float value)
{
    // The check also guards the pointer indexing below, which relies on r, g, b and a lying one
    // after another as floats; component 2 is b.
    if (component < 0 || component > 3)
        return;
    if (auto saved = m_SavedProperties.m_Colors.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    if (IsLinear() && m_Properties->IsColorProperty(name))
        value = GammaToLinearComponent(value);
    m_Properties->SetVectorComponent(name, component, value);
    UpdateShadowPassHashesForProperty(name);
}

// Reads the sheet, not the saved value, and undoes the conversion made by SetColor, so the result
// can differ from what was set by rounding. An unknown name gives transparent black.
ColorRGBAf Material::GetColor(std::int32_t name)
{
    EnsureProperties();
    const Vector4* value = m_Properties ? m_Properties->FindVector(name) : nullptr;
    if (!value)
        return ColorRGBAf{0.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBAf color{(*value)[0], (*value)[1], (*value)[2], (*value)[3]};
    if (IsLinear() && m_Properties->IsColorProperty(name))
    {
        color.r = LinearToGammaComponent(color.r);
        color.g = LinearToGammaComponent(color.g);
        color.b = LinearToGammaComponent(color.b);
    }
    return color;
}

void Material::SetFloat(std::int32_t name, float value)
{
    if (auto saved = m_SavedProperties.m_Floats.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    m_Properties->SetFloat(name, value);
    UpdateShadowPassHashesForProperty(name);
}

float Material::GetFloat(std::int32_t name)
{
    EnsureProperties();
    const float* value = m_Properties ? m_Properties->FindFloat(name) : nullptr;
    // An unknown name gives 0, the same as a stored 0; HasProperty is the way to tell them apart.
    return value ? *value : 0.0f;
}

bool Material::HasProperty(std::int32_t name)
{
    EnsureProperties();
    return m_Properties && m_Properties->HasProperty(name);
}

// Matrices have no saved counterpart: they go into the sheet only, and a rebuild does not bring
// them back.
void Material::SetMatrix(std::int32_t name, const std::array<float, 16>& matrix)
{
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    m_Properties->SetArray(name, matrix);
    UpdateShadowPassHashesForProperty(name);
}

void Material::SetTexture(std::int32_t name, InstanceID texture)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture.instanceID = texture;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    // The saved side keeps just the instance ID, while the sheet is given the texture that the ID
    // resolves to now.
    m_Properties->SetTexture(name, TextureReference{texture}.Get());
    UpdateShadowPassHashesForProperty(name);
}

// Answers from the saved properties without building a sheet, so a texture set under a name that
// was never saved is not reported here.
InstanceID Material::GetTexture(std::int32_t name) const
{
    auto saved = m_SavedProperties.m_TexEnvs.find(SerializedPropertyName{name});
    return saved == m_SavedProperties.m_TexEnvs.end() ? kNoInstanceID : saved->second.m_Texture.instanceID;
}

void Material::SetTextureOffset(std::int32_t name, Vector2f offset)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    m_Properties->SetTextureOffset(name, offset.x, offset.y);
    UpdateShadowPassHashesForProperty(name);
}

void Material::SetTextureScale(std::int32_t name, Vector2f scale)
{
    if (auto saved = m_SavedProperties.m_TexEnvs.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    m_Properties->SetTextureScale(name, scale.x, scale.y);
    UpdateShadowPassHashesForProperty(name);
}

void Material::SetTextureScaleAndOffsetIndexed(std::int32_t name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    if (auto saved = m_SavedProperties.m_TexEnvs.find(SerializedPropertyName{name});
        saved != m_SavedProperties.m_TexEnvs.end())
    {
        // The upper half of the index picks the pair and its parity the axis: index 3 is not below
        // 2 and is odd, so it writes m_Offset.y.
        Vector2f& pair = index < 2 ? saved->second.m_Scale : saved->second.m_Offset;
        (index % 2 == 0 ? pair.x : pair.y) = value;
    }
    EnsureProperties();
    m_PassCacheStale = true;
    if (!m_Properties)
        return;
    m_Properties->SetTexturePlacementComponent(name, index, value);
    UpdateShadowPassHashesForProperty(name);
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    m_SavedProperties = other.m_SavedProperties;
    m_Properties.reset();
    // The other material may not have built its sheet yet, which is why it is not const. If it
    // cannot build one, this material is left without a sheet until the next access.
    other.EnsureProperties();
    if (other.m_Properties)
    {
        // A deep copy, so later changes to either material do not reach the other. The copy still
        // names the other material as owner until the next line corrects it.
        m_Properties = std::make_shared<PropertySheet>(*other.m_Properties);
        m_Properties->SetOwnerMaterial(this);
    }
    m_PassCacheStale = true;
    if (!HasCustomRenderQueue() && GetShader()->GetIntShader())
        m_CustomRenderQueue = GetShader()->GetIntShader()->GetRenderQueue();
    UpdateShadowPassHashes();
}

Material* Material::CreateMaterial(Shader& shader, HideFlags hideFlags)
{
    Material* material = NewMaterial();
    if (!material)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = PPtr<Shader>(&shader);
    if (const IntShader* runtime = shader.GetIntShader())
        material->m_SavedProperties.AddNewShaderProperties(runtime->GetDefaultProperties());
    // NewMaterial built its sheet for the default shader, so it is built again now that the shader
    // and its defaults are in place.
    material->BuildProperties();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, HideFlags hideFlags)
{
    Material* material = NewMaterial();
    if (!material)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.AddNewProperties(source.m_SavedProperties);
    material->BuildProperties();
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, InstanceID renderer, bool quiet)
{
    if (!material)
        material = GetDefaultDiffuseMaterial();
    if (!material)
        return nullptr;
    // A copy carries its renderer's ID, so asking again for the same renderer returns the same
    // material instead of copying once more. A material owned by another renderer is copied.
    if (material->m_InstanceOwner == renderer)
        return material;
    // This only reports; the copy is made all the same.
    if (!quiet && !IsPlayingFlagSet())
    {
        LogError("Instantiating material due to calling renderer.material during edit mode. This will leak "
                 "materials into the scene. You most likely want to use renderer.sharedMaterial instead.",
                 renderer);
    }
    // A procedural material is copied by its own Clone, so the result keeps that class; the class
    // ID check is what makes the cast valid.
    Material* copy = material->GetClassID() == ClassID::ProceduralMaterial
                         ? static_cast<ProceduralMaterial*>(material)->Clone()
                         : NewMaterial();
    if (!copy)
        return nullptr;
    // The suffix is added on each copy, so an instance copied for a second renderer ends in "
    // (Instance) (Instance)".
    copy->SetName(std::string(material->GetName()) + " (Instance)");
    copy->m_Shader = material->m_Shader;
    copy->m_InstanceOwner = renderer;
    if (material->m_Properties)
    {
        copy->m_Properties = std::make_shared<PropertySheet>(*material->m_Properties);
        copy->m_Properties->SetOwnerMaterial(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_KeywordSet = material->m_KeywordSet;
    // The hashes can be taken over because shader, keywords and sheet values were copied from the
    // same source.
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    // The sheet was copied rather than built for this shader, so the registration that
    // BuildProperties would do is made here.
    if (Shader* shader = copy->m_Shader.Get())
        shader->AddMaterialUser(copy->m_ShaderUserNode);
    return copy;
}

Material* Material::GetDefault()
{
    if (auto* material = ObjectCast<Material>(FindObjectInMemory(s_DefaultMaterial)))
        return material;
    Material* material = NewMaterial();
    if (!material)
        return nullptr;
    material->SetHideFlags(HideFlags::HideAndDontSave);
    s_DefaultMaterial = material->GetInstanceID();
    return material;
}

Material* Material::GetDefaultDiffuseMaterial()
{
    if (auto* material = ObjectCast<Material>(FindObjectInMemory(s_DefaultDiffuseMaterial)))
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper ? mapper->FindShader("Diffuse") : nullptr;
    // Without a script mapper or a "Diffuse" shader the default shader stands in. That material is
    // remembered too, and is kept until it is destroyed, even if the shader can be found later.
    Material* material = CreateMaterial(shader ? *shader : *GetDefaultShader(), HideFlags::HideAndDontSave);
    if (material)
        s_DefaultDiffuseMaterial = material->GetInstanceID();
    return material;
}
