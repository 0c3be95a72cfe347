/*
 * Turns one parsed pass into device work. The parser fills it through the setters,
 * ComputeChannelMask settles which vertex channels it needs, IsSupported decides whether it can
 * run, and ApplyPass picks the program variants and sends state, programs and combiners to the
 * device. Device objects are made on demand by const methods and cached in mutable members, so
 * checking or applying a pass can create them; ReleaseDeviceResources drops them for a later
 * rebuild. Without a device, ApplyPass still chooses variants and bindings but sends nothing.
 */
#include "Graphics/Shaders/Pass.h"

#include "Core/Hashing/MurmurHash.h"
#include "Core/Log/Log.h"
#include "Core/Text/Strings.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TextureBinding.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace Fenwright
{
namespace
{
// The index of a name is its LightMode value, so the order must follow that enum: FORWARDADD
// stands at 5, which is kLightModeForwardAdd.
constexpr std::string_view kLightModes[] = {"ALWAYS",       "VERTEX",         "VERTEXLM",    "VERTEXLMRGBM",
                                            "FORWARDBASE",  "FORWARDADD",     "PREPASSBASE", "PREPASSFINAL",
                                            "SHADOWCASTER", "SHADOWCOLLECTOR"};

constexpr int kSourcePosition = 0;
constexpr int kSourceNormal = 1;
constexpr int kSourceColor = 2;
constexpr int kTargetPosition = 1;
constexpr int kTargetColor = 2;
constexpr int kTargetNormal = 3;
constexpr int kTargetAllTexCoords = 4;
constexpr int kTargetFirstTexCoord = 5;

GrabPassService* s_GrabPassService = nullptr;

// A negative mode is read as 0, so BindForTexGen gets no negative mode from here.
int TexGenOf(const PropertySheet& properties, std::int32_t name)
{
    const int texGen = properties.GetTexEnvDimensionAndTexGen(name).second;
    return texGen < 0 ? 0 : texGen;
}

// Rebuilds the source mask from what remains, because another target may still use the same
// source. With source 3 on targets 4 and 5, unbinding 4 keeps bit 3; were 4 its only target, the
// bit would go.
void Unbind(ParserChannelBindings& bindings, int target)
{
    bindings.source[static_cast<std::size_t>(target)] = -1;
    bindings.targetMask &= ~(std::uint32_t{1} << target);
    bindings.sourceMask = 0;
    for (int source : bindings.source)
    {
        if (source >= 0 && source < 32)
            bindings.sourceMask |= std::uint32_t{1} << source;
    }
}
} // namespace

void SetGrabPassService(GrabPassService* service)
{
    s_GrabPassService = service;
}

GrabPassService* GetGrabPassService()
{
    return s_GrabPassService;
}

void Pass::ReleaseGrabTextures()
{
    if (s_GrabPassService != nullptr)
        s_GrabPassService->ReleaseGrabTextures();
}

// The combiners are held by a raw pointer that this class deletes, which is why a pass must not be
// copied.
Pass::~Pass()
{
    if (m_Combiners && IsGfxDevice())
        GetGfxDevice().DeleteTextureCombiners(m_Combiners);
}

void Pass::EnsureDeviceState(GfxDevice& device) const
{
    if (m_HasDeviceState)
        return;
    m_DeviceState.Build(m_State, device);
    m_HasDeviceState = true;
}

// Cached combiners are returned whatever `properties` a later call brings, until
// ReleaseDeviceResources clears them. A failed creation leaves the pointer null, so the next call
// asks the device again.
bool Pass::EnsureCombiners(GfxDevice& device, const PropertySheet& properties) const
{
    if (m_Combiners)
        return true;
    const bool usesVertexColorOrLighting = m_State.lighting || m_Programs[kProgramVertex] != nullptr ||
                                           (m_ChannelBindings.sourceMask & (1u << kSourceColor)) != 0 ||
                                           m_State.colorMaterial != kColorMaterialNone;
    m_Combiners = device.CreateTextureCombiners(static_cast<int>(m_TextureStages.size()), m_TextureStages.data(),
                                                &properties, usesVertexColorOrLighting, m_State.separateSpecular);
    return m_Combiners != nullptr;
}

void Pass::SetState(const ParserState& state)
{
    m_State = state;
    // Cleared first, or EnsureDeviceState would return early and keep device objects built from
    // the previous state.
    m_HasDeviceState = false;
    if (IsGfxDevice())
        EnsureDeviceState(GetGfxDevice());
    m_ChannelBindings = state.channelBindings;
    // Kept apart from the bindings because ComputeChannelMask overwrites those with its own
    // result, after which a filled mask would no longer show that the text bound anything.
    m_BindingsFromText = state.channelBindings.targetMask != 0;
}

// A refused program leaves its slot as it was, but the error flag stays set, and IsSupported then
// turns down a normal pass as a whole.
void Pass::SetProgram(int type, std::shared_ptr<Program> program)
{
    if (!program || program->GetVariants().empty() || !program->IsValid())
    {
        m_ProgramError = true;
        return;
    }
    // Finalize has to run before the move below empties `program`. Its mask joins those of the
    // programs set earlier.
    m_ChannelMask |= program->Finalize();
    m_Programs[static_cast<std::size_t>(type)] = std::move(program);
}

// With lighting on and no tag the mode is 1, Vertex. A FORWARDADD tag makes it 5 instead, and with
// SOFTVEGETATION among the options the result is 5 << 16 | 1 = 327681.
std::uint32_t Pass::GetLightMode() const
{
    std::uint32_t mode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
    if (auto tag = m_Tags.find(GetShaderTagID("LIGHTMODE")); tag != m_Tags.end())
    {
        const std::string value = GetShaderTagName(tag->second);
        // The tag replaces the default taken from lighting even when its name is unknown, so a
        // misspelt mode on a lit pass ends as Always, not Vertex.
        mode = kLightModeAlways;
        bool found = false;
        for (std::uint32_t index = 0; index < std::size(kLightModes); ++index)
        {
            if (StrICmp(value, kLightModes[index]) == 0)
            {
                mode = index;
                found = true;
                break;
            }
        }
        if (!found)
            LogError("Invalid lightMode: " + value);
    }
    std::uint32_t options = 0;
    if (auto tag = m_Tags.find(GetShaderTagID("REQUIREOPTIONS")); tag != m_Tags.end())
    {
        std::string value = GetShaderTagName(tag->second);
        // Raises ASCII letters only, independent of the locale; the search below then finds the
        // option anywhere in the text.
        for (char& c : value)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (value.find("SOFTVEGETATION") != std::string::npos)
            options |= kRequireSoftVegetation;
    }
    return mode << 16 | options;
}

// The plain capability checks come first, so combiners are made only for a pass that has met all
// of them.
bool Pass::IsSupported(const ShaderTarget& target, const PropertySheet& properties) const
{
    if (m_Kind == kPassGrab)
        return target.renderTextures && target.nonPowerOfTwoRenderTextures >= 1;
    if (m_ProgramError)
        return false;
    const ParserState& state = m_State;
    // Only a colour factor on its own side counts: source kBlendSrcColor or destination
    // kBlendDstColor and their inverses. Source kBlendDstColor with destination kBlendZero, a
    // plain multiply, passes without the capability.
    auto needsColorFactors = [](int source, int destination) {
        return source == kBlendSrcColor || source == kBlendOneMinusSrcColor || destination == kBlendDstColor ||
               destination == kBlendOneMinusDstColor;
    };
    if (!target.colorBlendFactors && (needsColorFactors(state.blendSrc, state.blendDst) ||
                                      needsColorFactors(state.blendSrcAlpha, state.blendDstAlpha)))
    {
        return false;
    }
    // Alpha counts as separate only where it differs from colour, so a text that repeats the
    // colour factors for alpha needs no extra capability.
    const bool separateAlpha = state.blendSrcAlpha != state.blendSrc || state.blendDstAlpha != state.blendDst ||
                               state.blendOpAlpha != state.blendOp;
    if (separateAlpha && !target.separateAlphaBlend)
        return false;
    for (int op : {state.blendOp, state.blendOpAlpha})
    {
        if ((op == 1 || op == 2) && !target.blendSubtract)
            return false;
        if ((op == 3 || op == 4) && !target.blendMinMax)
            return false;
    }
    // Whether the device can express the texture stages is asked when it makes their combiners.
    return !IsGfxDevice() || EnsureCombiners(GetGfxDevice(), properties);
}

// The result joins the sources of the bindings with the mask the programs gave in SetProgram. It
// can be called again when properties change, since both branches rebuild the bindings from the
// start.
std::uint32_t Pass::ComputeChannelMask(const PropertySheet& properties)
{
    const bool hasVertexProgram = m_Programs[kProgramVertex] != nullptr;
    if (!m_BindingsFromText)
    {
        ParserChannelBindings derived;
        derived.Bind(kSourcePosition, kTargetPosition, false, nullptr);
        if (m_State.lighting)
            derived.Bind(kSourceNormal, kTargetNormal, false, nullptr);
        if (m_State.colorMaterial != kColorMaterialNone)
            derived.Bind(kSourceColor, kTargetColor, false, nullptr);
        for (std::size_t unit = 0; unit < m_TextureStages.size(); ++unit)
            BindForTexGen(derived, TexGenOf(properties, m_TextureStages[unit].texture), static_cast<int>(unit));
        // The fragment program's coordinates are added only when no vertex program is there to
        // supply them.
        if (m_Programs[kProgramFragment] && !hasVertexProgram)
            m_Programs[kProgramFragment]->AddTextureCoordinateBindings(derived, properties);
        m_ChannelBindings = derived;
    }
    else
    {
        // Goes back to the bindings of the text, because an earlier call has already removed the
        // TexCoord target from m_ChannelBindings.
        m_ChannelBindings = m_State.channelBindings;
        if (!hasVertexProgram)
        {
            // TexCoord stands for the coordinates of every stage and is spread over the single
            // units. With source 3 on target 4 and two stages of tex-gen mode 0, targets 5 and 6
            // get source 3, target 4 is unbound, and with the position the source mask is 1 | 8 =
            // 9.
            const int allSource = m_ChannelBindings.source[kTargetAllTexCoords];
            if (allSource != -1)
            {
                for (std::size_t unit = 0; unit < m_TextureStages.size(); ++unit)
                {
                    const TexEnv* texEnv = properties.FindTexEnv(m_TextureStages[unit].texture);
                    if (texEnv && texEnv->texGenMode == 0 &&
                        kTargetFirstTexCoord + static_cast<int>(unit) < kChannelTargetCount)
                    {
                        m_ChannelBindings.Bind(allSource, kTargetFirstTexCoord + static_cast<int>(unit), false,
                                               nullptr);
                    }
                }
            }
            // Must follow the loop, which has already read the shared source. The position is
            // bound even if the text left it out.
            Unbind(m_ChannelBindings, kTargetAllTexCoords);
            m_ChannelBindings.Bind(kSourcePosition, kTargetPosition, false, nullptr);
        }
        else
        {
            Unbind(m_ChannelBindings, kTargetAllTexCoords);
        }
    }
    return m_ChannelBindings.sourceMask | m_ChannelMask;
}

std::array<const SubProgram*, kProgramTypeCount> Pass::ChooseVariants(std::uint64_t keywords) const
{
    std::array<const SubProgram*, kProgramTypeCount> variants{};
    for (std::size_t slot = 0; slot < m_Programs.size(); ++slot)
    {
        if (m_Programs[slot])
            variants[slot] = m_Programs[slot]->GetMatchingSubProgram(keywords);
    }
    return variants;
}

const ParserChannelBindings* Pass::ApplyPass(const PropertySheet& properties) const
{
    if (m_Kind == kPassGrab)
    {
        if (s_GrabPassService != nullptr)
            s_GrabPassService->Grab(*this);
        return nullptr;
    }
    const auto variants = ChooseVariants(GetGlobalShaderKeywords().GetMask());
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        // Needed here as well as in SetState, since the pass may have been parsed before there was
        // a device or have released its objects since.
        EnsureDeviceState(device);
        m_DeviceState.ApplyFog(device, properties);
        std::array<GpuProgram*, kShaderTypeCount> programs{};
        for (std::size_t slot = 0; slot < variants.size(); ++slot)
            programs[slot] = variants[slot] ? variants[slot]->GetGpuProgram(device) : nullptr;
        device.SetShaders(programs, &properties);
        m_DeviceState.ApplyFixedState(device, properties, variants[kProgramVertex] != nullptr);
        // Asked after SetShaders, because the answer depends on the programs just set. If the
        // combiners cannot be made, the pass goes on without setting them.
        if (!device.IsShaderActive(kShaderFragment) && EnsureCombiners(device, properties))
            device.SetTextureCombiners(m_Combiners, &properties);
    }
    // The returned pointer refers into the variant or the pass itself, so it must not outlive
    // them.
    if (const SubProgram* vertex = variants[kProgramVertex])
        return &vertex->channelBindings;
    return &m_ChannelBindings;
}

