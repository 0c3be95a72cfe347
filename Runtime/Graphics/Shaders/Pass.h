// One pass of a subshader: its render state as the text set it, the vertex channel bindings, its name and
// tags, the light mode its tags ask for, its fixed-function texture stages and up to six GPU programs.
// A grab pass copies the current target into a texture instead of drawing. Passes are shared between
// subshaders by UsePass and fall-back, so they are held by shared pointers. Applying the state to the
// device is the device layer's.
#pragma once

#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/PassState.h"
#include "Graphics/Shaders/Program.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/ShaderTarget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct TextureCombinersHandle;

namespace Fenwright
{
class PropertySheet;
struct TexEnv;

enum PassKind
{
    kPassNormal = 0,
    kPassGrab = 2,
};

enum LightMode
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
};

constexpr std::uint32_t kRequireSoftVegetation = 1;

class Pass
{
public:
    explicit Pass(PassKind kind) : m_Kind(kind) {}
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    PassKind GetKind() const { return m_Kind; }
    const std::string& GetName() const { return m_Name; }
    const ShaderTagMap& GetTags() const { return m_Tags; }
    const ParserState& GetState() const { return m_State; }
    const std::vector<TextureStage>& GetTextureStages() const { return m_TextureStages; }
    const std::shared_ptr<Program>& GetProgram(int type) const { return m_Programs[static_cast<std::size_t>(type)]; }
    bool HasProgramError() const { return m_ProgramError; }
    const ParserChannelBindings& GetChannelBindings() const { return m_ChannelBindings; }
    std::uint32_t GetChannelMask() const { return m_ChannelMask; }
    std::int32_t GetGrabTextureName() const { return m_GrabTextureName; }
    const std::set<std::int32_t>& GetUsedProperties() const { return m_UsedProperties; }

    // The light mode in bits 16 and up, the require-options flags in the low bits. Logs an invalid mode.
    std::uint32_t GetLightMode() const;
    // With a device, also whether it can express the texture stages, whose combiners it then makes.
    bool IsSupported(const ShaderTarget& target, const PropertySheet& properties) const;
    // Recomputes the channel mask from the bindings, the stages and the programs.
    std::uint32_t ComputeChannelMask(const PropertySheet& properties);

    // The variant of each program slot that best matches `keywords`; none for an empty slot.
    std::array<const SubProgram*, kProgramTypeCount> ChooseVariants(std::uint64_t keywords) const;
    // Chooses the variants for the global keywords and, when there is a device, hands it the render state,
    // the programs and, without a fragment program, the texture stages. The vertex variant's channel
    // bindings, else the pass's own. A grab pass grabs through the installed service and answers none.
    const ParserChannelBindings* ApplyPass(const PropertySheet& properties) const;
    // A hash of the pass and of the values its programs read for `keywords`, resolved through `properties`.
    std::uint32_t ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet& properties) const;
    // The record a fixed-function stage binds; a stage with a matrix property names it on that record.
    TexEnv& GetStageTexEnv(const TextureStage& stage, const PropertySheet& properties) const;
    std::pair<int, int> GetStageDimensionAndTexGen(const TextureStage& stage, const PropertySheet& properties) const;
    bool HasShadowVariants() const;
    // Gives the device back the pass's combiners and GPU programs; the device state is made again on next use.
    void ReleaseDeviceResources();
    bool HasDeviceState() const { return m_HasDeviceState || m_Combiners != nullptr; }
    // Gives the frame's grab textures back to the temporary pool; the render loops call it once a frame.
    static void ReleaseGrabTextures();

    // Set by the parser while it builds the pass.
    void SetName(std::string name) { m_Name = std::move(name); }
    void SetTags(const ShaderTagMap& tags) { m_Tags = tags; }
    void SetState(const ParserState& state);
    void SetTextureStages(std::vector<TextureStage> stages) { m_TextureStages = std::move(stages); }
    void SetGrabTextureName(std::int32_t name) { m_GrabTextureName = name; }
    // Takes a program that has variants and none refused; marks a program error otherwise.
    void SetProgram(int type, std::shared_ptr<Program> program);
    std::set<std::int32_t>& EditUsedProperties() { return m_UsedProperties; }

private:
    PassKind m_Kind;
    ParserState m_State;
    ParserChannelBindings m_ChannelBindings;
    bool m_BindingsFromText = false;
    std::uint32_t m_ChannelMask = 0;
    std::string m_Name;
    ShaderTagMap m_Tags;
    std::vector<TextureStage> m_TextureStages;
    std::array<std::shared_ptr<Program>, kProgramTypeCount> m_Programs;
    bool m_ProgramError = false;
    std::int32_t m_GrabTextureName = -1;
    std::set<std::int32_t> m_UsedProperties;
    // Made on the device when there is one: at parse time, else on first use.
    mutable PassState m_DeviceState;
    mutable bool m_HasDeviceState = false;
    mutable TextureCombinersHandle* m_Combiners = nullptr;

    void EnsureDeviceState(GfxDevice& device) const;
    bool EnsureCombiners(GfxDevice& device, const PropertySheet& properties) const;
};

// What a grab pass needs of the cameras and the temporary render textures; the cameras install it. Without it a
// grab pass copies nothing.
class GrabPassService
{
public:
    virtual ~GrabPassService() = default;
    // Copies what the current camera has drawn into the pass's grab texture and shows that to later passes.
    virtual void Grab(const Pass& pass) = 0;
    // Gives every grab texture of the frame back to the pool and forgets it.
    virtual void ReleaseGrabTextures() = 0;
};

// Null for none. The caller keeps ownership.
void SetGrabPassService(GrabPassService* service);
GrabPassService* GetGrabPassService();

// The light mode part of a Pass::GetLightMode value.
constexpr int LightModeOf(std::uint32_t lightModeAndOptions)
{
    return static_cast<int>(lightModeAndOptions >> 16);
}
} // namespace Fenwright
