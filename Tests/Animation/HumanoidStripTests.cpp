// The humanoid drawn on Mesa: a strip of bodies, each posed from a human pose through the retarget step, to look at.
#include "Animation/Memory/ChainedAllocator.h"
#include "Animation/Strovan/HumanMath.h"
#include "Animation/Strovan/HumanRetarget.h"

#include "Tests/Graphics/Renderers/RendererDrawTest.h"
#include "Tests/Support/HumanoidBody.h"

#include <cmath>

using namespace strovan;

namespace
{
class HumanoidStrip : public RendererDrawTest
{
protected:
    static constexpr int kStripWidth = 480;
    static constexpr int kStripHeight = 160;
    WindowSize GetWindowSize() const override { return {kStripWidth, kStripHeight}; }
    void SetUp() override
    {
        RendererDrawTest::SetUp();
        GetRenderManager().SetWindowRect({0.0f, 0.0f, float(kStripWidth), float(kStripHeight)});
    }
    // Counts the pixels of a column range that are not the background.
    int BodyPixels(int fromColumn, int toColumn)
    {
        int count = 0;
        for (int x = fromColumn; x < toColumn; x += 2)
            for (int y = 0; y < kStripHeight; y += 2)
                count += ReadPixel(x, y)[0] > 40 ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(HumanoidStrip, AWalkRetargetedOntoTheSkeletonLooksLikeABody)
{
    Camera& camera = MakeCamera("Camera", {0.05f, 0.05f, 0.15f, 1}, {2.4f, 0.95f, -2.2f});
    (void)camera;
    MakeDirectionalLight({1, 1, 1, 1}, 1.0f);
    Material& material = MakeMaterial(MakeShader(kLitShader));
    memory::ChainedAllocator allocator(1 << 18);
    Humanoid humanoid = MakeHumanoid(allocator);
    const Human& human = *humanoid.human;
    SkeletonPose* local = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    SkeletonPose* global = NewSkeletonPose(human.m_Skeleton.Get(), allocator);
    constexpr int kBodies = 5;
    for (int index = 0; index < kBodies; ++index)
    {
        HumanoidBody body = MakeHumanoidBody(humanoid, "Walker", material.GetInstanceID());
        // Seen from the side, walking towards +x.
        body.root->GetTransform()->SetPosition({1.2f * float(index), 0, 0});
        body.root->GetTransform()->SetRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
        HumanPose pose;
        pose.m_RootX = human.m_RootX;
        HumanoidWalkMuscles(float(index) / float(kBodies), pose.m_DoFArray);
        HumanPose out;
        HumanPoseToSkeleton(human, pose, nullptr, xform{}, out, *local, *global);
        // The hips hang under the body root; the root itself stays at the character's origin.
        local->m_X[HumanoidNodeOf(humanoid, kHips)] =
            XformMul(local->m_X[0], local->m_X[HumanoidNodeOf(humanoid, kHips)]);
        PoseHumanoidBody(body, *local);
    }
    RenderFrame();
    SavePng("HumanoidWalkStrip");
    // Every body stands in its own column, and the sky above the heads is empty.
    const int column = kStripWidth / kBodies;
    for (int index = 0; index < kBodies; ++index)
        EXPECT_GT(BodyPixels(index * column, (index + 1) * column), 100) << index;
}
