// A human clip that stands its motion frames on the lowest of the body and its feet: which foot lifts the frame,
// and what that changes in the root motion, the feet and the pose root.
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/HumanClip.h"

#include <gtest/gtest.h>

using namespace strovan;

namespace
{
constexpr float kLevel = 0.25f;

// Two dense frames a second apart of three curves: the body root's height and the heights of both feet under it.
struct FeetClip
{
    memory::ChainedAllocator allocator{1 << 16};
    float* samples = nullptr;
    ClipMuscleConstant* constant = nullptr;
    ClipOutput* output = nullptr;
    ClipWorkspace* workspace = nullptr;

    FeetClip()
    {
        constexpr std::uint32_t kCurves = 3;
        samples = memory::ConstructArray<float>(allocator, 2 * kCurves);
        auto* bindings = memory::ConstructArray<ValueConstant>(allocator, kCurves);
        for (std::uint32_t i = 0; i < kCurves; ++i)
        {
            bindings[i].m_ID = 100 + i;
            bindings[i].m_Type = kFloatType;
            bindings[i].m_Index = i;
        }
        auto* binding = memory::Construct<ValueArrayConstant>(allocator);
        binding->m_Count = kCurves;
        binding->m_ValueArray.Set(bindings);
        auto* clip = memory::Construct<Clip>(allocator);
        clip->m_DenseClip.m_FrameCount = 2;
        clip->m_DenseClip.m_CurveCount = kCurves;
        clip->m_DenseClip.m_SampleRate = 1.0f;
        clip->m_DenseClip.m_SampleArraySize = 2 * kCurves;
        clip->m_DenseClip.m_SampleArray.Set(samples);
        clip->m_Binding.Set(binding);
        constant = memory::Construct<ClipMuscleConstant>(allocator, 16);
        constant->m_Clip.Set(clip);
        constant->m_KeepOriginalPositionY = false;
        constant->m_HeightFromFeet = true;
        constant->m_Level = kLevel;
        constant->m_IndexArray[kRootSlot + 1] = 0;
        constant->m_IndexArray[kGoalSlot + 1] = 1;
        constant->m_IndexArray[kGoalSlot + kSlotsPerTransform + 1] = 2;
        output = NewClipOutput(*constant, allocator);
        workspace = NewClipWorkspace(*constant, false, nullptr, allocator);
    }

    // Body, left foot and right foot heights (feet relative to the body) at times 0 and 1.
    void Set(float body, float left0, float left1, float right0, float right1)
    {
        const float frames[6] = {body, left0, right0, body, left1, right1};
        for (int i = 0; i < 6; ++i)
            samples[i] = frames[i];
    }

    // From time 0.25 to 0.5.
    void Evaluate()
    {
        ClipInput input;
        input.previousTime = 0.25f;
        input.time = 0.5f;
        EvaluateHumanClip(*constant, input, *output, *workspace);
    }
};
} // namespace

TEST(HumanClipTest, UnderHeightFromFeetTheLowestFootCarriesTheMotionFrame)
{
    FeetClip clip;
    ASSERT_NE(clip.output, nullptr);
    ASSERT_NE(clip.workspace, nullptr);
    // The body at 1; the left foot rises from the ground (0.1 then 0.2 at the two times), the right one stays at 0.5.
    clip.Set(1.0f, -1.0f, -0.6f, -0.5f, -0.5f);
    clip.Evaluate();
    // Previous frame at 0.1 + level, current one at 0.2 + level.
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, 1.0f - 0.2f - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, 0.1f - 0.1f - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->rightFootX.t.y, 0.5f - 0.1f - kLevel, 1e-5f);

    // Raising the higher foot moves only that foot.
    clip.Set(1.0f, -1.0f, -0.6f, -0.4f, -0.4f);
    clip.Evaluate();
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, -kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->rightFootX.t.y, 0.6f - 0.1f - kLevel, 1e-5f);

    // A body below both feet keeps its own height, as without the option.
    clip.Set(1.0f, 0.2f, 0.2f, 0.3f, 0.3f);
    clip.Evaluate();
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, -kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->leftFootX.t.y, 0.2f - kLevel, 1e-5f);

    // Keeping the original height subtracts the lowest of the start body and its start feet.
    clip.Set(1.0f, -1.0f, -0.6f, -0.5f, -0.5f);
    clip.constant->m_KeepOriginalPositionY = true;
    clip.constant->m_StartX.t.y = 1.0f;
    clip.constant->m_LeftFootStartX.t.y = -0.7f;
    clip.constant->m_RightFootStartX.t.y = -0.95f;
    clip.Evaluate();
    EXPECT_NEAR(clip.output->pose.m_RootX.t.y, 1.0f - (0.2f - 0.05f) - kLevel, 1e-5f);
    EXPECT_NEAR(clip.output->deltaX.t.y, 0.1f, 1e-5f);
}