void Pass::ReleaseDeviceResources()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_Combiners)
        device.DeleteTextureCombiners(m_Combiners);
    // Cleared so that neither the destructor nor a second release deletes the combiners twice, and
    // so that EnsureCombiners makes new ones.
    m_Combiners = nullptr;
    m_HasDeviceState = false;
    for (const auto& program : m_Programs)
    {
        if (program)
            program->ReleaseGpuPrograms();
    }
}

bool Pass::HasShadowVariants() const
{
    for (const auto& program : m_Programs)
    {
        if (program && program->HasShadowVariants())
            return true;
    }
    return false;
}

// The matrix name is written into the record itself, not a copy, so other readers of that record
// see it too. A stage with matrix -1 leaves the record as it is.
TexEnv& Pass::GetStageTexEnv(const TextureStage& stage, const PropertySheet& properties) const
{
    TexEnv& texEnv = properties.GetTexEnv(stage.texture, kTexDimAny);
    if (stage.matrix != -1)
    {
        texEnv.matrixName = stage.matrix;
        texEnv.identityMatrix = false;
    }
    return texEnv;
}

std::pair<int, int> Pass::GetStageDimensionAndTexGen(const TextureStage& stage, const PropertySheet& properties) const
{
    return properties.GetTexEnvDimensionAndTexGen(stage.texture);
}

