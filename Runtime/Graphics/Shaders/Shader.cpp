/*
 * Turns a shader asset's text into a runtime IntShader and answers the pass, subshader and support
 * queries made on it. Parsing happens on load, on a new text, on a reload, or late through
 * EnsureParsed when another shader's text refers to this one; Parse clears the cached shadow
 * passes, so UpdateCachedPasses has to follow it. One shared default runtime stands in for empty
 * or failed texts, and a shader deletes its runtime only after OwnsIntShader agrees. The parser's
 * current shader name is global state that nested parses must save and restore.
 */
#include "Graphics/Shaders/Shader.h"

#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Graphics/Shaders/LegacyShaderNames.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/ShaderParser.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

using namespace Fenwright;

namespace
{
// Draws everything in opaque magenta, whatever the device.
constexpr std::string_view kDefaultShaderText =
    "Shader \"Default\" {\tSubShader { Tags { \"ForceSupported\" = \"True\" } Pass{ Cull Off SetTexture[_Dummy] { "
    "constantColor (1,0,1,1) combine constant }}}\t \n}";

IntShader* s_DefaultIntShader = nullptr;
// By instance ID: the object may be destroyed with everything else while this is kept.
InstanceID s_DefaultShaderID = kNoInstanceID;

Shader* FindDefaultShader()
{
    return ObjectCast<Shader>(FindObjectInMemory(s_DefaultShaderID));
}

// The shaders a text refers to, found as the asset's references say.
class AssetShaderLookup final : public ShaderLookup
{
public:
    // Keeps a reference to the caller's list, which must outlive this object: FindShaderForParser
    // appends to it during a parse that is not baked.
    AssetShaderLookup(std::vector<PPtr<Shader>>& dependencies, bool baked)
        : m_Dependencies(dependencies), m_Baked(baked)
    {
    }

    const IntShader* FindShader(std::string_view name) override
    {
        Shader* shader = FindShaderForParser(name, m_Dependencies, m_Baked);
        // A shader in the middle of its own parse has no runtime yet, so a circular reference ends
        // here with null.
        return shader ? shader->GetIntShader() : nullptr;
    }

private:
    std::vector<PPtr<Shader>>& m_Dependencies;
    bool m_Baked;
};

// The first pass, in every subshader in order, whose light mode tag has `value`.
Pass* FindPassWithLightMode(const IntShader& shader, std::string_view value)
{
    const int lightMode = GetShaderTagID("LIGHTMODE");
    for (const auto& subShader : shader.GetSubShaders())
    {
        for (const auto& pass : subShader->GetPasses())
        {
            // Tag values are IDs, so the text is fetched and compared ignoring case:
            // "ShadowCaster" matches "SHADOWCASTER".
            const auto tag = pass->GetTags().find(lightMode);
            if (tag != pass->GetTags().end() && StrICmp(GetShaderTagName(tag->second), value) == 0)
                return pass.get();
        }
    }
    return nullptr;
}

std::vector<Shader*> FindLoadedShaders()
{
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID::Shader, &objects);
    std::vector<Shader*> shaders;
    for (Object* object : objects)
        shaders.push_back(static_cast<Shader*>(object));
    return shaders;
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : Super(label)
{
    // The first shader built creates the shared default for all later ones. CleanupDefaultShader
    // nulls the pointer, so a shader built after it creates the default again.
    if (!s_DefaultIntShader)
    {
        InitializeGlobals();
        CreateDefaultShader();
    }
    m_IntShader = s_DefaultIntShader;
    // UpdateCachedPasses calls Resolve on the runtime shared with other shaders, so a shader made
    // on a loading thread leaves this out; OnLoaded or EnsureParsed does it later.
    if (mode != ObjectCreationMode::FromLoadingThread)
        UpdateCachedPasses();
}

Shader::~Shader()
{
    if (OwnsIntShader())
        delete m_IntShader;
    m_MaterialUsers.clear();
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}

INSTANTIATE_OBJECT_TRANSFER(Shader);

bool Shader::OwnsIntShader() const
{
    // Comparing with the current default pointer is the whole ownership rule: null and the shared
    // runtime are not owned, anything else is deleted by this shader.
    return m_IntShader && m_IntShader != s_DefaultIntShader;
}

const char* Shader::GetName() const
{
    return m_ParsedName.empty() ? Super::GetName() : m_ParsedName.c_str();
}

void Shader::Parse(std::string_view text)
{
    // The version rises wherever the runtime is replaced, because Pass pointers taken from the old
    // one die with it.
    ++m_PassesVersion;
    // Cleared before parsing starts, so a text that leads back to this shader finds EnsureParsed
    // with nothing to do instead of recursing without end.
    m_NeedsParsing = false;
    if (OwnsIntShader())
        delete m_IntShader;
    m_IntShader = nullptr;
    if (text.empty())
    {
        // A shader that was never given a text, as one made from code and stored so: nothing to parse or report,
        // and the shared default stands in.
        m_Errors.Clear();
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_ParsedName.clear();
        m_IntShader = s_DefaultIntShader;
        return;
    }
    AssetShaderLookup lookup(m_Dependencies, m_ShaderIsBaked);
    std::unique_ptr<IntShader> parsed =
        ParseShader(text, GetShaderTarget(), &lookup, m_Errors, nullptr, GetGlobalMaximumLOD());
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // Taken right after the parse, while the parser's name is still this shader's, and before
    // ReportErrors, which puts it in each message.
    m_ParsedName = GetParserShaderName();
    ReportErrors();
    if (!parsed)
    {
        PrintConsole("Unsupported: %s\n", m_ParsedName.c_str());
        m_IntShader = s_DefaultIntShader;
        return;
    }
    // From here the shader owns the runtime.
    m_IntShader = parsed.release();
}

void Shader::ReportErrors() const
{
    for (const ShaderErrors::Record& record : m_Errors.GetRecords())
    {
        std::string message = "Shader " + std::string(record.warning ? "warning" : "error") + " in '" + m_ParsedName +
                              "': " + record.message;
        if (record.line >= 0)
            message += " at line " + std::to_string(record.line);
        if (record.warning)
            LogWarning(message, GetInstanceID());
        else
            LogError(message, GetInstanceID());
    }
}

void Shader::UpdateCachedPasses()
{
    // Cleared before the early return, so a shader without a runtime keeps no pointers into a
    // deleted one.
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    if (!m_IntShader)
        return;
    m_IntShader->Resolve(GetGlobalMaximumLOD());
    // Both searches cover every subshader, not just the active one; the results serve as fallbacks
    // for subshaders that name no shadow pass of their own.
    m_ShadowCasterPass = FindPassWithLightMode(*m_IntShader, "SHADOWCASTER");
    m_ShadowCollectorPass = FindPassWithLightMode(*m_IntShader, "SHADOWCOLLECTOR");
}

void Shader::EnsureParsed()
{
    if (!m_NeedsParsing)
        return;
    // Parsing overwrites the parser's name. If shader A's text refers to B, which is parsed here,
    // A would otherwise end up with B's name and report its errors under it.
    const std::string outerName = GetParserShaderName();
    Parse(GetScript());
    UpdateCachedPasses();
    SetParserShaderName(outerName);
}

void Shader::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    Parse(GetScript());
    UpdateCachedPasses();
}

