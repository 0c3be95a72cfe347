// Makers of the animator's read-only runtime data from plain descriptions, for code that builds characters and
// controllers natively: the avatar constant (skeleton, default pose, root-motion node), the controller constant
// (parameters, layers, state machines, states with blend trees, transitions and conditions) and a clip's runtime
// record from keyed curves, streamed or dense. Each maker writes one relocatable graph through the allocator it is
// given and checks the result as a loaded constant would be checked; a failed check gives null.
#pragma once

#include "Animation/Memory/InPlaceAllocator.h"
#include "Animation/Strovan/ControllerConstant.h"
#include "Animation/Strovan/RuntimeMemory.h"
#include "Core/Math/AnimationCurve.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace strovan::build
{
// One block of runtime data that owns itself. Make() runs `build` over an allocator inside the block, growing the
// block until the graph fits.
class ConstantBlob
{
public:
    template <class T, class Build>
    static ConstantBlob Make(Build&& build);

    template <class T>
    const T* Get() const
    {
        return static_cast<const T*>(m_Root);
    }
    std::size_t GetSize() const { return m_Size; }

private:
    std::unique_ptr<std::byte[]> m_Storage;
    void* m_Root = nullptr;
    std::size_t m_Size = 0;
};

// A node's path names it ("" for the root, "Hips/Spine" below it); its id is the CRC-32 of the path.
struct SkeletonNodeDesc
{
    std::string path{};
    std::int32_t parent = -1;
    xform defaultPose{};
};

struct AvatarDesc
{
    std::vector<SkeletonNodeDesc> nodes{};
    std::int32_t rootMotionNode = -1;
};

std::uint32_t PathId(const std::string& path);
AvatarConstant* BuildAvatarConstant(Allocator& allocator, const AvatarDesc& desc);

struct ParameterDesc
{
    std::string name{};
    std::uint32_t type = kFloatType;
    float defaultFloat = 0.0f;
    std::int32_t defaultInt = 0;
    bool defaultBool = false;
};

struct ConditionDesc
{
    std::uint32_t mode = kConditionIf;
    std::string parameter{};
    float threshold = 0.0f;
    float exitTime = 0.0f;
};

struct TransitionDesc
{
    std::uint32_t destination = 0;
    float duration = 0.0f;
    float offset = 0.0f;
    bool atomic = false;
    std::vector<ConditionDesc> conditions{};
};

// A blend tree node; node 0 is the root, and a node's children come after it. A leaf names a clip by its position
// in the controller's clip list.
struct BlendNodeDesc
{
    std::uint32_t type = kBlend1D;
    std::string parameterX{};
    std::string parameterY{};
    std::vector<std::uint32_t> children{};
    std::vector<float> thresholds{};
    std::vector<float2> positions{};
    std::int32_t clip = -1;
    float timeScale = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
};

struct StateDesc
{
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
    bool footIK = false;
    // One blend tree per motion set; an empty tree means no motion there.
    std::vector<std::vector<BlendNodeDesc>> motions{};
    std::vector<TransitionDesc> transitions{};
};

struct StateMachineDesc
{
    std::vector<StateDesc> states{};
    std::vector<TransitionDesc> anyStateTransitions{};
    std::uint32_t defaultState = 0;
    std::uint32_t motionSetCount = 1;
};

struct LayerDesc
{
    std::uint32_t stateMachine = 0;
    std::uint32_t motionSet = 0;
    bool additive = false;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    bool syncedTiming = false;
    // Node paths and weights; empty for the whole skeleton.
    std::vector<std::pair<std::string, float>> bodyMask{};
    HumanPoseMask humanMask = HumanPoseMask::Full();
    // Which previous feet the layer supplies to a humanoid's root motion.
    std::uint32_t flags = kLayerLeftFeetFlag | kLayerRightFeetFlag;
};

struct ControllerDesc
{
    std::vector<ParameterDesc> parameters{};
    std::vector<StateMachineDesc> stateMachines{};
    std::vector<LayerDesc> layers{};
};

ControllerConstant* BuildControllerConstant(Allocator& allocator, const ControllerDesc& desc);
// The clips the controller's layers bind, in binding order, as positions in the controller's clip list.
std::vector<std::int32_t> ControllerClipOrder(const ControllerDesc& desc);

enum class ClipEncoding
{
    Streamed,
    Dense,
};

// A curve of a runtime clip: a transform channel of a node (`path` and one of the ten channel names) or a float the
// clip drives (`path` empty, `attribute` a parameter name). `slot` is its entry in the curve index table, or -1.
struct ClipCurveDesc
{
    std::string path{};
    std::string attribute{};
    AnimationCurve curve{};
    std::int32_t slot = -1;
};

struct ClipDesc
{
    std::vector<ClipCurveDesc> curves{};
    ClipEncoding encoding = ClipEncoding::Streamed;
    float sampleRate = 30.0f;
    float startTime = 0.0f;
    float stopTime = 1.0f;
    bool loopBlend = false;
    bool keepOriginalPositionY = false;
};

ClipMuscleConstant* BuildClipMuscleConstant(Allocator& allocator, const ClipDesc& desc);

template <class T, class Build>
ConstantBlob ConstantBlob::Make(Build&& build)
{
    for (std::size_t capacity = 16 * 1024; capacity <= (std::size_t{256} << 20); capacity *= 4)
    {
        ConstantBlob blob;
        blob.m_Storage = std::make_unique<std::byte[]>(capacity + 16);
        void* start = memory::Allocator::AlignPointer(blob.m_Storage.get(), 16);
        memory::InPlaceAllocator allocator(start, static_cast<std::uint32_t>(capacity));
        T* root = build(allocator);
        if (root != nullptr)
        {
            blob.m_Root = root;
            blob.m_Size = static_cast<std::size_t>(static_cast<const std::byte*>(allocator.GetCursor()) -
                                                   static_cast<const std::byte*>(start));
            return blob;
        }
        if (!allocator.RanOut())
            return {};
    }
    return {};
}
} // namespace strovan::build
