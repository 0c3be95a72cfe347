// The Animator's frame passes: input on the main thread, evaluation as jobs over batches of Animators, root motion and
// messages on the main thread between the job groups, then the poses written into the bound transforms.
#include "Animation/Animator/Animator.h"
#include "Animation/Animator/AnimatorRegistry.h"

#include "Animation/Animator/AnimatorMemoryBlob.h"
#include "Animation/Memory/InPlaceAllocator.h"
#include "Animation/Strovan/AvatarSteps.h"
#include "Animation/Strovan/HumanSteps.h"
#include "Core/Threads/JobScheduler.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/ObjectRegistry.h"
#include "Objects/Transform.h"
#include "Physics/AnimatorMove.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace strovan;

namespace
{
// Bits of a game object's message mask: some component receives the message.
constexpr std::uint32_t kAnimatorMoveBit = 0x40;
constexpr std::uint32_t kAnimatorIKBit = 0x80;

Vector3f ToVector(const float4& v)
{
    return {v.x, v.y, v.z};
}
Quaternionf ToQuaternion(const float4& q)
{
    return {q.x, q.y, q.z, q.w};
}

// A run of consecutive Animators of a pass, stepped in list order by one job.
struct AnimatorBatch
{
    // Points into the list that RunJobGroup was given and owns nothing. The list has to stay
    // unchanged until the group has been waited for.
    Animator* const* first;
    std::size_t count;
};

// The step is a template parameter, so each step gets a plain function with the signature a job
// needs, and the data pointer is left free for the batch.
template <void (Animator::*Step)()>
int RunBatch(void* batch)
{
    const auto& animators = *static_cast<const AnimatorBatch*>(batch);
    for (std::size_t i = 0; i < animators.count; ++i)
        (animators.first[i]->*Step)();
    return 0;
}

// A step takes a few microseconds per Animator, about what handing a job from one thread to another costs. So each
// job steps a batch, a few batches per thread: enough that a thread held up elsewhere leaves its share to the others.
constexpr std::size_t kBatchesPerThread = 4;

// Each step over all the Animators, in batches, waited for before the next step. Without the scheduler's help the
// calling thread steps them all.
template <void (Animator::*Step)()>
void RunJobGroup(const std::vector<Animator*>& animators)
{
    JobScheduler* scheduler = GetJobScheduler();
    // The calling thread counts as one more. With 7 workers there are 8 threads and at most 32
    // batches, so 100 Animators are split into 32 batches, and 10 Animators into 10 batches of
    // one.
    const std::size_t threads = scheduler != nullptr ? static_cast<std::size_t>(scheduler->GetWorkerCount()) + 1 : 1;
    const std::size_t batchCount = std::min(animators.size(), threads * kBatchesPerThread);
    const int group =
        scheduler != nullptr ? scheduler->BeginGroup(static_cast<int>(batchCount)) : JobScheduler::kNoGroup;
    if (group == JobScheduler::kNoGroup)
    {
        for (Animator* animator : animators)
            (animator->*Step)();
        return;
    }
    // The jobs find bound transforms by instance ID while this thread only waits for them.
    const ObjectRegistryReadsWhileMainWaits readsByJobs;
    // Sized once up front, because submitted jobs hold pointers to the elements; growing the
    // vector in the loop would move them.
    std::vector<AnimatorBatch> batches(batchCount);
    for (std::size_t b = 0, next = 0; b < batchCount; ++b)
    {
        // Integer division spreads the remainder over the batches. For 10 Animators in 4 batches
        // the ends are 2, 5, 7 and 10, giving sizes 2, 3, 2 and 3 with none left out or stepped
        // twice. An empty list has no batches, so the division is not reached.
        const std::size_t end = animators.size() * (b + 1) / batchCount;
        batches[b] = {animators.data() + next, end - next};
        next = end;
        // A job the scheduler does not accept is run here at once, so its Animators still take
        // part in the step.
        if (!scheduler->SubmitJob(group, RunBatch<Step>, &batches[b]))
            RunBatch<Step>(&batches[b]);
    }
    // The wait has to come before the function returns, since the batches the jobs read are local
    // to it.
    scheduler->WaitForGroup(group);
}

// A message may destroy Animators: the rest of the pass finds them again by instance ID.
std::vector<Animator*> Resolve(const std::vector<InstanceID>& ids)
{
    std::vector<Animator*> animators;
    animators.reserve(ids.size());
    for (const InstanceID id : ids)
    {
        // An ID that is gone or no longer names an Animator drops out; the rest keep their order.
        if (auto* animator = dynamic_cast<Animator*>(FindObjectInMemory(id)))
            animators.push_back(animator);
    }
    return animators;
}

// IDs have to be collected while the pointers are still valid, which means before messages are
// sent.
std::vector<InstanceID> IdsOf(const std::vector<Animator*>& animators)
{
    std::vector<InstanceID> ids;
    ids.reserve(animators.size());
    for (const Animator* animator : animators)
        ids.push_back(animator->GetInstanceID());
    return ids;
}

void RunPass(std::vector<Animator*>& list, float deltaTime, bool firstPhase, bool secondPhase)
{
    // With time standing still a pass does nothing. SetVisible calls UpdateAnimators directly, so
    // an evaluation with a zero step can still happen there.
    if (list.empty() || deltaTime == 0.0f)
        return;
    // A pass works on the list as it stands when it starts.
    const std::vector<Animator*> animators = list;
    AnimatorPasses::UpdateAnimators(animators.data(), animators.size(), deltaTime, firstPhase, secondPhase);
}

// Without a time manager the step is zero, which makes RunPass return at once.
float FrameDeltaTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

float FixedDeltaTime()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}
} // namespace