void Shader::OnLoadedThreaded()
{
    // Swaps the default given by the constructor for null and leaves the parse to the main thread.
    // A shader that already has a runtime of its own is left alone.
    if (m_IntShader == s_DefaultIntShader)
    {
        ++m_PassesVersion;
        m_IntShader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParsing = true;
    }
}

bool Shader::SetScriptText(std::string_view text, bool force)
{
    Super::SetScriptText(text, force);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(GetScript());
    UpdateCachedPasses();
    // False when the stored script is empty or did not parse, since the shared default then stands
    // in.
    return IsSupported();
}

bool Shader::ReleaseDeviceResources()
{
    if (OwnsIntShader())
        m_IntShader->ReleaseDeviceResources();
    // The shared default, which stands in for every shader that cannot draw, holds device state of its own.
    if (s_DefaultIntShader != nullptr)
        s_DefaultIntShader->ReleaseDeviceResources();
    return true;
}

bool Shader::IsSupported() const
{
    // A null runtime also counts as supported, so a shader waiting for its parse answers true
    // until the parse settles it.
    return m_IntShader != s_DefaultIntShader;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_IntShader ? m_IntShader->GetActiveSubShaderIndex() : 0;
}

int Shader::GetSubShaderIndexWithTag(int tag, int value) const
{
    if (!m_IntShader)
        return -1;
    const auto& subShaders = m_IntShader->GetSubShaders();
    for (std::size_t index = 0; index < subShaders.size(); ++index)
    {
        const auto found = subShaders[index]->GetTags().find(tag);
        // Compares value IDs, not texts, and the first match wins; -1 means no subshader carries
        // the pair.
        if (found != subShaders[index]->GetTags().end() && found->second == value)
            return static_cast<int>(index);
    }
    return -1;
}