namespace
{
// Collects raw bytes, so values match only bit for bit: 0.0f and -0.0f give different input.
// Append suits only trivially copyable types without padding, whose bytes would be undefined.
class HashBuffer
{
public:
    template <class T>
    void Append(const T& value)
    {
        const std::size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    void AppendFloats(std::span<const float> values)
    {
        for (float value : values)
            Append(value);
    }
    std::span<const std::byte> GetBytes() const { return m_Bytes; }

private:
    std::vector<std::byte> m_Bytes;
};

constexpr std::uint32_t kStateHashSeed = 0x9747b28c;
} // namespace

std::uint32_t Pass::ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet& properties) const
{
    HashBuffer buffer;
    // The address keeps two passes with equal values apart, and it limits the hash to the running
    // process: it must not be stored.
    buffer.Append(reinterpret_cast<std::uintptr_t>(this));
    buffer.Append(keywords.GetWord(0));
    buffer.Append(keywords.GetWord(1));
    for (const SubProgram* variant : ChooseVariants(keywords.GetMask()))
    {
        if (!variant)
            continue;
        for (const auto& parameter : variant->source.vectorParams)
            buffer.Append(properties.GetVectorProperty(FastPropertyName::Init(parameter.name)));
        for (const auto& parameter : variant->source.matrixParams)
        {
            const auto matrix = properties.GetMatrixProperty(FastPropertyName::Init(parameter.name), 16);
            // The length goes in front so that matrices of different sizes, an empty one included,
            // stay distinct from the values that follow.
            buffer.Append(static_cast<std::uint32_t>(matrix.size()));
            buffer.AppendFloats(matrix);
        }
        for (const auto& parameter : variant->source.textureParams)
        {
            const std::int32_t name = FastPropertyName::Init(parameter.name);
            TextureBinding binding;
            // The resolved binding is hashed, not just the property name, so another texture under
            // the same name changes the input.
            PrepareTexEnvBinding(properties.GetTexEnv(name, parameter.dimension), name, properties, binding);
            buffer.Append(binding.textureID);
            buffer.Append(binding.propertyName);
            buffer.Append(binding.mipBias);
            buffer.Append(binding.packed);
            buffer.AppendFloats(binding.matrix);
        }
    }
    return MurmurHash2(buffer.GetBytes(), kStateHashSeed);
}
} // namespace Fenwright