// Hands the time step, the one-shot values and the parameters to the evaluation. A negative speed
// while recording plays the recording backwards: at time 2.0 with a step of 0.02 and speed -1, it
// asks for 1.98, and if the frame found lies at 1.97, the evaluation gets the remaining 0.01 as
// its step.
void Animator::PrepareInput(float deltaTime)
{
    const bool rewinding = m_RecorderMode == kRecorderRecord && m_Speed < 0.0f;
    if (rewinding)
        PlaybackFrame(m_Recorder.CurrentTime() + deltaTime * m_Speed);
    else
        m_AvatarInput->m_DeltaTime = deltaTime * m_Speed;
    if (m_RecorderMode == kRecorderPlayback || rewinding)
    {
        m_AvatarInput->m_DeltaTime = m_RecorderTimeRemainder;
        // The remainder is used once. If no new playback position is set, the next step has length
        // zero and the restored state stands still.
        m_RecorderTimeRemainder = 0.0f;
    }
    m_AvatarInput->m_OneShot = m_OneShot;
    // Cleared right after it is handed over, so a one-shot value reaches a single evaluation.
    m_OneShot = false;
    m_AvatarInput->m_Parameter = m_Parameter;
}

// First half of an evaluation, run as a job: state machines, then the controller's clips, then the
// root motion of this step. It fills the deltas and the avatar's new root position, which
// ApplyRootMotion uses on the main thread afterwards.
void Animator::EvaluateControllerJob()
{
    m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_DeltaRotation = Quaternionf::kIdentity;
    AvatarMemory& memory = *m_AvatarMemory;
    EvaluateStateMachines(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, memory, *m_AvatarWorkspace,
                          m_ControllerConstant);
    EvaluateController(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, memory, *m_AvatarWorkspace,
                       m_ControllerConstant, *m_ClipEntries, *m_ClipWorkspaces);
    float scale = 1.0f;
    if (HasHuman())
    {
        scale = m_AvatarConstant->m_Human->m_Scale;
        // Human clips give the body position in units of the avatar's scale, so it is converted
        // here in place, once per evaluation. Generic avatars keep a scale of 1.
        m_AvatarOutput->m_BodyX.t = m_AvatarOutput->m_BodyX.t * scale;
    }
    const xform& dx = m_AvatarOutput->m_DX;
    // The step is relative to the avatar and is turned into its current orientation. This comes
    // before UpdateAvatarX, which is given the memory holding that orientation. With no rotation,
    // a scale of 0.9 and a step of 0.1 forward, the delta is 0.09 forward.
    m_DeltaPosition = ToVector(Rotate(Normalize4(memory.m_AvatarX.q), dx.t * scale));
    m_DeltaRotation = ToQuaternion(Normalize4(dx.q));
    UpdateAvatarX(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, memory, *m_AvatarWorkspace, m_ControllerConstant);
}