Pass* Shader::GetPass(int subShader, int pass) const
{
    // With two subshaders, indices 0 and 1 pass and 2 gives null. The returned pass belongs to the
    // runtime and lasts only as long as it does.
    if (!m_IntShader || subShader < 0 || subShader >= static_cast<int>(m_IntShader->GetSubShaders().size()))
        return nullptr;
    const SubShader& chosen = *m_IntShader->GetSubShaders()[static_cast<std::size_t>(subShader)];
    if (pass < 0 || pass >= static_cast<int>(chosen.GetPasses().size()))
        return nullptr;
    return chosen.GetPasses()[static_cast<std::size_t>(pass)].get();
}

bool Shader::HasShadowCasterPass(int subShader) const
{
    if (m_IntShader && subShader >= 0 && subShader < static_cast<int>(m_IntShader->GetSubShaders().size()))
    {
        const SubShader& chosen = *m_IntShader->GetSubShaders()[static_cast<std::size_t>(subShader)];
        // A subshader that casts no shadows answers at once, before the shader-wide fallback could
        // say yes.
        if (!chosen.CastsShadows())
            return false;
        if (chosen.GetShadowCasterPass() >= 0)
            return true;
    }
    return m_ShadowCasterPass != nullptr;
}

Pass* Shader::FindShadowCasterPass(int subShader) const
{
    if (m_IntShader && subShader >= 0 && subShader < static_cast<int>(m_IntShader->GetSubShaders().size()))
    {
        const SubShader& chosen = *m_IntShader->GetSubShaders()[static_cast<std::size_t>(subShader)];
        // An index below zero means the subshader names no caster; that case, like a subshader out
        // of range, falls through to the cached pass. CastsShadows is not consulted here.
        if (chosen.GetShadowCasterPass() >= 0)
            return chosen.GetPasses()[static_cast<std::size_t>(chosen.GetShadowCasterPass())].get();
    }
    return m_ShadowCasterPass;
}

Pass* Shader::FindShadowCollectorPass(int subShader) const
{
    if (m_IntShader && subShader >= 0 && subShader < static_cast<int>(m_IntShader->GetSubShaders().size()))
    {
        const SubShader& chosen = *m_IntShader->GetSubShaders()[static_cast<std::size_t>(subShader)];
        // Same order as for casters: the subshader's own collector first, then the cached one.
        if (chosen.GetShadowCollectorPass() >= 0)
            return chosen.GetPasses()[static_cast<std::size_t>(chosen.GetShadowCollectorPass())].get();
    }
    return m_ShadowCollectorPass;
}

const ParserChannelBindings* Shader::ApplyPass(const Pass& pass, const PropertySheet& properties) const
{
    return pass.ApplyPass(properties);
}

const ParserChannelBindings* Shader::SetPass(int subShader, int pass, const PropertySheet& properties) const
{
    const Pass* chosen = GetPass(subShader, pass);
    return chosen ? ApplyPass(*chosen, properties) : nullptr;
}

std::shared_ptr<PropertySheet> Shader::MakeProperties() const
{
    // Never null: without a runtime the caller gets an empty sheet.
    return m_IntShader ? m_IntShader->MakeProperties() : std::make_shared<PropertySheet>();
}

void Shader::AddMaterialUser(ListNode<Material>& node)
{
    // Unlinked first, so a material that changes shader leaves the old one's list and stands in
    // one list at a time.
    node.RemoveFromList();
    m_MaterialUsers.push_back(node);
}

void Shader::SetIntShader(IntShader* shader)
{
    ++m_PassesVersion;
    // Takes ownership of `shader` unless it is the shared default. Passing the runtime already
    // held deletes nothing. The cached shadow passes are not refreshed here; GetDefaultShader
    // calls UpdateCachedPasses right after.
    if (OwnsIntShader() && shader != m_IntShader)
        delete m_IntShader;
    m_IntShader = shader;
}

void Shader::DropIntShader()
{
    ++m_PassesVersion;
    if (OwnsIntShader())
        delete m_IntShader;
    m_IntShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // The text is not parsed now; the next EnsureParsed or Parse builds the runtime again.
    m_NeedsParsing = true;
}

IntShader* GetSharedDefaultIntShader()
{
    return s_DefaultIntShader;
}

void CreateDefaultShader()
{
    ShaderErrors errors;
    std::vector<PPtr<Shader>> dependencies;
    AssetShaderLookup lookup(dependencies, false);
    // The constructor can bring us here while another text is being parsed, so that text's name is
    // put back afterwards.
    const std::string outerName = GetParserShaderName();
    std::unique_ptr<IntShader> parsed =
        ParseShader(kDefaultShaderText, GetShaderTarget(), &lookup, errors, nullptr, GetGlobalMaximumLOD());
    SetParserShaderName(outerName);
    if (errors.HasErrors() || !parsed)
        LogError("Default Shader has errors! Something is wrong.");
    // Even a device that runs nothing gets a runtime shader to stand in.
    delete s_DefaultIntShader;
    s_DefaultIntShader = parsed ? parsed.release() : new IntShader();
    if (Shader* defaultShader = FindDefaultShader())
    {
        defaultShader->SetIntShader(s_DefaultIntShader);
        defaultShader->UpdateCachedPasses();
    }
}

