// How well a frame of animators spreads over the job scheduler: one frame of 200 humanoids walking under their
// animators (both passes: state machines, human clips, retargeting, pose writing) on all workers, over the same
// frame with no workers. The humanoids are always evaluated, whatever the cameras see.
#include "Animation/AnimationClasses.h"
#include "Animation/AnimationClip.h"
#include "Animation/Animator/Animator.h"
#include "Animation/Animator/AnimatorRegistry.h"
#include "Animation/Animator/HumanClipBuilder.h"
#include "Animation/Animator/HumanoidMaker.h"
#include "Benchmarks/Figure.h"
#include "Core/Threads/JobScheduler.h"
#include "Graphics/GraphicsClasses.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingClasses.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int kHumanoids = 200;
constexpr int kFramesPerSample = 4;
constexpr int kRuns = 15;
// Each side gets 80 rounds of 15 samples of 4 frames, so 4,800 frames without workers and as many
// with them.
constexpr int kRounds = 80;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// One walking stride: every muscle swings by a sine of its own phase over a looping second.
AnimationClip& MakeWalk()
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetAnimationType(AnimationClip::kHumanType);
    clip->SetWrapMode(2);
    const auto animatorClass = static_cast<std::int32_t>(ClassID::Animator);
    auto add = [&](const std::string& name, auto value) {
        AnimationCurve curve;
        // Nine keys, an eighth of a second apart from 0 to 1. The sine below makes one full turn
        // over that second, so a muscle's last key equals its first but for rounding and the loop
        // closes without a jump.
        for (int key = 0; key <= 8; ++key)
        {
            const float time = static_cast<float>(key) / 8.0f;
            curve.AddKey({time, value(time), 0.0f, 0.0f});
        }
        clip->SetCurve("", animatorClass, {}, name, &curve);
    };
    for (int muscle = 0; muscle < 52; ++muscle)
        add(strovan::MuscleCurveName(muscle),
            [&](float t) { return 0.4f * std::sin(6.2831853f * t + 0.3f * static_cast<float>(muscle)); });
    add("RootT.y", [](float) { return 1.0f; });
    // The root moves on 1.2 over the second, the one curve whose ends differ.
    add("RootT.z", [](float t) { return 1.2f * t; });
    add("RootQ.w", [](float) { return 1.0f; });
    // Comes after the last curve is set, since it builds from the curves. The caller tests
    // GetMuscleClip() for null before it uses the clip.
    clip->BuildMuscleClip(false);
    return *clip;
}

// Makes one game object for each skeleton node and returns the root. nodes[i] stands for skeleton
// node i, so a node's parent must come before it in the skeleton, and the default pose needs an
// entry for each node. A node whose ID has no name is called "Node".
GameObject& MakeHierarchy(const strovan::AvatarConstant& avatar, const std::map<std::uint32_t, std::string>& names)
{
    const strovan::Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    std::vector<Transform*> nodes{CreateGameObjectWithTransform("Walker").GetTransform()};
    for (std::uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const auto found = names.find(skeleton.m_ID[i]);
        GameObject& node = CreateGameObjectWithTransform(found != names.end() ? found->second.c_str() : "Node");
        const strovan::xform& rest = avatar.m_DefaultPose->m_X[i];
        node.GetTransform()->SetParent(nodes[static_cast<std::size_t>(skeleton.m_Node[i].m_ParentId)]);
        // The rest pose is written after the parent is set, so these local values are the ones
        // that stay.
        node.GetTransform()->SetLocalPosition({rest.t.x, rest.t.y, rest.t.z});
        node.GetTransform()->SetLocalRotation({rest.q.x, rest.q.y, rest.q.z, rest.q.w});
        nodes.push_back(node.GetTransform());
    }
    return *nodes.front()->GetGameObject();
}

// The time of the fastest sample, which is four frames and not one. The caller divides two such
// times, so the number of frames cancels out.
double FrameSeconds(std::vector<Animator*>& animators)
{
    return BestSeconds(kRuns, [&] {
        for (int frame = 0; frame < kFramesPerSample; ++frame)
            AnimatorPasses::UpdateAnimators(animators.data(), animators.size(), kFrameSeconds, true, true);
    });
}

double MeasureAnimatorScaling()
{
    InitializeObjectModel([] {
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterAnimationClasses();
    });
    // Infinity is over any goal, so a setup that fails below can't read as a good result.
    double ratio = std::numeric_limits<double>::infinity();
    {
        strovan::HumanoidBlob humanoid = strovan::MakeHumanoidBlob();
        // Taken before the blob is moved into the avatar and read again for each hierarchy, so it
        // relies on the move leaving the data at its address.
        const strovan::AvatarConstant* constant = humanoid.constant.Get<strovan::AvatarConstant>();
        auto* avatar = static_cast<Avatar*>(CreateObjectFromClassID(ClassID::Avatar));
        const std::map<std::uint32_t, std::string> names = humanoid.names;
        avatar->SetConstant(std::move(humanoid.constant), humanoid.names);
        AnimationClip& walk = MakeWalk();
        strovan::build::ControllerDesc desc;
        strovan::build::StateDesc state;
        // Clip 0 is the walk, the only entry of the list given to Build().
        state.motions = {{strovan::build::BlendNodeDesc{.clip = 0}}};
        desc.stateMachines = {{.states = {state}}};
        desc.layers = {strovan::build::LayerDesc{}};
        auto* controller = static_cast<AnimatorController*>(CreateObjectFromClassID(ClassID::AnimatorController));
        std::vector<Animator*> animators;
        if (constant != nullptr && walk.GetMuscleClip() != nullptr &&
            controller->Build(desc, {PPtr<AnimationClip>(&walk)}))
        {
            for (int index = 0; index < kHumanoids; ++index)
            {
                GameObject& walker = MakeHierarchy(*constant, names);
                auto& animator = *static_cast<Animator*>(AddComponent(walker, ClassID::Animator));
                animator.SetCullingMode(0);
                animator.SetAvatar(avatar);
                animator.SetController(controller);
                if (animator.IsReady())
                    animators.push_back(&animator);
            }
        }
        // All 200 must be ready: a smaller crowd would give a ratio for another amount of work.
        if (animators.size() == static_cast<std::size_t>(kHumanoids))
        {
            // A sample lasts a few milliseconds, so a moment when the machine is busy elsewhere weighs on a whole
            // series: the two are measured by turns, and each keeps its best.
            double alone = std::numeric_limits<double>::infinity();
            double spread = alone;
            for (int round = 0; round < kRounds; ++round)
            {
                // Ends the scheduler that the round before created, so that this half runs with no
                // workers.
                DestroyJobScheduler();
                alone = std::min(alone, FrameSeconds(animators));
                CreateJobScheduler();
                spread = std::min(spread, FrameSeconds(animators));
            }
            // The last round leaves a scheduler running; it goes before the object model is
            // cleaned up.
            DestroyJobScheduler();
            // Lower is better: 2 ms on the workers over 8 ms without them gives 0.25, within the
            // goal of 0.35.
            ratio = spread / alone;
        }
    }
    CleanupObjectModel();
    return ratio;
}
} // namespace

const Figure kAnimatorScaling("animator-scaling", 0.35, MeasureAnimatorScaling);