// Moves the object by one of three routes. Playback and rewinding place it at the recorded root
// position; otherwise a component that receives the move message takes over; otherwise the
// built-in motion runs if it is switched on.
void Animator::ApplyRootMotion()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    const xform avatarX = m_AvatarMemory != nullptr ? m_AvatarMemory->m_AvatarX : xform{};
    if (m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f))
    {
        transform->SetPositionAndRotation(ToVector(avatarX.t), ToQuaternion(Normalize4(avatarX.q)));
        return;
    }
    // The ID is taken before the message, because afterwards `this` may no longer exist and the
    // check below cannot rely on its members.
    const InstanceID self = GetInstanceID();
    GameObject* gameObject = GetGameObject();
    if ((gameObject->GetSupportedMessages() & kAnimatorMoveBit) != 0)
        gameObject->SendMessageToComponents(Messages::kOnAnimatorMove);
    else if (m_ApplyRootMotion)
        ApplyBuiltinRootMotion();
    // A receiver may have destroyed this Animator or its object.
    if (FindObjectInMemory(self) != this || GetGameObject() == nullptr || m_AvatarMemory == nullptr)
        return;
    // Looked up again, as the earlier pointer may not have survived the message.
    transform = GetGameObject()->QueryComponent<Transform>();
    if (transform == nullptr)
        return;
    // Receivers may have moved the object differently from what the animation asked for, or not at
    // all. Taking the transform's position back lets the next evaluation continue from where the
    // object really is.
    SyncAvatarXWithTransform();
}

// Offers the motion to other components first and writes the transform itself if none of them
// marks it as handled. The record carries a position change but an absolute target rotation, so a
// receiver must not add the rotation on top of the current one.
void Animator::ApplyBuiltinRootMotion()
{
    AnimatorMove move;
    move.deltaPosition = m_DeltaPosition;
    move.targetRotation =
        m_AvatarMemory != nullptr ? ToQuaternion(Normalize4(m_AvatarMemory->m_AvatarX.q)) : Quaternionf::kIdentity;
    move.gravityWeight = GetControllerMemory() != nullptr ? m_AvatarOutput->m_GravityWeight : 0.0f;
    move.handled = false;
    const InstanceID self = GetInstanceID();
    GetGameObject()->SendMessageToComponents(Messages::kOnAnimatorMoveBuiltin,
                                             MessageArgument::FromRecord(MessageParameter::RootMotion, &move));
    if (move.handled || FindObjectInMemory(self) != this || GetGameObject() == nullptr)
        return;
    if (Transform* transform = GetGameObject()->QueryComponent<Transform>())
    {
        const xform avatarX = m_AvatarMemory != nullptr ? m_AvatarMemory->m_AvatarX : xform{};
        // The rotation is read from the record after the message, while the position comes from
        // the avatar's root and not from the delta.
        transform->SetPositionAndRotation(ToVector(avatarX.t), move.targetRotation);
    }
}