Shader* GetDefaultShader()
{
    // The object is looked up by ID each time, so one that was destroyed is replaced by a new one.
    if (Shader* existing = FindDefaultShader())
        return existing;
    // Building the object also creates the shared runtime if there is none, so s_DefaultIntShader
    // is set by the lines below.
    Shader* shader = CreateObject<Shader>(MemoryLabel::Shader);
    shader->ResetDefaults();
    shader->SetIntShader(s_DefaultIntShader);
    shader->UpdateCachedPasses();
    shader->SetHideFlags(HideFlags::HideAndDontSave);
    s_DefaultShaderID = shader->GetInstanceID();
    return shader;
}

void CleanupDefaultShader()
{
    if (Shader* defaultShader = FindDefaultShader())
        defaultShader->SetIntShader(nullptr);
    // Every holder must let go before the delete. Once s_DefaultIntShader is null, OwnsIntShader
    // would take a leftover pointer for the shader's own, and the destructor would delete it a
    // second time.
    for (Shader* shader : FindLoadedShaders())
    {
        if (shader->GetIntShader() == s_DefaultIntShader)
            shader->SetIntShader(nullptr);
    }
    delete s_DefaultIntShader;
    s_DefaultIntShader = nullptr;
}

void CleanupShaders()
{
    CleanupDefaultShader();
    // Forgotten after the cleanup above, which still needs the ID to find the default shader.
    s_DefaultShaderID = kNoInstanceID;
    CleanupGlobals();
    SetParserShaderName("");
}

void SetGlobalMaximumLOD(int lod)
{
    if (lod == GetGlobalMaximumLOD())
        return;
    // Stored before the loop, so anything that reads the global limit while shaders resolve sees
    // the new value.
    SetGlobalMaximumLODValue(lod);
    for (Shader* shader : FindLoadedShaders())
    {
        IntShader* runtime = shader->GetIntShader();
        if (!runtime)
            continue;
        runtime->Resolve(lod);
        for (Material& material : shader->GetMaterialUsers())
        {
            // Resolving can change the runtime's queue, so materials without a custom queue are
            // given the current one; the others keep theirs.
            if (!material.HasCustomRenderQueue())
                material.SetCustomRenderQueue(runtime->GetRenderQueue());
        }
    }
}

void ReloadAllShaders()
{
    // Two rounds: all runtimes of the shaders' own are dropped and marked for parsing first, so a
    // text parsed in the second round that refers to a later shader gets a newly parsed one
    // through EnsureParsed, not the old runtime.
    const std::vector<Shader*> shaders = FindLoadedShaders();
    for (Shader* shader : shaders)
    {
        // Done before the drop, while the passes still exist.
        for (Material& material : shader->GetMaterialUsers())
            material.DiscardPassCache();
        if (shader->GetIntShader() != s_DefaultIntShader)
            shader->DropIntShader();
    }
    for (Shader* shader : shaders)
    {
        // The built-in default shader takes its runtime from CreateDefaultShader, not from a
        // script; parsing its script would gain nothing.
        if (shader->GetInstanceID() == s_DefaultShaderID)
            continue;
        shader->Parse(shader->GetScript());
        shader->UpdateCachedPasses();
    }
}

Shader* FindShaderForParser(std::string_view name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    const std::string outerName = GetParserShaderName();
    Shader* result = nullptr;
    if (baked)
    {
        // A baked shader searches only its stored dependencies, and accepts either the name as
        // written or the current name for an old one.
        const std::optional<std::string_view> current = FindCurrentShaderName(name);
        for (const PPtr<Shader>& dependency : dependencies)
        {
            Shader* shader = dependency.Get();
            if (!shader)
                continue;
            // The parsed name is known only after a parse, so each candidate is parsed before it
            // is compared.
            shader->EnsureParsed();
            if (shader->GetParsedName() == name || (current && shader->GetParsedName() == *current))
            {
                result = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
    {
        result = mapper->FindShader(name);
    }
    SetParserShaderName(outerName);
    if (!result)
        return nullptr;
    result->EnsureParsed();
    SetParserShaderName(outerName);
    // Outside baked data the references are recorded as they are found, each once, so two uses of
    // one shader leave a single entry.
    if (!baked && std::ranges::find(dependencies, PPtr<Shader>(result)) == dependencies.end())
        dependencies.push_back(PPtr<Shader>(result));
    return result;
}