// Copies the evaluated local pose into the bound transforms, on a job thread. It does nothing
// unless UpdateAnimators set m_WritePose for this round, or when just the root is bound.
void Animator::WritePoseJob()
{
    ControllerWorkspace* controllerWorkspace = m_AvatarWorkspace->m_ControllerWorkspace;
    if (controllerWorkspace == nullptr || !controllerWorkspace->m_WritePose || m_BoundTransforms.size() <= 1)
        return;
    const SkeletonPose& pose = *m_AvatarOutput->m_SkeletonPose;
    for (std::size_t k = 1; k < m_BoundTransforms.size(); ++k)
    {
        const auto node = static_cast<std::uint32_t>(m_BoundSkeletonIndices[k]);
        const std::uint32_t mask = m_AvatarWorkspace->m_NodeMasks[node];
        // Nodes without an animated channel are left alone, and the tests below write each channel
        // group separately, so a bone with rotation curves keeps the position and scale it already
        // has.
        if ((mask & kAnimatedChannelBits) == 0 || node >= pose.m_Count)
            continue;
        // Transforms are kept as IDs because one may have been destroyed since the binding; its
        // bone is skipped then.
        auto* transform = static_cast<Transform*>(FindObjectInMemory(m_BoundTransforms[k]));
        if (transform == nullptr)
            continue;
        const xform& x = pose.m_X[node];
        // The silent setters send no change message from the job. NotifyTransformsChanged makes up
        // for it on the main thread once the job group is done.
        if ((mask & kTranslationBits) != 0)
            transform->SetLocalPositionSilently(ToVector(x.t));
        if ((mask & kRotationBits) != 0)
            transform->SetLocalRotationSilently(ToQuaternion(Normalize4(x.q)));
        if ((mask & kScaleBits) != 0)
            transform->SetLocalScaleSilently(ToVector(x.s));
    }
}

void Animator::EvaluateHumanPoseJob()
{
    EvaluateHumanPose(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                      m_ControllerConstant);
}

void Animator::HumanIKJob()
{
    if (!m_AvatarWorkspace->m_ControllerWorkspace->m_IKPass)
        return;
    EvaluateHumanIK(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                    m_ControllerConstant);
    // Puts the solved pose back into the skeleton pose, so that a WritePoseJob after this one
    // writes the result of the IK.
    WriteHumanSkeletonPose(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                           m_ControllerConstant);
}

// Tells the hierarchy about the silent writes. It starts at the direct children, because the pose
// does not write the Animator's own transform.
void Animator::NotifyTransformsChanged()
{
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    for (std::size_t i = 0; i < transform->GetChildCount(); ++i)
    {
        if (Transform* child = transform->GetChild(i))
            child->SendTransformChanged(Transform::kAllValuesChanged);
    }
}

void Animator::RecordFrame(float deltaTime)
{
    // A negative speed is rewinding, so nothing is added to the recording that is being played
    // backwards.
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f && m_AvatarMemory != nullptr)
        m_Recorder.Record(deltaTime * m_Speed, *m_AvatarMemory);
}

// Replaces the current evaluation state by the recorded one that Seek finds for `time`. Without a
// recording it warns, sets the recorder's times to zero and leaves the state as it is.
void Animator::PlaybackFrame(float time)
{
    const AnimatorRecorder::Frame* frame = m_Recorder.Seek(time);
    if (frame == nullptr)
    {
        LogAnimatorWarning("Can't playback from recorder, no recorded data found");
        m_RecorderTimeRemainder = 0.0f;
        m_RecorderPlayTime = 0.0f;
        return;
    }
    m_RecorderPlayTime = time;
    // The recorded state is rebuilt inside the current blob's block, which it fits while the bindings stay.
    memory::InPlaceAllocator inPlace(m_AvatarMemory, m_AvatarMemorySize);
    std::uint32_t size = 0;
    AvatarMemory* copy = CopyMemoryGraph(*frame->blob, inPlace, size);
    // A null result comes before any byte was copied, so the current state is still whole and
    // stays in use.
    if (copy == nullptr)
        return;
    m_AvatarMemory = copy;
    m_AvatarMemorySize = size;
    // The time between the recorded frame and the requested one; PrepareInput passes it on as the
    // next time step.
    m_RecorderTimeRemainder = time - frame->time;
}

void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    if (wasVisible || !visible || !IsPlayingFlagSet() || m_AvatarMemory == nullptr || GetControllerMemory() == nullptr)
        return;
    // Read before the flag is forced to true below. It decides whether the controller phase has to
    // run now as well, or just the pose phase that was skipped while the Animator was invisible.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    m_AvatarMemory->m_FirstEval = true;
    Animator* self = this;
    AnimatorPasses::UpdateAnimators(&self, 1, FrameDeltaTime(), firstEval, true);
}

namespace AnimatorPasses
{
// Runs an update in two phases, which callers can ask for together or one after the other. The
// first advances state machines and applies root motion; the second works out poses, lets scripts
// adjust IK layer by layer, and writes the transforms. Jobs and messages alternate but do not
// overlap, and pointers are looked up again after steps that can run scripts.
void UpdateAnimators(Animator* const* list, std::size_t count, float deltaTime, bool firstPhase, bool secondPhase)
{
    std::vector<Animator*> ready;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (list[i]->IsReady())
            ready.push_back(list[i]);
    }
    if (firstPhase)
    {
        for (Animator* animator : ready)
            animator->PrepareInput(deltaTime);
        RunJobGroup<&Animator::EvaluateControllerJob>(ready);
        const std::vector<InstanceID> ids = IdsOf(ready);
        for (const InstanceID id : ids)
        {
            // Looked up one at a time, since the message sent for one Animator may destroy another
            // further down the list.
            if (auto* animator = dynamic_cast<Animator*>(FindObjectInMemory(id)))
                animator->ApplyRootMotion();
        }
        ready = Resolve(ids);
    }
    if (!secondPhase)
        return;
    std::vector<Animator*> evaluated;
    std::vector<Animator*> humans;
    std::uint32_t layers = 0;
    for (Animator* animator : ready)
    {
        // Invisible Animators drop out here, after the first phase, so their states and root
        // motion advance while their poses are left alone. Readiness is tested again because a
        // move message may have released a runtime.
        if (!animator->IsReady() || !animator->IsVisible())
            continue;
        evaluated.push_back(animator);
        layers = std::max(layers, animator->GetLayerCount());
        ControllerWorkspace& workspace = *animator->GetAvatarWorkspace()->m_ControllerWorkspace;
        workspace.m_WritePose = true;
        if (animator->HasHuman())
        {
            humans.push_back(animator);
            // The first IK round runs for each human Animator whatever its layers ask for; the
            // layers decide from the loop below on.
            workspace.m_IKPass = true;
        }
    }
    const std::vector<InstanceID> ids = IdsOf(evaluated);
    const std::vector<InstanceID> humanIds = IdsOf(humans);
    // Clears m_WritePose after notifying. The next round sets it again where needed, and the last
    // WritePoseJob finds it cleared for the human Animators.
    auto notifyHumans = [&] {
        for (Animator* animator : humans)
        {
            ControllerWorkspace& workspace = *animator->GetAvatarWorkspace()->m_ControllerWorkspace;
            if (workspace.m_WritePose)
                animator->NotifyTransformsChanged();
            workspace.m_WritePose = false;
        }
    };
    RunJobGroup<&Animator::EvaluateHumanPoseJob>(humans);
    RunJobGroup<&Animator::HumanIKJob>(humans);
    RunJobGroup<&Animator::WritePoseJob>(humans);
    notifyHumans();
    // Runs as many rounds as the largest layer count among the evaluated Animators. With human
    // Animators of 1 and 3 layers there are three rounds, and the first takes part just in round
    // 0.
    for (std::uint32_t j = 0; j < layers; ++j)
    {
        for (const InstanceID id : humanIds)
        {
            auto* animator = dynamic_cast<Animator*>(FindObjectInMemory(id));
            if (animator == nullptr || !animator->IsReady())
                continue;
            ControllerWorkspace& workspace = *animator->GetAvatarWorkspace()->m_ControllerWorkspace;
            // The count is tested before the layer is read, because j may lie beyond this
            // Animator's own layers.
            const bool ik = j < animator->GetLayerCount() && GetLayer(*animator->GetControllerConstant(), j).m_IKPass;
            workspace.m_IKPass = ik;
            workspace.m_WritePose = ik;
            GameObject* gameObject = animator->GetGameObject();
            // Scripts set their IK goals here, before the jobs of this round solve the layer and
            // write the result.
            if (ik && gameObject != nullptr && (gameObject->GetSupportedMessages() & kAnimatorIKBit) != 0)
                gameObject->SendMessageToComponents(Messages::kOnAnimatorIK,
                                                    MessageArgument::FromInt(static_cast<std::int32_t>(j)));
        }
        // A script may have destroyed Animators or released their runtime.
        humans.clear();
        for (Animator* animator : Resolve(humanIds))
        {
            if (animator->GetAvatarWorkspace() != nullptr && animator->GetAvatarWorkspace()->m_ControllerWorkspace)
                humans.push_back(animator);
        }
        RunJobGroup<&Animator::HumanIKJob>(humans);
        RunJobGroup<&Animator::WritePoseJob>(humans);
        notifyHumans();
    }
    evaluated.clear();
    for (Animator* animator : Resolve(ids))
    {
        if (animator->GetAvatarWorkspace() != nullptr && animator->GetAvatarWorkspace()->m_ControllerWorkspace)
            evaluated.push_back(animator);
    }
    // This writes the Animators without a human, whose flag has been set since the start of the
    // phase. The human ones are in the list too, but were written above and return early.
    RunJobGroup<&Animator::WritePoseJob>(evaluated);
    for (Animator* animator : evaluated)
    {
        ControllerWorkspace& workspace = *animator->GetAvatarWorkspace()->m_ControllerWorkspace;
        if (workspace.m_WritePose)
            animator->NotifyTransformsChanged();
        workspace.m_WritePose = false;
    }
    for (Animator* animator : Resolve(ids))
    {
        if (animator->GetAvatarMemory() == nullptr)
            continue;
        // Recorded before m_FirstEval is updated below, so the frame keeps the flag this
        // evaluation ran with.
        animator->RecordFrame(deltaTime);
        AvatarMemory& memory = *animator->GetAvatarMemory();
        // A step of zero leaves the flag set, so the next evaluation still counts as the first.
        // Animators skipped as invisible keep theirs too, and SetVisible reads it when they
        // appear.
        memory.m_FirstEval = memory.m_FirstEval && deltaTime == 0.0f;
    }
}

// First phase for the Animators in the fixed-step list. UpdateFixedPass2 has to follow with the
// same step, because the pose phase builds on the controller results this one leaves behind.
void UpdateFixedPass1()
{
    if (AnimatorRegistry* registry = GetAnimatorRegistry())
        RunPass(registry->fixedUpdate, FixedDeltaTime(), true, false);
}

void UpdateFixedPass2()
{
    if (AnimatorRegistry* registry = GetAnimatorRegistry())
        RunPass(registry->fixedUpdate, FixedDeltaTime(), false, true);
}

// The same split for the Animators stepped once per frame. Each pass copies the list afresh, so an
// Animator that leaves it between the two calls is not in the second.
void UpdatePass1()
{
    if (AnimatorRegistry* registry = GetAnimatorRegistry())
        RunPass(registry->update, FrameDeltaTime(), true, false);
}

void UpdatePass2()
{
    if (AnimatorRegistry* registry = GetAnimatorRegistry())
        RunPass(registry->update, FrameDeltaTime(), false, true);
}
} // namespace AnimatorPasses
