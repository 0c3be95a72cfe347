// Clips played by the animation component on real game objects: poses, fades, layers, queues, events and damaged input.
#include "Animation/Animation.h"
#include "Animation/AnimationBinder.h"
#include "Animation/AnimationClasses.h"
#include "Animation/AnimationClip.h"
#include "Animation/AnimationManager.h"
#include "Animation/SampleAnimation.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Renderers/RendererScene.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/IDRemapTransfer.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Objects/Transform.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
AnimationEvent Event(float time, const char* name)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// A straight line between two keys. Both slopes are the slope of the line itself, which makes the
// cubic between the keys exactly linear: from (0, 0) to (1, 2) the slope is 2 and the value at
// 0.25 is 0.5. The expected values in the tests below rest on that. The two times have to differ
// for the slope to be finite.
AnimationCurve Line(float t0, float v0, float t1, float v1)
{
    AnimationCurve curve;
    const float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey({t0, v0, slope, slope});
    curve.AddKey({t1, v1, slope, slope});
    return curve;
}

// The handler of the running test, or empty when it does not care about events. Handlers capture
// the test's locals by reference, so TearDown empties this before the base class takes the objects
// down.
std::function<void(GameObject&, const AnimationEvent&, AnimationState&)> s_OnEvent;

// Installed once per test as the component's event sender. It looks the handler up at each call,
// so a test can swap or drop its handler half way through.
void SendEvent(GameObject& gameObject, const AnimationEvent& event, AnimationState& state)
{
    if (s_OnEvent)
        s_OnEvent(gameObject, event, state);
}

// A renderer that draws nothing, to hold materials.
class StandInRenderer final : public Renderer
{
    DECLARE_OBJECT_CLASS_WITH_ID(StandInRenderer, Renderer, ClassID{212}, false)

public:
    explicit StandInRenderer(MemoryLabel label) : Super(label, RendererType::Mesh) {}

    void Render(int, const VertexChannelBindings&) override {}
};

// Depends on a motion, and counts how often it was told of a change.
class MotionUser final : public Component
{
    // Tests below add this component by writing ClassID{213}, so the number here and theirs have
    // to agree.
    DECLARE_OBJECT_CLASS_WITH_ID(MotionUser, Component, ClassID{213}, false)

public:
    explicit MotionUser(MemoryLabel label) : Super(label) {}

    // Registers one receiver for the class, which casts the object back to its own type. It counts
    // first and unlinks second, so a user that leaves is still counted as told once. Unlinking
    // from inside the callback takes the current node out of the very list that the clip is
    // walking, which the clip has to survive.
    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnDidModifyMotion,
                                             [](Object& self, MessageID, const MessageArgument&) {
                                                 auto& user = static_cast<MotionUser&>(self);
                                                 ++user.changes;
                                                 if (user.leaveWhenTold)
                                                     user.node.RemoveFromList();
                                             });
    }

    // The link handed to AddObjectUser. It points back at this component, which is how the clip's
    // message finds it.
    ListNode<Object> node{this};
    int changes = 0;
    bool leaveWhenTold = false;
};

// Gathers what its transform says changed.
class ChangeListener final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(ChangeListener, Component, ClassID{214}, false)

public:
    explicit ChangeListener(MemoryLabel label) : Super(label) {}

    // The changes arrive as a bit mask and are or-ed together, so several notices since the last
    // reset read as one mask. A test that wants the effect of a single call sets `changes` to 0
    // right before it.
    static void InitializeClass()
    {
        GetMessageHandler().RegisterReceiver(kClassID, Messages::kOnTransformChanged,
                                             [](Object& self, MessageID, const MessageArgument& argument) {
                                                 static_cast<ChangeListener&>(self).changes |= argument.AsInt();
                                             });
    }

    int changes = 0;
};

// One game object with a transform and an animation component, made anew for each test. Tests move
// time in one of two ways: they hand a global time to UpdateAnimation, which is an absolute time
// and not a step, or they begin frames and let the animation manager do the stepping. Sample
// writes the pose for the times the states have now, so SetTime followed by Sample tests a pose
// without any clock.
class AnimationTest : public GameManagersTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterAnimationClasses();
        RegisterObjectClass<StandInRenderer>();
        // The two listeners pass their InitializeClass along, for that is what registers their
        // message receivers; without it their counters would stay at 0.
        RegisterObjectClass<MotionUser>({.initialize = MotionUser::InitializeClass});
        RegisterObjectClass<ChangeListener>({.initialize = ChangeListener::InitializeClass});
    }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        // The sender is static, shared by all animation components, so it is installed here and
        // taken out again in TearDown.
        Animation::SetEventSender(SendEvent);
        gameObject = &CreateGameObjectWithTransform("Mover");
        transform = gameObject->QueryComponent<Transform>();
        animation = static_cast<Animation*>(AddComponent(*gameObject, ClassID::Animation));
    }

    void TearDown() override
    {
        // The handler goes first: the locals it refers to are already gone when this runs, and the
        // base class has yet to take down the objects.
        s_OnEvent = nullptr;
        Animation::SetEventSender(nullptr);
        GameManagersTest::TearDown();
    }

    // A clip named `name` that moves x from 0 to `distance` over one second.
    AnimationClip& MakeClip(const char* name, float distance = 1.0f, int wrapMode = 0)
    {
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        clip->SetName(name);
        clip->SetWrapMode(wrapMode);
        const AnimationCurve x = Line(0.0f, 0.0f, 1.0f, distance);
        // The empty path names the animated object itself. Giving one component makes a whole
        // position curve whose y and z are zero, so such a clip also holds the object's y and z at
        // 0.
        clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &x);
        return *clip;
    }

    // MakeClip's clips move just this value, so it tells both how far into a clip the pose was
    // taken and, through the distance, which clip it came from.
    float X() const { return transform->GetLocalPosition().x; }

    // Plain pointers to engine objects. A test that destroys one of them sets its pointer to null.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Animation* animation = nullptr;
};

// A clip without curves and events has the range 0 to 1, and with events alone the range spans
// them. An event added at a time already taken goes in front of the one that is there, so the two
// at 0.2 come out as "second", "first".
TEST_F(AnimationTest, ClipKeepsEventsInTimeOrderAndKnowsItsRange)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.0f, 1.0f));
    for (const auto& [time, name] : {std::pair{0.8f, "late"}, {0.2f, "first"}, {0.2f, "second"}})
        clip->AddEvent(Event(time, name));
    std::vector<std::string> names;
    for (const AnimationEvent& event : clip->GetEvents())
        names.push_back(event.functionName);
    EXPECT_THAT(names, ElementsAre("second", "first", "late"));
    EXPECT_EQ(clip->GetRange(), std::make_pair(0.2f, 0.8f));
}

TEST_F(AnimationTest, SetCurveMergesReplacesAndRemovesCurvesAndRefusesWhatItCannotBind)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const int transformID = static_cast<int>(ClassID::Transform);
    const int rendererID = static_cast<int>(StandInRenderer::kClassID);
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve fall = Line(0.0f, 1.0f, 2.0f, 0.0f);
    LogCapture log;

    // Components of one property on one path share a record; the others stay zero.
    clip->SetCurve("arm", transformID, {}, "localRotation.x", &rise);
    // The short name localRotation and the stored name m_LocalRotation mean the same property. The
    // x keys lie at 0 and 1 and the y keys at 0 and 2, so the joined curve has keys at 0, 1 and 2.
    clip->SetCurve("arm", transformID, {}, "localRotation.y", &fall);
    clip->SetCurve("arm", transformID, {}, "m_LocalPosition.y", &rise);
    ASSERT_EQ(clip->GetRotationCurves().size(), 1u);
    EXPECT_EQ(clip->GetRotationCurves()[0].curve.GetKeyCount(), 3) << "the union of both curves' key times";
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u);
    // Only y was given, so x and z of the position are the zeros that were filled in.
    const Vector3f at = clip->GetPositionCurves()[0].curve.EvaluateClamp(1.0f);
    EXPECT_EQ(at, Vector3f(0.0f, 1.0f, 0.0f));

    // A float curve given again replaces the one of the same binding; given none, it goes.
    clip->SetCurve("", rendererID, {}, "m_Level", &rise);
    // The falling curve starts at 1 and the rising one at 0, so the value at 0 tells which of the
    // two was kept.
    clip->SetCurve("", rendererID, {}, "m_Level", &fall);
    ASSERT_EQ(clip->GetFloatCurves().size(), 1u);
    EXPECT_FLOAT_EQ(clip->GetFloatCurves()[0].curve.Evaluate(0.0f), 1.0f);
    clip->SetCurve("", rendererID, {}, "m_Level", nullptr);
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    EXPECT_TRUE(log.Errors().empty());

    // What it cannot bind or remove is refused with its message, and a whole transform property goes whole.
    struct Refusal
    {
        int classID;
        const char* property;
        const AnimationCurve* curve;
        const char* message;
    };
    // The four cases are two removals of a single component, an unknown component and a class that
    // is no component. The message repeats the property as the caller wrote it but advises with
    // the stored name, so localPosition.z is answered with m_LocalPosition.
    for (const Refusal& r : {
             Refusal{transformID, "m_LocalScale.x", nullptr,
                     "Can't remove individual scale animation curve m_LocalScale.x you must remove the entire "
                     "animation curve with m_LocalScale."},
             Refusal{transformID, "localPosition.z", nullptr,
                     "Can't remove individual position animation curve localPosition.z you must remove the entire "
                     "animation curve with m_LocalPosition."},
             Refusal{transformID, "m_LocalRotation.q", &rise,
                     "Can't assign curve because m_LocalRotation.q is not a valid Transform property."},
             Refusal{AnimationClip::kNoComponentClass, "level", &rise,
                     "Can't assign curve because the type does not inherit from Component."},
         })
    {
        // A capture for each case, so that one refusal's message cannot stand in for another's.
        LogCapture refused;
        clip->SetCurve("arm", r.classID, {}, r.property, r.curve);
        EXPECT_THAT(refused.Errors(), ElementsAre(r.message)) << r.property;
    }
    // The refused calls left the position curve of "arm" in place and added no float curve.
    EXPECT_EQ(clip->GetPositionCurves().size(), 1u);
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    // Named without a component the property can be removed, and it takes only its own record: the
    // rotation on the same path stays.
    clip->SetCurve("arm", transformID, {}, "m_LocalPosition", nullptr);
    EXPECT_TRUE(clip->GetPositionCurves().empty());
    EXPECT_EQ(clip->GetRotationCurves().size(), 1u);
}

// Follows two users of one clip through each kind of change. One stays in the clip's list and one
// unlinks itself at the first message, so their counts part after the first change.
TEST_F(AnimationTest, AClipTellsTheObjectsThatUseItOfEveryChange)
{
    AnimationClip& clip = MakeClip("walk");
    EXPECT_TRUE(clip.IsDerivedFrom(ClassID::Motion));
    auto* stays = static_cast<MotionUser*>(AddComponent(*gameObject, ClassID{213}));
    GameObject& other = CreateGameObjectWithTransform("Other");
    auto* leaves = static_cast<MotionUser*>(AddComponent(other, ClassID{213}));
    leaves->leaveWhenTold = true;
    clip.AddObjectUser(stays->node);
    clip.AddObjectUser(leaves->node);

    clip.AddEvent(Event(0.5f, "Tick"));
    const AnimationCurve y = Line(0.0f, 0.0f, 1.0f, 1.0f);
    clip.SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.y", &y);
    clip.ClearCurves();
    // The event, the curve and the clearing make three messages. The user that left was told of
    // the first and of nothing after it.
    EXPECT_EQ(stays->changes, 3);
    EXPECT_EQ(leaves->changes, 1);

    // Read over by another clip, it is told so by its loader and forgets the range it had.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.5f, 0.5f));
    dynamic_array<std::uint8_t> bytes;
    // The bytes come from another clip, which has a curve from 0 to 1 and no events. Reading them
    // into this one replaces its contents, but the users hear of it only from OnLoaded, and the
    // range remembered from before is dropped then too.
    ASSERT_TRUE(WriteObjectToBuffer(MakeClip("run", 2.0f), bytes, kNoTransferFlags));
    ASSERT_TRUE(ReadObjectFromBuffer(clip, bytes, kNoTransferFlags));
    clip.OnLoaded(LoadMode::Default);
    EXPECT_EQ(stays->changes, 4);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));

    // A null callback stands for one that does nothing.
    AnimationClip::SetClipChangedCallback(nullptr);
    // The callback is separate from the list of users: with none set, the component is still told.
    // This is its fifth message, and the destruction of the clip below is the sixth.
    clip.AddEvent(Event(0.25f, "Unheard"));
    // The callback is static, so it has to be put back, or the states of later tests would miss
    // the changes of their clips.
    AnimationClip::SetClipChangedCallback(AnimationState::OnClipChanged);
    DestroyObjectImmediate(&clip);
    EXPECT_EQ(stays->changes, 6);
    // The dying clip unlinks its users, so the node is left pointing at nothing that is gone.
    EXPECT_FALSE(stays->node.IsInList());
}

// Each call in turn, and whether it told the clip's user of a change: refused removals and removals of what is not
// there change nothing, a refused component leaves its record and tells of it, and a float curve is one record per
// target.
TEST_F(AnimationTest, SetCurveTellsTheUsersOnlyOfWhatItChanged)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    auto* user = static_cast<MotionUser*>(AddComponent(*gameObject, ClassID{213}));
    // One user watches the whole sequence; the test compares its count before and after each call.
    clip->AddObjectUser(user->node);
    const int transformID = static_cast<int>(ClassID::Transform);
    const int rendererID = static_cast<int>(StandInRenderer::kClassID);
    const int cameraID = static_cast<int>(ClassID::Camera);
    const PPtr<MonoScript> script(CreateObjectFromClassID(ClassID::MonoScript)->GetInstanceID());
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 1.0f);
    // One call to SetCurve. A null curve asks for removal, and `tells` says whether the user's
    // count goes up by one.
    struct Call
    {
        const char* path;
        int classID;
        PPtr<MonoScript> script;
        const char* property;
        const AnimationCurve* curve;
        bool tells;
    };
    // The calls build on each other, so their order matters. The unknown component q leaves an
    // empty rotation record on "leg", which is why removing localRotation near the end finds
    // something and tells of it, while the same removal on "arm" finds nothing. "le" is the
    // beginning of "leg": removing the scale of "leg" must leave the one of "le" alone.
    const Call calls[] = {
        {"leg", transformID, {}, "m_LocalRotation.q", &rise, true},
        {"leg", transformID, {}, "m_LocalPosition.w", &rise, true},
        {"leg", transformID, {}, "localScale.z", &rise, true},
        {"le", transformID, {}, "localScale.x", &rise, true},
        {"arm", transformID, {}, "m_LocalRotation", nullptr, false},
        {"arm", transformID, {}, "localScale", nullptr, false},
        {"leg", rendererID, {}, "m_Level", nullptr, false},
        {"leg", AnimationClip::kNoComponentClass, {}, "m_Level", &rise, false},
        {"leg", rendererID, {}, "m_Level", &rise, true},
        {"leg", cameraID, {}, "m_Level", &rise, true},
        {"arm", rendererID, {}, "m_Level", &rise, true},
        {"leg", rendererID, {}, "m_Glow", &rise, true},
        {"leg", rendererID, script, "m_Level", &rise, true},
        {"leg", transformID, {}, "localRotation", nullptr, true},
        {"leg", transformID, {}, "m_LocalScale", nullptr, true},
    };
    LogCapture log;
    for (const Call& c : calls)
    {
        const int before = user->changes;
        clip->SetCurve(c.path, c.classID, c.script, c.property, c.curve);
        EXPECT_EQ(user->changes - before, c.tells ? 1 : 0) << c.path << " " << c.property;
    }
    EXPECT_THAT(log.Errors(),
                ElementsAre("Can't assign curve because m_LocalRotation.q is not a valid Transform property.",
                            "Can't assign curve because m_LocalPosition.w is not a valid Transform property.",
                            "Can't assign curve because the type does not inherit from Component."));
    EXPECT_TRUE(clip->GetRotationCurves().empty()) << "the refused rotation's record went with localRotation";
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u) << "the refused position's record stays";
    EXPECT_EQ(clip->GetPositionCurves()[0].path, "leg");
    // The record that the refused w left behind has a path but no keys.
    EXPECT_EQ(clip->GetPositionCurves()[0].curve.GetKeyCount(), 0);
    ASSERT_EQ(clip->GetScaleCurves().size(), 1u) << "paths are matched whole";
    EXPECT_EQ(clip->GetScaleCurves()[0].path, "le");
    // Path, class, script and attribute each set a target apart. The five are m_Level on the
    // renderer of "leg", on its camera, on the renderer of "arm" and on the renderer of "leg" with
    // a script, and m_Glow on the renderer of "leg".
    EXPECT_EQ(clip->GetFloatCurves().size(), 5u);
    const int before = user->changes;
    clip->EnsureQuaternionContinuity();
    EXPECT_EQ(user->changes, before) << "only the states of the clip hear of its rotations turned";

    // Clearing takes every curve and keeps the events.
    clip->SetCurve("leg", transformID, {}, "m_LocalRotation.y", &rise);
    clip->SetCurve("leg", transformID, {}, "m_LocalScale.y", &rise);
    clip->AddEvent(Event(0.5f, "Step"));
    clip->ClearCurves();
    EXPECT_TRUE(clip->GetRotationCurves().empty());
    EXPECT_TRUE(clip->GetPositionCurves().empty());
    EXPECT_TRUE(clip->GetScaleCurves().empty());
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    EXPECT_EQ(clip->GetEvents().size(), 1u);
}

// A new clip's settings, and which animation type makes it a human clip.
TEST_F(AnimationTest, ANewClipIsALegacyClipOfSixtySamplesWithNoBoundsOrRuntimeRecord)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    EXPECT_EQ(clip->GetSampleRate(), 60.0f);
    EXPECT_FALSE(clip->IsCompressed());
    EXPECT_EQ(clip->GetWrapMode(), 0);
    EXPECT_EQ(clip->GetAnimationType(), AnimationClip::kLegacyType);
    EXPECT_EQ(clip->GetBounds().center, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(clip->GetBounds().extent, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
    EXPECT_EQ(clip->GetMuscleClipSize(), 0u);
    // One clip goes through the types in turn, so the step from 3 to 4 also shows that being human
    // does not stick.
    for (const auto& [type, human] : {std::pair{1, false}, {2, false}, {3, true}, {4, false}})
    {
        clip->SetAnimationType(type);
        EXPECT_EQ(clip->IsHumanClip(), human) << type;
    }
}

// The range runs from the earliest first key to the latest last key over every set of curves, and is kept until the
// clip changes.
TEST_F(AnimationTest, TheRangeSpansTheCurvesOfEverySetAndIsKeptUntilTheClipChanges)
{
    const int transformID = static_cast<int>(ClassID::Transform);
    const int rendererID = static_cast<int>(StandInRenderer::kClassID);
    // A curve given by the times of its first and last key; its values run from 0 to 1.
    struct Curve
    {
        int classID;
        const char* property;
        float from;
        float to;
    };
    struct Case
    {
        std::vector<Curve> curves;
        std::pair<float, float> range;
    };
    // Each kind of curve first sets the range alone, then two kinds share a clip. The wider curve
    // comes first in both pairs, so a range that simply took over the last set would come out as
    // 0.5 to 1.
    const Case cases[] = {
        {{{transformID, "m_LocalRotation.x", 0.5f, 2.0f}}, {0.5f, 2.0f}},
        {{{transformID, "m_LocalScale.y", -1.0f, 0.5f}}, {-1.0f, 0.5f}},
        {{{rendererID, "m_Level", 0.25f, 3.0f}}, {0.25f, 3.0f}},
        // A later set inside an earlier one widens nothing.
        {{{transformID, "m_LocalPosition.x", 0.0f, 3.0f}, {transformID, "m_LocalScale.x", 0.5f, 1.0f}}, {0.0f, 3.0f}},
        {{{transformID, "m_LocalRotation.x", 0.0f, 3.0f}, {rendererID, "m_Level", 0.5f, 1.0f}}, {0.0f, 3.0f}},
        // The refused component leaves a rotation without keys, which adds nothing.
        {{{transformID, "m_LocalRotation.q", 0.0f, 0.0f}, {transformID, "m_LocalPosition.z", 0.5f, 1.5f}},
         {0.5f, 1.5f}},
        {{{transformID, "m_LocalRotation.q", 0.0f, 0.0f}}, {0.0f, 1.0f}},
    };
    LogCapture log;
    for (const Case& c : cases)
    {
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        for (const Curve& curve : c.curves)
        {
            // The refused cases pass 0 for both times, which gives an infinite slope. SetCurve
            // finds no component to put that curve in, so its keys do not reach the clip. A clip
            // with nothing but such an empty rotation falls back to the range 0 to 1.
            const AnimationCurve line = Line(curve.from, 0.0f, curve.to, 1.0f);
            clip->SetCurve("", curve.classID, {}, curve.property, &line);
        }
        EXPECT_EQ(clip->GetRange(), c.range) << c.curves.back().property;
    }

    AnimationClip& clip = MakeClip("walk");
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
    // GetEvents hands out the list itself, so this goes round AddEvent and the clip does not learn
    // of it. The range computed one line earlier is still the answer.
    clip.GetEvents().push_back(Event(4.0f, "Late"));
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f)) << "kept while the clip is not told of the change";
    // NotifyChanged drops the remembered range, and the next question counts the curve from 0 to 1
    // together with the event at 4.
    clip.NotifyChanged();
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 4.0f));
}

// A range copied from every set of curves, given with its ends either way round: each curve starts at 0, a curve with
// too few keys is dropped, and the destination keeps its events and is told.
TEST_F(AnimationTest, ACopiedRangeTakesEverySetFromTheEarlierTimeAndDropsCurvesOfOneKey)
{
    auto* source = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const int transformID = static_cast<int>(ClassID::Transform);
    const int rendererID = static_cast<int>(StandInRenderer::kClassID);
    // The value equals the time over two seconds, so a copied value names the source time it was
    // taken from.
    const AnimationCurve rise = Line(0.0f, 0.0f, 2.0f, 2.0f);
    AnimationCurve single;
    single.AddKey({0.0f, 0.5f, 0.0f, 0.0f});
    source->SetCurve("", transformID, {}, "m_LocalPosition.x", &rise);
    source->SetCurve("", transformID, {}, "m_LocalScale.y", &rise);
    source->SetCurve("arm", rendererID, {}, "m_Level", &rise);
    source->SetCurve("", rendererID, {}, "m_Glow", &single);

    // The same copy without and with the extra loop frame. Source and checks are shared; the
    // destination, its event and its user are new in each round.
    for (const bool loop : {false, true})
    {
        SCOPED_TRACE(loop ? "with a loop frame" : "without");
        auto* made = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        made->AddEvent(Event(0.25f, "Kept"));
        auto* user = static_cast<MotionUser*>(AddComponent(CreateGameObjectWithTransform("User"), ClassID{213}));
        made->AddObjectUser(user->node);
        // The ends come the wrong way round on purpose. Source times 0.5 to 1.5 become 0 to 1 in
        // the copy, so it starts at value 0.5 and has 1.5 at time 1.
        AnimationClip::CopyRange(*source, *made, 1.5f, 0.5f, loop);
        // The whole copy counts as one change, however many curves it brings.
        EXPECT_EQ(user->changes, 1);
        EXPECT_EQ(made->GetEvents().size(), 1u);
        ASSERT_EQ(made->GetPositionCurves().size(), 1u);
        ASSERT_EQ(made->GetScaleCurves().size(), 1u);
        ASSERT_EQ(made->GetFloatCurves().size(), 1u) << "the curve of one key is dropped";
        const FloatCurve& level = made->GetFloatCurves()[0];
        EXPECT_EQ(level.path, "arm");
        EXPECT_EQ(level.attribute, "m_Level");
        EXPECT_EQ(level.classID, rendererID);
        // The loop frame follows a frame of the source's default sixty a second.
        const float end = loop ? 1.0f + 1.0f / 60.0f : 1.0f;
        for (const auto* keys : {&made->GetPositionCurves()[0].curve, &made->GetScaleCurves()[0].curve})
        {
            EXPECT_EQ(keys->GetKeys().front().time, 0.0f);
            EXPECT_FLOAT_EQ(keys->GetKeys().back().time, end);
        }
        EXPECT_FLOAT_EQ(made->GetPositionCurves()[0].curve.EvaluateClamp(0.0f).x, 0.5f);
        EXPECT_FLOAT_EQ(made->GetScaleCurves()[0].curve.EvaluateClamp(1.0f).y, 1.5f);
        EXPECT_FLOAT_EQ(level.curve.Evaluate(1.0f), 1.5f);
        EXPECT_FLOAT_EQ(level.curve.GetKeys().back().time, end);
    }
}

// Five ways to start a state, tried with a name that has none. "walk" loops meanwhile, and most of
// the calls ask to stop everything, so a call that stopped the others before finding its own state
// missing would show in the last check.
TEST_F(AnimationTest, EveryWayOfPlayingAMissingStateReportsItAndChangesNothing)
{
    animation->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->Play("walk", Animation::kStopSameLayer);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"Play", [&] { EXPECT_FALSE(animation->Play("run", Animation::kStopAll)); }},
        {"CrossFade", [&] { animation->CrossFade("run", 0.3f, Animation::kStopAll); }},
        {"Blend", [&] { animation->Blend("run", 1.0f, 0.3f); }},
        {"PlayQueued",
         [&] { EXPECT_EQ(animation->PlayQueued("run", Animation::kPlayNow, Animation::kStopAll), nullptr); }},
        {"CrossFadeQueued",
         [&] {
             EXPECT_EQ(animation->CrossFadeQueued("run", 0.3f, Animation::kPlayNow, Animation::kStopAll), nullptr);
         }},
    };
    for (const auto& [name, call] : calls)
    {
        LogCapture log;
        call();
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("The animation state run could not be played because it "
                                                        "couldn't be found!")))
            << name;
        // The global time is the same in each round. The update gives a wrongly queued entry the
        // chance to appear, and the state count shows that no clone was made.
        animation->UpdateAnimation(0.1);
        EXPECT_EQ(animation->GetStateCount(), 1) << name;
        EXPECT_TRUE(animation->IsPlayingByName("walk")) << name;
    }
}

// Play in queue mode succeeds at once but starts nothing: it makes a clone that waits until the
// layer has ended.
TEST_F(AnimationTest, PlayInTheQueueModeWaitsForTheLayerAsAQueuedClone)
{
    animation->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Once)));
    animation->AddClip(MakeClip("wave", 5.0f, static_cast<int>(AnimationWrapMode::Once)));
    animation->Play("walk", Animation::kStopSameLayer);
    EXPECT_TRUE(animation->Play("wave", Animation::kQueuePlay));
    ASSERT_NE(animation->GetState("wave - Queued Clone"), nullptr);
    // Half way through the one second of "walk", the clone still waits.
    animation->UpdateAnimation(0.5);
    EXPECT_FALSE(animation->IsPlayingByName("wave"));
    EXPECT_TRUE(animation->IsPlayingByName("walk"));
    // "walk" reaches its end here and frees the layer. Asking by the plain name finds the playing
    // clone, while the state called "wave" was not touched and stays disabled.
    animation->UpdateAnimation(1.0);
    EXPECT_TRUE(animation->IsPlayingByName("wave"));
    EXPECT_FALSE(animation->GetState("wave")->IsEnabled());
}

TEST_F(AnimationTest, OnceClipEndsInItsLastPose)
{
    animation->AddClip(MakeClip("walk", 2.0f, static_cast<int>(AnimationWrapMode::Once)));
    ASSERT_TRUE(animation->Play("walk", Animation::kStopSameLayer));
    animation->UpdateAnimation(0.5);
    EXPECT_FLOAT_EQ(X(), 1.0f);
    animation->UpdateAnimation(1.5);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_FALSE(animation->IsPlayingAny());
}

TEST_F(AnimationTest, WrapModesPlaceTheTime)
{
    // A wrap mode, a time outside the one-second clip and the x it should give. Distance is 1, so
    // x equals the wrapped time.
    struct Case
    {
        AnimationWrapMode mode;
        double time;
        float x;
    };
    // 1.25 loops round to 0.25, turns back to 0.75 in a ping-pong, and 3 is held at the end, 1.
    for (const Case& c : {Case{AnimationWrapMode::Loop, 1.25, 0.25f}, Case{AnimationWrapMode::PingPong, 1.25, 0.75f},
                          Case{AnimationWrapMode::ClampForever, 3.0, 1.0f}})
    {
        // The clip is added in the first round and its state reused after that, so each new mode
        // has to take over from the one before.
        AnimationState* state = animation->GetState("walk");
        if (state == nullptr)
        {
            animation->AddClip(MakeClip("walk"));
            state = animation->GetState("walk");
        }
        state->SetWrapMode(static_cast<int>(c.mode));
        animation->Play("walk", Animation::kStopSameLayer);
        // Set after Play and followed by Sample alone, so the result depends on no clock.
        state->SetTime(c.time);
        animation->Sample();
        EXPECT_NEAR(X(), c.x, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimationTest, AStateRunsOnItsOwnClockTowardsTheEndItFacesAndFadesOutAheadOfIt)
{
    const int once = static_cast<int>(AnimationWrapMode::Once);
    animation->AddClip(MakeClip("walk", 1.0f, once));
    AnimationState& walk = *animation->GetState("walk");

    // Enabled again after a pause, it goes on from where it was, not by the time that passed meanwhile.
    RunOpeningFrames();
    animation->Play("walk", Animation::kStopSameLayer);
    walk.SetEnabled(false);
    // Half a second of global time goes by while the state is disabled.
    BeginFrameAfter(0.5);
    walk.SetEnabled(true);
    // A quarter of a second after it was enabled again the state is at 0.25. Counting the pause
    // would give 0.75.
    animation->UpdateAnimation(GetAnimationGlobalTime() + 0.25);
    EXPECT_NEAR(walk.GetTime(), 0.25, 1e-6);
    // A stop rewinds it.
    animation->StopByName("walk");
    EXPECT_EQ(walk.GetTime(), 0.0);

    // Played backwards from the end it stops at the start.
    double now = GetAnimationGlobalTime();
    animation->Play("walk", Animation::kStopSameLayer);
    walk.SetSpeed(-1.0f);
    walk.SetTime(1.0);
    // From 1 backwards by 0.5 leaves x at 0.5. The next step would reach -0.25, so the state stops
    // and the pose is that of the start.
    animation->UpdateAnimation(now += 0.5);
    EXPECT_TRUE(walk.IsEnabled());
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    animation->UpdateAnimation(now += 0.75);
    EXPECT_FALSE(walk.IsEnabled());
    EXPECT_NEAR(X(), 0.0f, 1e-5f);

    // With a fade-out of half a second, 0.1 s past its start the weight has lost 0.1 s of fade twice.
    walk.SetSpeed(1.0f);
    animation->Play("walk", Animation::kStopSameLayer);
    // In a clip of one second a fade-out of half a second begins at 0.5. At exactly that time the
    // weight is still whole.
    walk.SetFadeOutLength(0.5f);
    now = GetAnimationGlobalTime();
    animation->UpdateAnimation(now += 0.5);
    EXPECT_FLOAT_EQ(walk.GetWeight(), 1.0f);
    animation->UpdateAnimation(now += 0.1);
    // The fade loses 2 of weight a second. The 0.1 s that lies past its start and the step of 0.1
    // s are both counted, so 1 - 2 x 0.2 = 0.6.
    EXPECT_NEAR(walk.GetWeight(), 0.6f, 1e-5f);
    EXPECT_TRUE(walk.IsEnabled());
    // The fade-out keeps the pace it began with.
    animation->UpdateAnimation(now += 0.1);
    // From here on only the step counts: 0.6 - 2 x 0.1 = 0.4.
    EXPECT_NEAR(walk.GetWeight(), 0.4f, 1e-5f);
}

// A state made by hand, outside any component, to read the flags by which it asks its component
// for work. TakeDirtyBits returns the flags and clears them, so each check sees just what the call
// before it raised.
TEST_F(AnimationTest, AFreshStateRestsInItsClipAndRaisesWhatItsComponentMustRedo)
{
    AnimationClip& clip = MakeClip("walk");
    AnimationState state;
    state.Init("walk", &clip, 2.0, static_cast<int>(AnimationWrapMode::Loop), false);
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_EQ(state.GetLayer(), 0);
    EXPECT_EQ(state.GetSpeed(), 1.0f);
    EXPECT_FALSE(state.IsEnabled());
    // Init enters the state in its clip's list, and it is through that list that changes to the
    // clip reach the state.
    EXPECT_THAT(clip.GetStates(), ElementsAre(&state));
    EXPECT_EQ(state.TakeDirtyBits(), AnimationState::kRebindDirty | AnimationState::kSortDirty);
    EXPECT_EQ(state.TakeDirtyBits(), 0);

    // A new layer changes the order of the states but not what their curves are bound to.
    state.SetLayer(2);
    EXPECT_EQ(state.TakeDirtyBits(), AnimationState::kSortDirty);
    clip.AddEvent(Event(0.5f, "Half"));
    EXPECT_EQ(state.TakeDirtyBits(), AnimationState::kRebindDirty);
    // Turning the signs of rotation keys alters the curves, so the state asks for new bindings
    // even though the clip's other users are not told.
    clip.EnsureQuaternionContinuity();
    EXPECT_EQ(state.TakeDirtyBits(), AnimationState::kRebindDirty);
    // It counts from the global time it was made at.
    state.UpdateTime(2.25, *animation);
    EXPECT_NEAR(state.GetTime(), 0.25, 1e-9);

    // The dying clip clears the pointer in its states, so a state can outlive its clip, and asks
    // for one last rebind.
    DestroySingleObject(&clip);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.TakeDirtyBits(), AnimationState::kRebindDirty);
}

// Where each wrap mode puts a time outside the clip's second, read back from the state; a new wrap mode wraps again.
TEST_F(AnimationTest, EachWrapModeWrapsATimeOutsideTheClip)
{
    using enum AnimationWrapMode;
    struct Case
    {
        AnimationWrapMode mode;
        double time;
        float wrapped;
    };
    // The clip runs from 0 to 1. The default mode leaves 1.25 as it is, once and clamped modes
    // hold the nearer end, and a loop takes -0.25 to 0.75 and the end itself back to 0. A
    // ping-pong is on its way back at 1.25 and on its way forward again at 2.25.
    const Case cases[] = {
        {Default, 1.25, 1.25f},     {Once, 1.25, 1.0f},        {Once, -0.5, 0.0f},
        {ClampForever, -0.5, 0.0f}, {ClampForever, 1.5, 1.0f}, {Loop, 1.0, 0.0f},
        {Loop, -0.25, 0.75f},       {PingPong, 1.25, 0.75f},   {PingPong, 2.25, 0.25f},
    };
    AnimationClip& clip = MakeClip("walk");
    for (const Case& c : cases)
    {
        AnimationState state;
        state.Init("walk", &clip, 0.0, static_cast<int>(Default), false);
        // The time is set while the default mode is on, which does not wrap. The value read below
        // therefore comes from the change of mode.
        state.SetTime(c.time);
        state.SetWrapMode(static_cast<int>(c.mode));
        EXPECT_NEAR(state.GetWrappedTime(), c.wrapped, 1e-6f) << static_cast<int>(c.mode) << " at " << c.time;
    }
    // Clamped forever, a step past the end holds the wrapped time there while the time goes on.
    AnimationState held;
    held.Init("walk", &clip, 0.0, static_cast<int>(ClampForever), false);
    held.UpdateTime(1.5, *animation);
    EXPECT_EQ(held.GetTime(), 1.5);
    // Unlike a once-played state, which stops at its end, this one goes on counting its time and
    // only the wrapped time is held.
    EXPECT_EQ(held.GetWrappedTime(), 1.0f);
}

// One step of a playing state at full weight, after each setup: the fade rates and thresholds, and where the
// once and default clips stop.
TEST_F(AnimationTest, FadeRatesAndStopsFollowTheirThresholds)
{
    using enum AnimationWrapMode;
    // One setup and one step. `weight`, `fading` and `enabled` are what the state should report
    // after that step.
    struct Case
    {
        const char* what;
        AnimationWrapMode mode;
        std::function<void(AnimationState&)> setup;
        double step;
        float weight;
        bool fading;
        bool enabled;
    };
    // A fade from 0 to full weight over the given length. The weight is set first, without a fade,
    // so that the fade has its whole way to go.
    const auto fadeIn = [](float length) {
        return [length](AnimationState& state) {
            state.SetWeightImmediate(0.0f, false);
            state.FadeTo(1.0f, length, false);
        };
    };
    const Case cases[] = {
        {"a fade of 5 ms is a fade", Loop, fadeIn(0.005f), 0.001, 0.2f, true, true},
        {"a fade of no length is over in the next step", Loop, fadeIn(0.0f), 0.001, 1.0f, false, true},
        {"a new target takes its own pace", Loop,
         [](AnimationState& state) {
             // The first fade would run at 10 a second. The second has another target and brings
             // its own pace, 0.8 in a second, so 0.05 s gives 0.04.
             state.SetWeightImmediate(0.0f, false);
             state.FadeTo(1.0f, 0.1f, false);
             state.FadeTo(0.8f, 1.0f, false);
         },
         0.05, 0.04f, true, true},
        {"a fade to the weight it has ends", Loop,
         [](AnimationState& state) {
             // Target and weight are equal, so there is no way to go and the state must not go on
             // reporting a fade.
             state.SetWeightImmediate(0.5f, false);
             state.FadeTo(0.5f, 1.0f, false);
         },
         0.01, 0.5f, false, true},
        {"a weight set at once", Loop, [](AnimationState& state) { state.SetWeightImmediate(0.3f, false); }, 0.01, 0.3f,
         false, true},
        // Backwards from 0.7 over 0.3 s: 0.1 s into the half second of fade-out ahead of the start, then 0.3 s more.
        {"fading out ahead of the start", Once,
         [](AnimationState& state) {
             // The step ends at 0.4, which is 0.1 s past 0.5, where the fade-out begins when
             // running backwards. With the step that makes 0.4 s at 2 a second, so 0.8 of the
             // weight goes and 0.2 is left.
             state.SetSpeed(-1.0f);
             state.SetTime(0.7);
             state.SetFadeOutLength(0.5f);
         },
         0.3, 0.2f, true, true},
        {"stopping at the end at once with no fade-out", Once, [](AnimationState& state) { state.SetTime(1.0 - 2e-6); },
         4e-6, 0.0f, false, false},
        {"standing still inside the clip", Once,
         [](AnimationState& state) {
             // At speed 0 the state reaches no end, so a once-played clip stays enabled at full
             // weight however long it stands.
             state.SetSpeed(0.0f);
             state.SetTime(0.5);
         },
         0.1, 1.0f, false, true},
        {"the default stops at the end too", Default, [](AnimationState& state) { state.SetTime(0.9); }, 0.2, 0.0f,
         false, false},
    };
    AnimationClip& clip = MakeClip("walk");
    for (const Case& c : cases)
    {
        AnimationState state;
        state.Init("walk", &clip, 0.0, static_cast<int>(c.mode), false);
        state.ForceEnabled(true);
        // Full weight, set without a fade, is the starting point that the setups change.
        state.SetWeightImmediate(1.0f, false);
        c.setup(state);
        state.UpdateTime(c.step, *animation);
        EXPECT_NEAR(state.GetWeight(), c.weight, 1e-5f) << c.what;
        EXPECT_EQ(state.IsFading(), c.fading) << c.what;
        EXPECT_EQ(state.IsEnabled(), c.enabled) << c.what;
    }
}

// Which events fire over the steps of each case: the seek that finds an event at the very time, a backward walk that
// ends on an event, the seam of a backward loop, a state paused in a handler that goes on when it is sped up, and the
// turns of a ping-pong.
TEST_F(AnimationTest, EventWalksSeekOnTheSpotCrossBackwardSeamsAndResumeAfterAPause)
{
    using enum AnimationWrapMode;
    // `start` is the time in the clip, `steps` are lengths of global time and `fired` is the whole
    // list of event names expected after the last step.
    struct Case
    {
        const char* what;
        AnimationWrapMode mode;
        std::vector<AnimationEvent> events;
        float speed;
        double start;
        std::vector<double> steps;
        std::vector<std::string> fired;
    };
    // The first two start on the event itself and fire it in either direction. The third ends on
    // it exactly, 0.75 - 0.25. The fourth goes from 0.1 back over the start to 0.7 and so meets B
    // at 0.8 but not A at 0.2. In the fifth the step to 0.4 is cut short at A, 0.3, and the next
    // one runs from there to 0.7 past B, without a second A.
    const Case cases[] = {
        {"forward from an event", Loop, {Event(0.5f, "E")}, 1.0f, 0.5, {0.1}, {"E"}},
        {"backward from an event", Loop, {Event(0.5f, "E")}, -1.0f, 0.5, {0.1}, {"E"}},
        {"backward onto an event", Loop, {Event(0.5f, "E")}, -1.0f, 0.75, {0.25}, {"E"}},
        {"backward over the seam", Loop, {Event(0.2f, "A"), Event(0.8f, "B")}, -1.0f, 0.1, {0.4}, {"B"}},
        {"paused at an event", Loop, {Event(0.3f, "A"), Event(0.6f, "B")}, 1.0f, 0.0, {0.4, 0.4}, {"A", "B"}},
        // Each turn fires the event at that end once.
        {"turning at events on both ends",
         PingPong,
         {Event(0.0f, "S"), Event(1.0f, "E")},
         1.0f,
         0.0,
         {0.5, 1.0, 1.0},
         {"S", "E", "S"}},
    };
    for (const Case& c : cases)
    {
        AnimationClip& clip = MakeClip("walk", 1.0f, static_cast<int>(c.mode));
        for (const AnimationEvent& event : c.events)
            clip.AddEvent(event);
        AnimationState state;
        state.Init("walk", &clip, 0.0, static_cast<int>(c.mode), false);
        state.SetSpeed(c.speed);
        state.SetTime(c.start);
        std::vector<std::string> fired;
        s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState& sender) {
            fired.push_back(event.functionName);
            // The pause: the first A stops the state on the spot.
            if (event.functionName == "A" && c.steps.size() > 1 && fired.size() == 1)
                sender.SetSpeed(0.0f);
        };
        double now = 0.0;
        for (const double step : c.steps)
        {
            // A handler that set the speed to 0 has left the state standing at the event; this
            // sets it going again for the next step.
            if (state.GetSpeed() == 0.0f)
                state.SetSpeed(1.0f);
            state.UpdateTime(now += step, *animation);
        }
        EXPECT_EQ(fired, c.fired) << c.what;
        // The handler refers to locals of this round.
        s_OnEvent = nullptr;
    }
}

// Sent back before its first event and turned round, a state finds nothing behind it and fires nothing.
TEST_F(AnimationTest, AStateSentBackBeforeItsFirstEventFiresNothingOnItsWayBack)
{
    const int loop = static_cast<int>(AnimationWrapMode::Loop);
    AnimationClip& clip = MakeClip("walk", 1.0f, loop);
    clip.AddEvent(Event(0.2f, "A"));
    clip.AddEvent(Event(0.8f, "B"));
    AnimationState state;
    state.Init("walk", &clip, 0.0, loop, false);
    std::vector<std::string> fired;
    s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState&) { fired.push_back(event.functionName); };

    // Runs over A at 0.2 and leaves the state looking ahead to B.
    state.UpdateTime(0.3, *animation);
    // 0.1 lies before both events. Turned round, the state runs from 0.1 to 0.05 and has nothing
    // to meet; were its place among the events not looked up again, A could fire a second time.
    state.SetTime(0.1);
    state.SetSpeed(-1.0f);
    state.UpdateTime(0.35, *animation);

    EXPECT_THAT(fired, ElementsAre("A"));
}

// On the way back of a ping-pong the clip runs backwards while the time runs on: turned round at an event, the state
// goes back to the time at which it reached the event, and from there the clip runs forwards again.
TEST_F(AnimationTest, APingPongTurnedRoundOnItsWayBackIsAnchoredWhereItReachedTheEvent)
{
    const int pingPong = static_cast<int>(AnimationWrapMode::PingPong);
    AnimationClip& clip = MakeClip("walk", 1.0f, pingPong);
    clip.AddEvent(Event(0.5f, "Turn"));
    AnimationState state;
    state.Init("walk", &clip, 0.0, pingPong, false);
    // 1.2 is 0.2 into the way back, at 0.8 in the clip. The event at 0.5 is reached at time 1.5.
    state.SetTime(1.2);
    int fired = 0;
    s_OnEvent = [&](GameObject&, const AnimationEvent&, AnimationState& sender) {
        if (fired++ == 0)
            sender.SetSpeed(-1.0f);
    };

    // The step would reach 1.6, but the handler turns the state round at 1.5 and it stays there.
    state.UpdateTime(0.4, *animation);
    EXPECT_NEAR(state.GetTime(), 1.5, 1e-6);
    EXPECT_NEAR(state.GetWrappedTime(), 0.5f, 1e-6f);
    state.UpdateTime(0.65, *animation);
    // A quarter of a second backwards is time 1.25, still on the way back, which is 0.75 in the
    // clip. The event it turned at is behind it and does not fire again.
    EXPECT_NEAR(state.GetWrappedTime(), 0.75f, 1e-5f);
    EXPECT_EQ(fired, 1);
}

// Paused by a handler on the way back of a ping-pong, a state sped up again goes on to the event before it in the
// clip, the way the clip runs on that leg.
TEST_F(AnimationTest, APingPongPausedOnItsWayBackGoesOnToTheEventBeforeIt)
{
    const int pingPong = static_cast<int>(AnimationWrapMode::PingPong);
    AnimationClip& clip = MakeClip("walk", 1.0f, pingPong);
    clip.AddEvent(Event(0.3f, "A"));
    clip.AddEvent(Event(0.6f, "B"));
    AnimationState state;
    state.Init("walk", &clip, 0.0, pingPong, false);
    // At 1.2 the clip stands at 0.8 and runs downwards, so B at 0.6 comes before A at 0.3.
    state.SetTime(1.2);
    std::vector<std::string> fired;
    s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState& sender) {
        fired.push_back(event.functionName);
        if (fired.size() == 1)
            sender.SetSpeed(0.0f);
    };

    state.UpdateTime(0.4, *animation);
    // Paused at B, reached at time 1.4, although the step would have gone on to 1.6.
    EXPECT_NEAR(state.GetWrappedTime(), 0.6f, 1e-6f);
    state.SetSpeed(1.0f);
    // 0.4 s more leads from time 1.4 to 1.8, which is 0.6 down to 0.2 in the clip, and that passes
    // A.
    state.UpdateTime(0.8, *animation);

    EXPECT_THAT(fired, ElementsAre("B", "A"));
}

// A clone started at once stands beside the state it was made from, which makes two. Once stopped
// it has no further use, but it is the next update that removes it and not the stop itself, so the
// pointer must not be used after that update.
TEST_F(AnimationTest, AQueuedCloneThatIsStoppedLeavesItsComponent)
{
    animation->AddClip(MakeClip("walk"));
    animation->Play("walk", Animation::kStopSameLayer);
    AnimationState* clone = animation->PlayQueued("walk", Animation::kPlayNow, Animation::kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(animation->GetStateCount(), 2);
    clone->Stop();
    animation->UpdateAnimation(GetAnimationGlobalTime() + 0.1);
    EXPECT_EQ(animation->GetStateCount(), 1);
}

// A second fade to the same target must not slow the first down. At 10 a second, 0.05 s gives a
// weight of 0.5; at the slower pace it would be 0.05.
TEST_F(AnimationTest, AFadeKeepsTheFasterPaceAndAnUnknownWrapModeIsReportedEachStep)
{
    const int loop = static_cast<int>(AnimationWrapMode::Loop);
    animation->AddClip(MakeClip("a", 1.0f, loop));
    animation->AddClip(MakeClip("b", 1.0f, loop));
    animation->Play("a", Animation::kStopSameLayer);
    animation->CrossFade("b", 0.1f, Animation::kStopSameLayer);
    animation->CrossFade("b", 1.0f, Animation::kStopSameLayer);
    animation->UpdateAnimation(0.05);
    EXPECT_NEAR(animation->GetState("b")->GetWeight(), 0.5f, 1e-4f);

    AnimationState& b = *animation->GetState("b");
    // 3 is none of the wrap modes. The time is then left unwrapped and goes on counting.
    b.SetWrapMode(3);
    LogCapture log;
    animation->UpdateAnimation(0.3);
    animation->UpdateAnimation(0.3);
    animation->UpdateAnimation(0.55);
    // Three updates but two reports: the second update repeats the time 0.3, so there is no step
    // to take.
    EXPECT_THAT(log.Errors(), ElementsAre("Unknown wrapMode", "Unknown wrapMode"));
    EXPECT_NEAR(b.GetTime(), 0.55, 1e-5);
    EXPECT_NEAR(b.GetWrappedTime(), 0.55f, 1e-5f);
}

TEST_F(AnimationTest, AnEventHandlerThatMovesOrTurnsTheStatePlacesItThere)
{
    // `wrappedAfter` is the place in the clip after the frame in which the event fired,
    // `wrappedNext` the one after a further quarter of a second.
    struct Case
    {
        const char* what;
        std::function<void(AnimationState&)> handler;
        float wrappedAfter;
        float wrappedNext;
    };
    const Case cases[] = {
        // Set to 0.9 at the event at 0.5: the frame ends there, the next goes on from it.
        {"time set", [](AnimationState& state) { state.SetTime(0.9); }, 0.9f, 0.15f},
        // Turned round at the event: anchored there, and from there it goes back.
        {"turned", [](AnimationState& state) { state.SetSpeed(-1.0f); }, 0.5f, 0.25f},
    };
    for (const Case& c : cases)
    {
        // Each case has an object of its own, so that neither state nor pose is left over from the
        // other.
        GameObject& mover = CreateGameObjectWithTransform("Turner");
        auto* turning = static_cast<Animation*>(AddComponent(mover, ClassID::Animation));
        AnimationClip& clip = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
        clip.AddEvent(Event(0.5f, "Turn"));
        turning->AddClip(clip);
        int fired = 0;
        s_OnEvent = [&](GameObject&, const AnimationEvent&, AnimationState& state) {
            // Only the first event acts, and the count goes on, so a second firing would show
            // below.
            if (fired++ == 0)
                c.handler(state);
        };
        turning->Play("walk", Animation::kStopSameLayer);
        AnimationState& walk = *turning->GetState("walk");
        // The frame runs past the event at 0.5 to 0.75. What the handler did must win over the
        // rest of that step.
        turning->UpdateAnimation(0.75);
        EXPECT_NEAR(walk.GetWrappedTime(), c.wrappedAfter, 1e-5f) << c.what;
        turning->UpdateAnimation(1.0);
        // From 0.9 a quarter of a second leads round to 0.15. From 0.5 at speed -1 it leads to
        // 0.25.
        EXPECT_NEAR(walk.GetWrappedTime(), c.wrappedNext, 1e-5f) << c.what;
        EXPECT_EQ(fired, 1) << c.what;
        s_OnEvent = nullptr;
    }
}

// With full weight on the higher layer nothing is left for the lower one, so x is 3 and the low
// clip's 1 does not show. On one shared layer the two equal weights are averaged: (1 + 3) / 2 = 2.
TEST_F(AnimationTest, HigherLayerTakesTheWholeWeightAndOneLayerShares)
{
    animation->AddClip(MakeClip("low", 1.0f));
    animation->AddClip(MakeClip("high", 3.0f));
    animation->GetState("high")->SetLayer(1);
    animation->Play("low", Animation::kStopSameLayer);
    animation->Play("high", Animation::kStopSameLayer);
    animation->GetState("low")->SetTime(1.0);
    animation->GetState("high")->SetTime(1.0);
    animation->Sample();
    EXPECT_FLOAT_EQ(X(), 3.0f);

    animation->GetState("high")->SetLayer(0);
    // The play of "high" and the change of layer say nothing about equal shares, so both states
    // are blended to weight 1 with no fade length, and the update lets that take hold.
    animation->Blend("low", 1.0f, 0.0f);
    animation->Blend("high", 1.0f, 0.0f);
    animation->UpdateAnimation(0.0);
    // The times are set again after the update, so that both clips are read at their last key.
    animation->GetState("low")->SetTime(1.0);
    animation->GetState("high")->SetTime(1.0);
    animation->Sample();
    EXPECT_FLOAT_EQ(X(), 2.0f);
}

TEST_F(AnimationTest, EachLayerTakesItsWeightOfWhatTheLayersAboveLeaveAndTurnsBlendTheShortWay)
{
    // Layer 2 at half weight keeps half; layer 1 at half weight takes half of the rest; layer 0 the last quarter.
    const struct
    {
        const char* name;
        float distance;
        int layer;
        float weight;
    } states[] = {{"top", 4.0f, 2, 0.5f}, {"middle", 2.0f, 1, 0.5f}, {"bottom", 1.0f, 0, 1.0f}};
    // The states are enabled by hand instead of played, so that the weight given to each is the
    // one that counts.
    for (const auto& state : states)
    {
        animation->AddClip(MakeClip(state.name, state.distance));
        AnimationState& played = *animation->GetState(state.name);
        played.SetLayer(state.layer);
        played.SetEnabled(true);
        played.SetWeight(state.weight);
        played.SetTime(1.0);
    }
    animation->Sample();
    // 2 + 0.5 + 0.25 = 2.75. The shares 0.5, 0.25 and 0.25 add up to 1, so nothing of the pose
    // from before shows.
    EXPECT_FLOAT_EQ(X(), 0.5f * 4.0f + 0.25f * 2.0f + 0.25f * 1.0f);

    // Half of no turn and half of a quarter turn about y given with the opposite sign: an eighth of a turn.
    animation->RemoveClip("top");
    animation->RemoveClip("middle");
    animation->RemoveClip("bottom");
    const auto transformID = static_cast<int>(ClassID::Transform);
    // Sine and cosine of 45 degrees, the half angle of a quarter turn.
    const float half = std::sqrt(0.5f);
    for (const auto& [name, y, w] : {std::tuple{"still", 0.0f, 1.0f}, std::tuple{"turned", -half, -half}})
    {
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        clip->SetName(name);
        const AnimationCurve zero = Line(0.0f, 0.0f, 1.0f, 0.0f);
        const AnimationCurve ys = Line(0.0f, y, 1.0f, y);
        const AnimationCurve ws = Line(0.0f, w, 1.0f, w);
        // All four components are given, since one that is left out would be a curve of zeros.
        clip->SetCurve("", transformID, {}, "m_LocalRotation.x", &zero);
        clip->SetCurve("", transformID, {}, "m_LocalRotation.y", &ys);
        clip->SetCurve("", transformID, {}, "m_LocalRotation.z", &zero);
        clip->SetCurve("", transformID, {}, "m_LocalRotation.w", &ws);
        animation->AddClip(*clip);
        animation->GetState(name)->SetEnabled(true);
        animation->GetState(name)->SetWeight(0.5f);
    }
    animation->Sample();
    const Quaternionf turn = transform->GetLocalRotation();
    // An eighth of a turn is 45 degrees, and a quaternion holds the half angle, pi / 8: y is about
    // 0.383 and w about 0.924. Adding the two rotations without minding their signs would swap
    // these two figures.
    const float eighth = std::sin(std::numbers::pi_v<float> / 8.0f);
    EXPECT_NEAR(std::abs(turn.y), eighth, 1e-5f);
    EXPECT_NEAR(std::abs(turn.w), std::cos(std::numbers::pi_v<float> / 8.0f), 1e-5f);
    // A quaternion and its negative are the same rotation, so the checks above use absolute
    // values; that y and w agree in sign shows the direction of the turn.
    EXPECT_GT(turn.y * turn.w, 0.0f);
}

TEST_F(AnimationTest, MoreActiveStatesThanTheTableHoldsStillBlendOnlyTheActiveOnes)
{
    // Thirty-three states at x = 1 ... 33 overflow the table of active states, and each takes an equal share; a
    // stopped state at x = 100 stays out.
    std::vector<std::string> names;
    // The names differ, because a clip added under a name in use would replace the one that has
    // it.
    for (int i = 0; i < 33; ++i)
        names.push_back("walk" + std::to_string(i));
    for (int i = 0; i < 33; ++i)
        animation->AddClip(MakeClip(names[i].c_str(), static_cast<float>(i + 1)));
    animation->AddClip(MakeClip("far", 100.0f));
    for (const std::string& name : names)
    {
        AnimationState& state = *animation->GetState(name);
        state.SetEnabled(true);
        state.SetWeight(1.0f);
        state.SetTime(1.0);
    }
    // Weight and time are set but the state is not enabled, so everything except that one flag
    // speaks for taking it in.
    animation->GetState("far")->SetWeight(1.0f);
    animation->GetState("far")->SetTime(1.0);
    animation->Sample();
    // 1 + 2 + ... + 33 = 561, and 561 / 33 = 17. With the stopped state as a 34th share it would
    // be about 19.4.
    EXPECT_NEAR(X(), 17.0f, 1e-4f);
}

// Four curves of zeros blend to a quaternion of length 0, which cannot be normalised. The object
// starts with a half turn about y, so the identity must have been written and is not just what was
// there before. The comparison is exact: the identity is put in place of the result, not computed.
TEST_F(AnimationTest, ARotationThatBlendsToNothingIsTheIdentity)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("void");
    const AnimationCurve zero = Line(0.0f, 0.0f, 1.0f, 0.0f);
    for (const char* component : {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"})
        clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, component, &zero);
    transform->SetLocalRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    animation->AddClip(*clip);
    animation->Play("void", Animation::kStopSameLayer);
    animation->Sample();
    const Quaternionf rotation = transform->GetLocalRotation();
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    EXPECT_EQ(rotation.z, 0.0f);
    EXPECT_EQ(rotation.w, 1.0f);
}

// The two weights are exchanged at the same pace: half way through the fade both are 0.5. Once it
// is over the old state is disabled, not left running at weight 0, and the new one has exactly 1.
TEST_F(AnimationTest, CrossFadeMovesTheWeightOverItsLength)
{
    animation->AddClip(MakeClip("a", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->AddClip(MakeClip("b", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->Play("a", Animation::kStopSameLayer);
    animation->CrossFade("b", 0.5f, Animation::kStopSameLayer);
    animation->UpdateAnimation(0.25);
    EXPECT_NEAR(animation->GetState("a")->GetWeight(), 0.5f, 1e-5f);
    EXPECT_NEAR(animation->GetState("b")->GetWeight(), 0.5f, 1e-5f);
    animation->UpdateAnimation(0.6);
    EXPECT_FALSE(animation->GetState("a")->IsEnabled());
    EXPECT_FLOAT_EQ(animation->GetState("b")->GetWeight(), 1.0f);
}

// A clone waits for the end of the one-second "walk" and starts in the update that passes it.
// After that a second clone is queued and its clip removed while it waits, so the queue must not
// keep a pointer to it.
TEST_F(AnimationTest, QueuedCloneStartsWhenTheLayerEndsAndRemovingTheClipPurgesTheQueue)
{
    animation->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Once)));
    animation->AddClip(MakeClip("wave", 5.0f, static_cast<int>(AnimationWrapMode::Once)));
    animation->Play("walk", Animation::kStopSameLayer);
    AnimationState* clone = animation->PlayQueued("wave", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "wave - Queued Clone");
    animation->UpdateAnimation(0.5);
    // Created and listed, but not enabled while "walk" still has half a second to go.
    EXPECT_FALSE(clone->IsEnabled());
    animation->UpdateAnimation(1.0);
    EXPECT_TRUE(animation->IsPlayingByName("wave"));

    animation->PlayQueued("wave", Animation::kCompleteOthers, Animation::kStopSameLayer);
    // Takes the clip by its name, with its own state, the clone that plays and the clone that
    // waits.
    animation->RemoveClip("wave");
    // The same removal, given the clip itself instead of a name.
    animation->RemoveClip(*animation->GetState("walk")->GetClip());
    // Late enough for whatever might still be queued to start.
    animation->UpdateAnimation(3.0);
    EXPECT_EQ(animation->GetStateCount(), 0);
}

// Layer 0 holds "a" and "b", layer 1 holds "c". Playing "b" with the same-layer mode therefore
// ends "a" and leaves "c" running, while playing "a" with the other mode ends both.
TEST_F(AnimationTest, PlayModesStopTheirLayerOrAllAndStoppingANameStopsItsClones)
{
    const int loop = static_cast<int>(AnimationWrapMode::Loop);
    animation->AddClip(MakeClip("a", 1.0f, loop));
    animation->AddClip(MakeClip("b", 1.0f, loop));
    animation->AddClip(MakeClip("c", 1.0f, loop));
    animation->GetState("c")->SetLayer(1);
    animation->Play("a", Animation::kStopSameLayer);
    animation->Play("c", Animation::kStopSameLayer);
    animation->Play("b", Animation::kStopSameLayer);
    EXPECT_FALSE(animation->GetState("a")->IsEnabled());
    EXPECT_TRUE(animation->GetState("c")->IsEnabled());
    animation->Play("a", Animation::kStopAll);
    EXPECT_FALSE(animation->GetState("b")->IsEnabled());
    EXPECT_FALSE(animation->GetState("c")->IsEnabled());

    // Behind a looping state of its layer a queued clone waits for ever; one started at once stops with its name.
    AnimationState* waiting = animation->PlayQueued("b", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(waiting, nullptr);
    // Five seconds are five rounds of "a", which loops and so does not reach an end that would
    // free the layer.
    animation->UpdateAnimation(5.0);
    EXPECT_FALSE(waiting->IsEnabled());
    // Starts a clone while the state "c" itself is stopped, so the playing found by name is the
    // clone's, and stopping the name has to reach the clone.
    animation->PlayQueued("c", Animation::kPlayNow, Animation::kStopSameLayer);
    EXPECT_TRUE(animation->IsPlayingByName("c"));
    animation->StopByName("c");
    EXPECT_FALSE(animation->IsPlayingByName("c"));
    // "a" is still looping, so stopping one name did not stop the rest.
    EXPECT_TRUE(animation->IsPlayingAny());
    animation->StopAll();
    EXPECT_FALSE(animation->IsPlayingAny());
}

TEST_F(AnimationTest, AQueueStartsAFadeAheadOfTheEndAndStoppingEmptiesIt)
{
    // Behind a once-played second, a clone queued with a fade of 0.3 starts at 0.7 and not before.
    const int once = static_cast<int>(AnimationWrapMode::Once);
    animation->AddClip(MakeClip("walk", 1.0f, once));
    animation->AddClip(MakeClip("wave", 5.0f, once));
    animation->Play("walk", Animation::kStopSameLayer);
    AnimationState* clone =
        animation->CrossFadeQueued("wave", 0.3f, Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    // The clip ends at 1 and the fade takes 0.3, so the clone is due at 0.7. 0.6 and 0.75 lie on
    // either side of that.
    animation->UpdateAnimation(0.6);
    EXPECT_FALSE(clone->IsEnabled());
    animation->UpdateAnimation(0.75);
    EXPECT_TRUE(clone->IsEnabled());

    // A stop empties the queue: a waiting clone stays behind, stopped, when its layer is free again.
    animation->Play("walk", Animation::kStopSameLayer);
    AnimationState* waiting = animation->PlayQueued("wave", Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(waiting, nullptr);
    animation->StopAll();
    // "walk" would long be over by now, so a clone still in the queue would have started.
    animation->UpdateAnimation(3.0);
    EXPECT_FALSE(waiting->IsEnabled());
    EXPECT_FALSE(animation->IsPlayingAny());

    // So does a play on the clone's layer: the clone never starts, and goes at the next update.
    const int states = animation->GetStateCount();
    ASSERT_NE(animation->PlayQueued("wave", Animation::kCompleteOthers, Animation::kStopSameLayer), nullptr);
    animation->Play("walk", Animation::kStopSameLayer);
    // "walk" started again at 3.0 and ends at 4.0. 3.5 looks while it runs; 5 and 7 look after the
    // layer has become free, when a clone forgotten in the queue would start.
    for (const double time : {3.5, 5.0, 7.0})
    {
        animation->UpdateAnimation(time);
        EXPECT_FALSE(animation->IsPlayingByName("wave")) << time;
        EXPECT_EQ(animation->GetStateCount(), states) << time;
    }
}

// The first "walk" moves to 1 and the second to 5. Both counts stay at 1, and the pose of 5 shows
// that the state plays the new clip and not the one it replaced.
TEST_F(AnimationTest, AClipAddedUnderANameInUseReplacesThatClipAndItsStateAndStoppingANameDropsItsQueue)
{
    animation->AddClip(MakeClip("walk", 1.0f));
    animation->Play("walk", Animation::kStopSameLayer);
    animation->AddClip(MakeClip("walk", 5.0f));
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_EQ(animation->GetStateCount(), 1);
    // The state that was playing went with its clip, so the new one has to be started.
    animation->Play("walk", Animation::kStopSameLayer);
    animation->GetState("walk")->SetTime(1.0);
    animation->Sample();
    EXPECT_FLOAT_EQ(X(), 5.0f);

    // A clone waiting behind a once-played state is dropped from the queue when its name is stopped.
    const int once = static_cast<int>(AnimationWrapMode::Once);
    animation->AddClip(MakeClip("run", 1.0f, once));
    animation->AddClip(MakeClip("wave", 2.0f, once));
    animation->Play("run", Animation::kStopSameLayer);
    ASSERT_NE(animation->PlayQueued("wave", Animation::kCompleteOthers, Animation::kStopSameLayer), nullptr);
    animation->StopByName("wave");
    // "run" ends at 1, so by time 2 a clone still in the queue would be playing.
    animation->UpdateAnimation(2.0);
    EXPECT_FALSE(animation->IsPlayingByName("wave"));
}

// A clip whose type is not the legacy one is refused with a warning: it enters neither the list of
// clips nor that of states. The wrap mode set on the component reaches the state that exists
// already, so the clip, which has no mode of its own, loops and 1.25 gives 0.25.
TEST_F(AnimationTest, TheComponentsWrapModeReachesItsStatesAndOnlyLegacyClipsGetStates)
{
    animation->AddClip(MakeClip("walk"));
    AnimationClip& modern = MakeClip("modern");
    modern.SetAnimationType(AnimationClip::kLegacyType + 1);
    LogCapture log;
    animation->AddClip(modern);
    EXPECT_THAT(log.Warnings(), ElementsAre(HasSubstr("The AnimationClip 'modern' used by the Animation component")));
    EXPECT_EQ(animation->GetClipCount(), 1);
    EXPECT_EQ(animation->GetStateCount(), 1);

    animation->SetWrapMode(static_cast<int>(AnimationWrapMode::Loop));
    EXPECT_EQ(animation->GetState("walk")->GetWrapMode(), static_cast<int>(AnimationWrapMode::Loop));
    animation->Play("walk", Animation::kStopSameLayer);
    animation->UpdateAnimation(1.25);
    EXPECT_NEAR(X(), 0.25f, 1e-5f);
}

// Loading starts the default clip when two things agree: the component is to play by itself, and
// the load is one after which the object is live. Loading on the loading thread is not, so nothing
// starts there.
TEST_F(AnimationTest, LoadingPlaysTheDefaultClipWhenAskedAndSaysSoWhenItIsNotListed)
{
    AnimationClip& walk = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
    animation->AddClip(walk);
    animation->SetClip(&walk);
    struct Case
    {
        bool playAutomatically;
        LoadMode mode;
        bool plays;
    };
    for (const Case& c : {Case{false, LoadMode::FromFile, false}, Case{true, LoadMode::FromLoadingThread, false},
                          Case{true, LoadMode::FromFile, true}, Case{true, LoadMode::Activated, true}})
    {
        // Each case begins with nothing playing, so what plays after OnLoaded was started by it.
        animation->StopAll();
        animation->SetPlayAutomatically(c.playAutomatically);
        animation->OnLoaded(c.mode);
        EXPECT_EQ(animation->IsPlayingByName("walk"), c.plays) << static_cast<int>(c.mode);
    }

    animation->StopAll();
    // The default clip is now one that was not added to the component. It is not played, and the
    // log says why.
    animation->SetClip(&MakeClip("unlisted"));
    LogCapture log;
    animation->OnLoaded(LoadMode::FromFile);
    EXPECT_FALSE(animation->IsPlayingAny());
    EXPECT_THAT(log.Messages(),
                testing::Contains(HasSubstr("Default clip could not be found in attached animations list.")));
}

// Both states are put at 0.25, on layers of their own so that they can play side by side.
// Rewinding "a" takes that one to 0 without stopping it, and a name that has no state changes
// nothing.
TEST_F(AnimationTest, RewindingANameRestartsOnlyThatStateAndRewindingRestartsAll)
{
    const int loop = static_cast<int>(AnimationWrapMode::Loop);
    animation->AddClip(MakeClip("a", 1.0f, loop));
    animation->AddClip(MakeClip("b", 1.0f, loop));
    animation->GetState("b")->SetLayer(1);
    animation->Play("a", Animation::kStopSameLayer);
    animation->Play("b", Animation::kStopSameLayer);
    animation->GetState("a")->SetTime(0.25);
    animation->GetState("b")->SetTime(0.25);

    animation->RewindByName("a");
    EXPECT_EQ(animation->GetState("a")->GetTime(), 0.0);
    EXPECT_NEAR(animation->GetState("b")->GetTime(), 0.25, 1e-6);
    EXPECT_TRUE(animation->IsPlayingByName("a"));
    animation->RewindByName("none");
    EXPECT_NEAR(animation->GetState("b")->GetTime(), 0.25, 1e-6);

    animation->RewindAll();
    EXPECT_EQ(animation->GetState("b")->GetTime(), 0.0);
}

// States on a synced layer are kept at the same fraction of their clips, so a clip of one second
// and one of two seconds run in step. Both the common fraction and the pace are means over the
// states, counted by their weights.
TEST_F(AnimationTest, ASyncedLayerKeepsItsStatesAtTheSameShareOfTheirClips)
{
    animation->AddClip(MakeClip("short", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("long");
    clip->SetWrapMode(static_cast<int>(AnimationWrapMode::Loop));
    // Two seconds long, so its pace is half a clip a second against the other's whole one.
    const AnimationCurve x = Line(0.0f, 0.0f, 2.0f, 1.0f);
    clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &x);
    animation->AddClip(*clip);
    animation->SyncLayer(0);
    animation->Blend("short", 1.0f, 0.0f);
    animation->Blend("long", 1.0f, 0.0f);
    animation->GetState("short")->SetWeight(1.0f);
    animation->GetState("long")->SetWeight(1.0f);
    // Half of the short clip and none of the long one: the mean fraction is 0.25.
    animation->GetState("short")->SetTime(0.5);
    animation->UpdateAnimation(0.2);
    // Equal weights: both at a quarter of their clips, then moving at the mean pace of three quarters a second.
    const double shortTime = animation->GetState("short")->GetTime();
    // The pace is (1 + 0.5) / 2 = 0.75 of a clip a second. 0.2 s adds 0.15 and gives 0.4, and the
    // long clip stands at twice that time, 0.8.
    EXPECT_NEAR(shortTime, 0.25 + 0.2 * 0.75, 1e-5);
    EXPECT_NEAR(animation->GetState("long")->GetTime(), 2.0 * shortTime, 1e-5);

    // The heavier state counts more: at 3 to 1, half of one and none of the other meet at three eighths.
    animation->GetState("short")->SetWeight(3.0f);
    animation->GetState("short")->SetTime(0.5);
    animation->GetState("long")->SetTime(0.0);
    // The global time has not moved since the last update, so this one only brings the two states
    // together: (3 x 0.5 + 1 x 0) / 4 = 0.375.
    animation->UpdateAnimation(0.2);
    EXPECT_NEAR(animation->GetState("short")->GetTime(), 0.375, 1e-5);
    EXPECT_NEAR(animation->GetState("long")->GetTime(), 0.75, 1e-5);
    // and its pace too: (3 x 1 + 1 x 1/2) / 4 of the clip a second.
    animation->UpdateAnimation(0.4);
    // 0.375 + 0.2 x 0.875 = 0.55.
    EXPECT_NEAR(animation->GetState("short")->GetTime(), 0.375 + 0.2 * 0.875, 1e-5);
}

TEST_F(AnimationTest, EventsFireAgainOnEachLoopAndOnTheWayBackOfAPingPong)
{
    struct Case
    {
        AnimationWrapMode mode;
        std::vector<std::string> fired;
    };
    // The time runs from 0 to 1.4 in both cases. The loop meets A at 0.25, B at 0.75 and A again
    // at 1.25. The ping-pong meets B once more at 1.25, on its way back, and would reach A only at
    // 1.75.
    const Case cases[] = {{AnimationWrapMode::Loop, {"A", "B", "A"}}, {AnimationWrapMode::PingPong, {"A", "B", "B"}}};
    for (const Case& c : cases)
    {
        AnimationClip& clip = MakeClip("walk", 1.0f, static_cast<int>(c.mode));
        clip.AddEvent(Event(0.25f, "A"));
        clip.AddEvent(Event(0.75f, "B"));
        GameObject& mover = CreateGameObjectWithTransform("Looper");
        auto* looping = static_cast<Animation*>(AddComponent(mover, ClassID::Animation));
        looping->AddClip(clip);
        std::vector<std::string> fired;
        s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState&) {
            fired.push_back(event.functionName);
        };
        // The first step ends at 0.5 and passes A alone, so the second has to go on in the list of
        // events and not begin again.
        looping->Play("walk", Animation::kStopSameLayer);
        looping->UpdateAnimation(0.5);
        // Past the end: a loop starts again and reaches A; a ping-pong turns back and passes B once more.
        looping->UpdateAnimation(1.4);
        EXPECT_EQ(fired, c.fired) << static_cast<int>(c.mode);
    }
}

// An event handler may do nearly anything to what is being animated. The first one changes the
// list of events in the middle of a walk over it and then removes the clip, and the state with it,
// while the state is being updated.
TEST_F(AnimationTest, EventHandlerThatRemovesTheClipOrDestroysTheObjectIsHarmless)
{
    AnimationClip& clip = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
    clip.AddEvent(Event(0.5f, "Step"));
    clip.AddEvent(Event(0.6f, "Never"));
    animation->AddClip(clip);
    std::vector<std::string> fired;
    s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState&) {
        // The name is read before AddEvent, which may move the list that the event lives in.
        fired.push_back(event.functionName);
        clip.AddEvent(Event(0.1f, "Added"));
        animation->RemoveClip(clip);
    };
    animation->Play("walk", Animation::kStopSameLayer);
    animation->UpdateAnimation(0.7);
    // "Never" lies in the same step but after the removal, and must not fire.
    EXPECT_THAT(fired, ElementsAre("Step"));
    EXPECT_EQ(animation->GetStateCount(), 0);

    // The clip itself was not destroyed, only taken off the component, so it can be added again.
    animation->AddClip(clip);
    animation->Play("walk", Animation::kStopSameLayer);
    // The object is only marked to be destroyed later, so the update can go on to its end and
    // still write a finite pose.
    s_OnEvent = [&](GameObject& owner, const AnimationEvent&, AnimationState&) { DestroyObjectDelayed(&owner); };
    animation->UpdateAnimation(1.7);
    EXPECT_TRUE(std::isfinite(X()));
}

TEST_F(AnimationTest, AFrameRangeWithALoopFrameEndsAFrameLaterAndTurnsBackTheShortWay)
{
    // A quarter turn short of a whole one about y, at 30 samples a second: the loop key repeats the identity, which
    // lies on the far side of the sphere from the last key.
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("turn");
    clip->SetSampleRate(30.0f);
    // y 0.707 and w -0.707 at the last key: the half angle is 135 degrees, so the turn is one of
    // 270 degrees.
    const float half = std::sqrt(0.5f);
    const AnimationCurve zero = Line(0.0f, 0.0f, 1.0f, 0.0f);
    const AnimationCurve y = Line(0.0f, 0.0f, 1.0f, half);
    const AnimationCurve w = Line(0.0f, 1.0f, 1.0f, -half);
    const auto transformID = static_cast<int>(ClassID::Transform);
    clip->SetCurve("", transformID, {}, "m_LocalRotation.x", &zero);
    clip->SetCurve("", transformID, {}, "m_LocalRotation.y", &y);
    clip->SetCurve("", transformID, {}, "m_LocalRotation.z", &zero);
    clip->SetCurve("", transformID, {}, "m_LocalRotation.w", &w);
    // The same values as a position whose curve repeats beyond its keys, to show that the copy
    // does not take over how its source goes on.
    AnimationCurve repeating = y;
    repeating.SetPreInfinity(ScriptWrapMode::Repeat);
    repeating.SetPostInfinity(ScriptWrapMode::Repeat);
    clip->SetCurve("", transformID, {}, "m_LocalPosition.x", &repeating);

    // Frames 0 to 30 at 30 samples a second are the whole second. The last argument asks for the
    // loop frame, which adds one key a thirtieth of a second later.
    animation->AddClip(*clip, "loop", 0, 30, true);
    AnimationState* state = animation->GetState("loop");
    ASSERT_NE(state, nullptr);
    const AnimationClip& made = *state->GetClip();
    ASSERT_EQ(made.GetRotationCurves().size(), 1u);
    const auto keys = made.GetRotationCurves()[0].curve.GetKeys();
    // The keys lie at 0, at 1 and at 1 + 1/30.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_FLOAT_EQ(keys[2].time, 1.0f + 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(made.GetPositionCurves()[0].curve.GetKeys().back().time, 1.0f + 1.0f / 30.0f);
    // The first key is the identity, w = 1. Its product with the last key, w = -0.707, is
    // negative, so the copy of it is negated to w = -1, which is the same rotation reached by the
    // shorter way.
    EXPECT_FLOAT_EQ(keys[2].value.w, -1.0f) << "the loop key is the identity on the near side";
    // The range holds its end values on both sides, though the source's position repeats.
    EXPECT_EQ(made.GetPositionCurves()[0].curve.GetPreInfinity(), ScriptWrapMode::Clamp);
    EXPECT_EQ(made.GetPositionCurves()[0].curve.GetPostInfinity(), ScriptWrapMode::Clamp);

    // Half way through the loop frame the object has turned on by an eighth, not swung back through a half turn.
    animation->Play("loop", Animation::kStopSameLayer);
    // Half of the loop frame of 1/30 s past the end of the range.
    state->SetTime(1.0 + 1.0 / 60.0);
    animation->Sample();
    const Quaternionf turned = transform->GetLocalRotation();
    EXPECT_GT(std::abs(turned.w), 0.85f) << "an eighth of a turn short of whole has |w| near 0.92";
    // The turned loop key's slopes are smoothed again, towards the first key; its stale ones would give y 0.383.
    EXPECT_NEAR(turned.y, 0.4751f, 1e-3f);
}

// The two keys lie a ten-thousandth of a second apart and the state is given a time that is not a
// number. Both the loop and the ping-pong have to come back to a usable time, and with both keys
// at 4 there is just one right pose.
TEST_F(AnimationTest, ZeroLengthRangeAndDamagedTimesGiveAFinitePose)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("still");
    AnimationCurve x;
    x.AddKey({0.0f, 4.0f, 0.0f, 0.0f});
    x.AddKey({0.0001f, 4.0f, 0.0f, 0.0f});
    clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &x);
    clip->AddEvent(Event(0.0f, "Tick"));
    animation->AddClip(*clip);
    AnimationState* state = animation->GetState("still");
    for (const int mode : {2, 4})
    {
        state->SetWrapMode(mode);
        // Syncing works with fractions of the clip's length, which is where a tiny length does the
        // most harm.
        animation->SyncLayer(0);
        animation->Play("still", Animation::kStopSameLayer);
        state->SetTime(std::nan(""));
        // Gives the global times 10 and 20, steps that are tens of thousands of times as long as
        // the clip.
        animation->UpdateAnimation(5.0 * mode);
        EXPECT_TRUE(std::isfinite(state->GetWrappedTime()));
        EXPECT_FLOAT_EQ(X(), 4.0f);
    }
}
TEST_F(AnimationTest, ClipsOfNoLengthStayAtTheirKeyInEveryWrapModeAndWithWildTimes)
{
    // Both keys, and the event, at one time: the range has no length, and a curve of one distinct time moves nothing.
    transform->SetLocalPosition({4.0f, 0.0f, 0.0f});
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("pose");
    AnimationCurve x;
    x.AddKey({0.5f, 4.0f, 0.0f, 0.0f});
    x.AddKey({0.5f, 6.0f, 0.0f, 0.0f});
    clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &x);
    clip->AddEvent(Event(0.5f, "Tick"));
    animation->AddClip(*clip);
    animation->SyncLayer(0);
    AnimationState* state = animation->GetState("pose");
    // The premise of the first half: start and end of the range are the same number, so wrapping
    // by the length would divide by zero.
    ASSERT_EQ(state->GetRangeEnd() - state->GetRangeStart(), 0.0f);
    int ticks = 0;
    s_OnEvent = [&](GameObject&, const AnimationEvent&, AnimationState&) { ++ticks; };
    double now = 0.0;
    for (const int mode : {0, 1, 2, 4, 8})
    {
        // Times at the key, on both sides of it, very large, not a number and infinite. Each goes
        // through each wrap mode with an update and a sample.
        for (const double time : {0.0, 0.5, 7.0, -3.0, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL})
        {
            state->SetWrapMode(mode);
            animation->Play("pose", Animation::kStopSameLayer);
            // A clone waiting behind a state of no length exercises the queue's own sum of time
            // left until the end.
            animation->PlayQueued("pose", Animation::kCompleteOthers, Animation::kStopSameLayer);
            state->SetTime(time);
            // The mode 4 runs backwards, so that the events are also walked in that direction.
            state->SetSpeed(mode == 4 ? -1.0f : 1.0f);
            now += 0.25;
            animation->UpdateAnimation(now);
            animation->Sample();
            // The wrapped time is only asked to be a number; it is the pose that has to be finite.
            EXPECT_FALSE(std::isnan(state->GetWrappedTime())) << mode << " " << time;
            EXPECT_TRUE(std::isfinite(X())) << mode << " " << time;
            // The object was put at 4 before the clip was added, and neither of the keys' values,
            // 4 and 6, is blended in: the curve leaves it alone.
            EXPECT_EQ(X(), 4.0f);
        }
    }
    // Wrapping round a range of no length could meet the event without end within one step. There
    // are 40 updates here, so the limit leaves room for several firings in each.
    EXPECT_LT(ticks, 1000) << "a range of no length fires its event a bounded number of times";

    // A clip with a range keeps its pose within its keys, whatever time a script gives it.
    animation->RemoveClip(*clip);
    animation->AddClip(MakeClip("walk"));
    AnimationState* walk = animation->GetState("walk");
    for (const int mode : {0, 1, 2, 4, 8})
    {
        for (const double time : {7.0, -3.0, 1e300, -1e300, std::nan(""), HUGE_VAL, -HUGE_VAL})
        {
            walk->SetWrapMode(mode);
            animation->Play("walk", Animation::kStopSameLayer);
            walk->SetTime(time);
            animation->Sample();
            // Any value between the two keys will do here. A curve followed beyond its last key,
            // or a blend with a broken time, would leave the span from 0 to 1.
            EXPECT_GE(X(), 0.0f) << mode << " " << time;
            EXPECT_LE(X(), 1.0f) << mode << " " << time;
            now += 0.25;
            animation->UpdateAnimation(now);
            EXPECT_TRUE(std::isfinite(X())) << mode << " " << time;
        }
    }
}

TEST_F(AnimationTest, MaterialCurvesSetTheNamedValueOfTheNamedMaterial)
{
    auto* renderer = static_cast<StandInRenderer*>(AddComponent(*gameObject, StandInRenderer::kClassID));
    Material* shared[2] = {CreateObject<Material>(), CreateObject<Material>()};
    renderer->SetMaterialCount(2);
    for (int i = 0; i < 2; ++i)
        renderer->SetMaterialAt(shared[i]->GetInstanceID(), i);
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("glow");
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 1.0f);
    const auto materialClass = static_cast<int>(ClassID::Material);
    // An attribute may begin with the index of a material in brackets, names a property and may
    // end with a component, r to a or x to w, or with a texture's scale or offset. Index -1 and
    // index 5 name no material, "red" and "q" no component, and curves for them must change
    // nothing.
    for (const char* attribute : {"_Glow", "_Color.a", "[1]._Color.g", "[-1]._Color.r", "[5]._Glow", "_Color.red",
                                  "_MainTex.scale.y", "_MainTex.offset.x", "_Tint.x", "_Tint.z", "_Rim.r", "_Edge.q"})
        clip->SetCurve("", materialClass, {}, attribute, &rise);
    AnimationCurve single;
    single.AddKey({0.0f, 0.5f, 0.0f, 0.0f});
    clip->SetCurve("", materialClass, {}, "_Shine", &single);
    animation->AddClip(*clip);
    animation->Play("glow", Animation::kStopSameLayer);
    animation->GetState("glow")->SetTime(0.5);
    animation->Sample();
    Material* own[2] = {};
    for (int i = 0; i < 2; ++i)
        own[i] = static_cast<Material*>(FindObjectInMemory(renderer->GetMaterialID(i)));
    // The renderer's slots now hold other materials than were put in: animating writes to copies,
    // so others that use the shared ones are not affected.
    ASSERT_NE(own[0], shared[0]) << "the renderer animates a copy of its own";

    const std::int32_t glow = Fenwright::FastPropertyName::Init("_Glow");
    const std::int32_t color = Fenwright::FastPropertyName::Init("_Color");
    EXPECT_FLOAT_EQ(own[0]->GetFloat(glow), 0.5f);
    EXPECT_FLOAT_EQ(own[0]->GetColor(color).a, 0.5f);
    // Stays 0, although "[-1]._Color.r" and "_Color.red" both come close to naming it.
    EXPECT_FLOAT_EQ(own[0]->GetColor(color).r, 0.0f);
    const auto tint = own[0]->GetColor(Fenwright::FastPropertyName::Init("_Tint"));
    EXPECT_FLOAT_EQ(tint.r, 0.5f) << "x names the first component";
    EXPECT_FLOAT_EQ(tint.b, 0.5f) << "z names the third";
    const auto rim = own[0]->GetColor(Fenwright::FastPropertyName::Init("_Rim"));
    EXPECT_EQ(std::tuple(rim.r, rim.g, rim.b, rim.a), std::tuple(0.5f, 0.0f, 0.0f, 0.0f)) << "a lone r";
    EXPECT_FLOAT_EQ(own[0]->GetColor(Fenwright::FastPropertyName::Init("_Edge")).r, 0.0f) << "q names nothing";
    EXPECT_FLOAT_EQ(own[0]->GetFloat(Fenwright::FastPropertyName::Init("_Shine")), 0.0f) << "a curve of one key";
    EXPECT_FLOAT_EQ(own[1]->GetColor(color).g, 0.5f);
    // "[5]._Glow" was not moved to the last material, and "_Glow" without an index went to the
    // first alone.
    EXPECT_FLOAT_EQ(own[1]->GetFloat(glow), 0.0f);
    EXPECT_FLOAT_EQ(shared[0]->GetFloat(glow), 0.0f);
    const Fenwright::TexEnv* placed =
        own[0]->GetProperties()->FindTexEnv(Fenwright::FastPropertyName::Init("_MainTex"));
    ASSERT_NE(placed, nullptr);
    // Scale y and offset x were driven to 0.5. The other two keep their defaults, scale 1 and
    // offset 0.
    EXPECT_THAT(placed->placement, ElementsAre(1.0f, 0.5f, 0.5f, 0.0f)) << "scale x, y, offset x, y";
}

TEST_F(AnimationTest, ABehavioursEnabledToggleIsDrivenAsABoolThatIsOnBeyondATinyValue)
{
    auto& camera = *static_cast<Camera*>(AddComponent(*gameObject, ClassID::Camera));
    // The same values through both ways of applying a clip, sampled directly and played by the
    // component, which must agree on the threshold.
    for (const bool sampled : {false, true})
    {
        // The switch lies at 0.001 on either side of zero: 0.00095 is off, 0.00105 and -0.00105
        // are on. A negative value counts by its size.
        for (const auto& [value, enabled] :
             {std::pair{0.0005f, false}, std::pair{0.00095f, false}, std::pair{0.00105f, true},
              std::pair{-0.00105f, true}, std::pair{-0.00095f, false}, std::pair{0.005f, true},
              std::pair{-0.002f, true}})
        {
            SCOPED_TRACE(testing::Message() << (sampled ? "sampled " : "played ") << value);
            // Set to the opposite beforehand, so the curve has to change it for the check to hold.
            camera.SetEnabled(!enabled);
            auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
            clip->SetName("switch");
            const AnimationCurve level = Line(0.0f, value, 1.0f, value);
            clip->SetCurve("", static_cast<int>(ClassID::Camera), {}, "m_Enabled", &level);
            if (sampled)
            {
                SampleAnimation(*gameObject, *clip, 0.5f, 1);
            }
            else
            {
                animation->AddClip(*clip);
                animation->Play("switch", Animation::kStopSameLayer);
                animation->Sample();
                // Removed so that the next round's clip of the same name starts with a state of
                // its own.
                animation->RemoveClip("switch");
            }
            EXPECT_EQ(camera.IsEnabled(), enabled);
            // Told of the change, the camera joins or leaves the cameras that draw.
            EXPECT_EQ(std::ranges::count(GetRenderManager().GetOnscreenCameras(), PPtr<Camera>(&camera)),
                      enabled ? 1 : 0);
        }
    }
}

// A component's float binds through its stored fields, by its own class or a base class; a field of another type
// does not bind. The component scales its transform as it moves it.
TEST_F(AnimationTest, FieldsBindByTheirTypeThroughTheComponentsClassOrABaseAndScalesAreWritten)
{
    // On an object of its own, where the component's own toggle does not come first.
    GameObject& lens = CreateGameObjectWithTransform("Lens");
    lens.QueryComponent<Transform>()->SetParent(transform);
    auto& camera = *static_cast<Camera*>(AddComponent(lens, ClassID::Camera));
    camera.SetEnabled(false);
    camera.SetDepthTextureMode(0);
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("lens");
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 100.0f);
    const auto cameraID = static_cast<int>(ClassID::Camera);
    // The attribute is the field's stored name, spaces included. At a quarter of the way to 100 it
    // gives 25.
    clip->SetCurve("Lens", cameraID, {}, "field of view", &rise);
    clip->SetCurve("Lens", cameraID, {}, "m_DepthTextureMode", &rise);
    // The class named here is the base class that declares the toggle. The camera on the object is
    // found through it.
    clip->SetCurve("Lens", static_cast<int>(ClassID::Behaviour), {}, "m_Enabled", &rise);
    const AnimationCurve grow = Line(0.0f, 1.0f, 1.0f, 3.0f);
    // From 1 to 3, so a quarter of the way is 1.5. All three axes are given, since a missing one
    // would be scaled to 0.
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y", "m_LocalScale.z"})
        clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, axis, &grow);
    animation->AddClip(*clip);
    animation->Play("lens", Animation::kStopSameLayer);
    animation->GetState("lens")->SetTime(0.25);
    animation->Sample();

    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 25.0f);
    EXPECT_EQ(camera.GetDepthTextureMode(), 0u) << "an integer field is not driven";
    EXPECT_TRUE(camera.IsEnabled()) << "the camera's toggle, named by its base class";
    EXPECT_FLOAT_EQ(transform->GetLocalScale().y, 1.5f);
    EXPECT_FLOAT_EQ(transform->GetLocalPosition().y, 0.0f);
}

// The states that take part are looked up again when one takes another's place in the table of active states, and
// the bindings again when a bound object is gone: a new object at its path is driven in its place.
TEST_F(AnimationTest, AStateInAnothersPlaceAndANewObjectAtABoundPathAreDriven)
{
    const auto transformID = static_cast<int>(ClassID::Transform);
    for (const auto& [name, attribute] :
         {std::pair{"across", "m_LocalPosition.x"}, std::pair{"up", "m_LocalPosition.y"}})
    {
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        clip->SetName(name);
        const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 2.0f);
        clip->SetCurve("", transformID, {}, attribute, &rise);
        // The same curve on the object itself and on a child called "Arm", so that one binding
        // survives the destruction below and one does not.
        clip->SetCurve("Arm", transformID, {}, attribute, &rise);
        animation->AddClip(*clip);
    }
    GameObject* arm = &CreateGameObjectWithTransform("Arm");
    arm->QueryComponent<Transform>()->SetParent(transform);
    animation->Play("across", Animation::kStopSameLayer);
    animation->GetState("across")->SetTime(0.5);
    animation->Sample();
    EXPECT_FLOAT_EQ(X(), 1.0f);
    // One state leaves and one comes in before the next sample. The number of active states is the
    // same as before, so a test of the number alone would miss the change and go on with the
    // curves of "across".
    animation->GetState("across")->SetEnabled(false);
    AnimationState& up = *animation->GetState("up");
    up.SetEnabled(true);
    up.SetWeight(1.0f);
    up.SetTime(0.5);
    animation->Sample();
    EXPECT_FLOAT_EQ(transform->GetLocalPosition().y, 1.0f);

    // The binding of "Arm" now points at an object that is gone. The new one has the same name and
    // parent and thus the same path.
    DestroyObjectImmediate(arm);
    arm = &CreateGameObjectWithTransform("Arm");
    arm->QueryComponent<Transform>()->SetParent(transform);
    animation->Sample();
    // Driven to half of 2 by the state that was already playing, without a new Play.
    EXPECT_FLOAT_EQ(arm->QueryComponent<Transform>()->GetLocalPosition().y, 1.0f);
}

// Each animated transform is told which of its values the curves drive, and of physics when the component animates it.
TEST_F(AnimationTest, AnimatedTransformsAreToldWhatTheCurvesChange)
{
    const auto transformID = static_cast<int>(ClassID::Transform);
    const AnimationCurve level = Line(0.0f, 0.5f, 1.0f, 0.5f);
    // Position, rotation and scale are told as 1, 2 and 8. Animating physics adds 16, so the
    // position becomes 17.
    for (const auto& [attribute, physics, expected] :
         {std::tuple{"m_LocalPosition.x", false, 1}, std::tuple{"m_LocalRotation.y", false, 2},
          std::tuple{"m_LocalScale.z", false, 8}, std::tuple{"m_LocalPosition.x", true, 17}})
    {
        SCOPED_TRACE(attribute);
        GameObject& body = CreateGameObjectWithTransform("Body");
        auto& listener = *static_cast<ChangeListener*>(AddComponent(body, ChangeListener::kClassID));
        auto& played = *static_cast<Animation*>(AddComponent(body, ClassID::Animation));
        played.SetAnimatePhysics(physics);
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        clip->SetName("pose");
        clip->SetCurve("", transformID, {}, attribute, &level);
        played.AddClip(*clip);
        played.Play("pose", Animation::kStopSameLayer);
        // Setting the object up may have told of changes too, so the mask is emptied right before
        // the sample it is meant for.
        listener.changes = 0;
        played.Sample();
        EXPECT_EQ(listener.changes, expected);
    }
}

// The hash of a curve's path, class and attribute; the transform's own attributes have known constant parts.
TEST_F(AnimationTest, CurvesHashTheirPathClassAndAttribute)
{
    // 4 is the transform's class number. With an empty path the hash is the part that class and
    // attribute give.
    EXPECT_EQ(AnimationBinder::HashCurve("", 4, "m_LocalRotation"), 99729034u);
    EXPECT_EQ(AnimationBinder::HashCurve("", 4, "m_LocalPosition"), 98156138u);
    EXPECT_EQ(AnimationBinder::HashCurve("", 4, "m_LocalScale"), 19768241u);
    // Each further character of the path moves the earlier ones up by 4 bits: 16640 + 1824 + 109 =
    // 18573, which is then combined with the constant part by exclusive or.
    EXPECT_EQ(AnimationBinder::HashCurve("Arm", 4, "m_LocalScale"), 19768241u ^ ((('A' << 8) + ('r' << 4) + 'm')));
    EXPECT_EQ(AnimationBinder::HashCurve("", 1, ""), 2u) << "below 2 is 2";
}

TEST_F(AnimationTest, BlendShapeCurvesSetTheWeightOfAShapeTheMeshHasAndLogTheOthers)
{
    auto* mesh = CreateObject<Mesh>();
    MeshBlendShape shape;
    // Three shapes, so indices 0 to 2 exist. They need no shape data for their weights to be
    // driven.
    mesh->SetBlendShapes({shape, shape, shape}, {});
    auto* skin = static_cast<SkinnedMeshRenderer*>(AddComponent(*gameObject, ClassID::SkinnedMeshRenderer));
    skin->SetSharedMesh(mesh);
    ASSERT_EQ(skin->GetBlendShapeWeights().size(), 3u);

    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("face");
    const AnimationCurve up = Line(0.0f, 0.0f, 1.0f, 100.0f);
    // One good index, then one just beyond the mesh's shapes, a negative one, one just beyond what
    // is supported and one that is no number. The last binds nothing and is not reported either.
    for (const char* attribute : {"blendShapeWeights[1]", "blendShapeWeights[3]", "blendShapeWeights[-1]",
                                  "blendShapeWeights[268435456]", "blendShapeWeights[x]"})
        clip->SetCurve("", static_cast<int>(ClassID::SkinnedMeshRenderer), {}, attribute, &up);
    animation->AddClip(*clip);
    LogCapture log;
    animation->Play("face", Animation::kStopSameLayer);
    animation->GetState("face")->SetTime(0.25);
    animation->Sample();

    // Only shape 1 moved, a quarter of the way to 100.
    EXPECT_THAT(skin->GetBlendShapeWeights(), ElementsAre(0.0f, 25.0f, 0.0f));
    EXPECT_THAT(log.Errors(),
                testing::UnorderedElementsAre(
                    HasSubstr("BlendShape curve index (3) on AnimationClip is higher than total BlendShape count (3)"),
                    HasSubstr("index (-1) on AnimationClip is higher than total supported BlendShape count "
                              "(268435456)"),
                    HasSubstr("index (268435456) on AnimationClip is higher than total supported")));
    int bound = 0;
    for (const BoundCurve& curve : animation->GetBoundCurves())
        bound += curve.type == BoundType::BlendShape ? 1 : 0;
    // The refused curves leave no binding of this type behind that could write past the weights.
    EXPECT_EQ(bound, 1);
}

// SampleAnimation applies a clip straight to an object without an animation component. One clip
// with curves of several kinds is used on two objects, and each takes the curves that it has a
// component for: the first its material, the second its blend shapes.
TEST_F(AnimationTest, SamplingWritesScalesMaterialsAndBlendShapesAndSkipsCurvesOfOneKey)
{
    GameObject& body = CreateGameObjectWithTransform("Body");
    auto* renderer = static_cast<StandInRenderer*>(AddComponent(body, StandInRenderer::kClassID));
    renderer->SetMaterialCount(1);
    renderer->SetMaterialAt(CreateObject<Material>()->GetInstanceID(), 0);
    GameObject& face = CreateGameObjectWithTransform("Face");
    auto* mesh = CreateObject<Mesh>();
    MeshBlendShape shape;
    mesh->SetBlendShapes({shape, shape}, {});
    auto* skin = static_cast<SkinnedMeshRenderer*>(AddComponent(face, ClassID::SkinnedMeshRenderer));
    skin->SetSharedMesh(mesh);

    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const auto transformID = static_cast<int>(ClassID::Transform);
    const auto materialID = static_cast<int>(ClassID::Material);
    const AnimationCurve grow = Line(0.0f, 1.0f, 1.0f, 3.0f);
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 100.0f);
    AnimationCurve single;
    single.AddKey({0.0f, 0.5f, 0.0f, 0.0f});
    clip->SetCurve("", transformID, {}, "m_LocalScale.x", &grow);
    clip->SetCurve("", transformID, {}, "m_LocalScale.y", &grow);
    clip->SetCurve("", transformID, {}, "m_LocalScale.z", &grow);
    // A single key of 0.5 in all four components would make w 0.5. The check for w = 1 below shows
    // that the rotation was left alone.
    for (const char* component : {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"})
        clip->SetCurve("", transformID, {}, component, &single);
    clip->SetCurve("", materialID, {}, "_Glow", &rise);
    clip->SetCurve("", materialID, {}, "_Shine", &single);
    clip->SetCurve("", static_cast<int>(ClassID::SkinnedMeshRenderer), {}, "blendShapeWeights[1]", &rise);

    // Half way gives scale 2 and glow 50 on the first object. A quarter of the way gives scale 1.5
    // and weight 25 on the second.
    SampleAnimation(body, *clip, 0.5f, 1);
    SampleAnimation(face, *clip, 0.25f, 1);
    Transform& bodyTransform = *body.QueryComponent<Transform>();
    EXPECT_FLOAT_EQ(bodyTransform.GetLocalScale().y, 2.0f);
    EXPECT_FLOAT_EQ(bodyTransform.GetLocalRotation().w, 1.0f) << "a rotation of one key is never sampled";
    auto* own = static_cast<Material*>(FindObjectInMemory(renderer->GetMaterialID(0)));
    EXPECT_FLOAT_EQ(own->GetFloat(Fenwright::FastPropertyName::Init("_Glow")), 50.0f);
    EXPECT_FLOAT_EQ(own->GetFloat(Fenwright::FastPropertyName::Init("_Shine")), 0.0f) << "nor a float of one key";
    EXPECT_THAT(skin->GetBlendShapeWeights(), ElementsAre(0.0f, 25.0f));
    EXPECT_FLOAT_EQ(face.QueryComponent<Transform>()->GetLocalScale().x, 1.5f);
}

TEST_F(AnimationTest, SampledRotationsAreNormalisedTinyOnesRestAndPositionsOrScalesOfOneKeyAreSkipped)
{
    const auto transformID = static_cast<int>(ClassID::Transform);
    struct Case
    {
        std::array<float, 4> curve;
        Quaternionf written;
    };
    // Lengths 5, then 0.00002 and 0.000008 on either side of the shortest that is normalised, 0.00001.
    const Case cases[] = {
        {{1.0f, 2.0f, 2.0f, 4.0f}, Quaternionf(0.2f, 0.4f, 0.4f, 0.8f)},
        {{0.0f, 0.000012f, 0.0f, 0.000016f}, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f)},
        {{0.0f, 0.0000048f, 0.0f, 0.0000064f}, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        GameObject& body = CreateGameObjectWithTransform("Body");
        Transform& transform = *body.QueryComponent<Transform>();
        // A turn to begin with, so the identity expected in the last case must have been written.
        transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f::kXAxis, 1.0f));
        auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        const char* components[] = {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w"};
        for (int i = 0; i < 4; ++i)
        {
            // The same value at both keys: two keys, so that it is sampled, but nothing that
            // changes with time.
            const AnimationCurve level = Line(0.0f, c.curve[i], 1.0f, c.curve[i]);
            clip->SetCurve("", transformID, {}, components[i], &level);
        }
        AnimationCurve single;
        single.AddKey({0.0f, 5.0f, 0.0f, 0.0f});
        for (const char* component : {"m_LocalPosition.x", "m_LocalScale.x"})
            clip->SetCurve("", transformID, {}, component, &single);
        SampleAnimation(body, *clip, 0.5f, 1);
        const Quaternionf rotation = transform.GetLocalRotation();
        SCOPED_TRACE(testing::Message() << "w " << c.curve[3]);
        EXPECT_NEAR(rotation.x, c.written.x, 1e-6f);
        EXPECT_NEAR(rotation.y, c.written.y, 1e-6f);
        EXPECT_NEAR(rotation.z, c.written.z, 1e-6f);
        EXPECT_NEAR(rotation.w, c.written.w, 1e-6f);
        // The single key held 5, while position and scale keep the 0 and 1 they were made with.
        EXPECT_EQ(transform.GetLocalPosition().x, 0.0f) << "a position of one key is never sampled";
        EXPECT_EQ(transform.GetLocalScale().x, 1.0f) << "nor a scale of one key";
    }
}

// The curves repeat beyond their keys, but a sampled clip takes their clamped values: after its own wrapping, or
// at the time given when the wrap mode is none of the four.
TEST_F(AnimationTest, SamplingAClipWrapsTheTimeAsItsWrapModeSays)
{
    auto* renderer = static_cast<StandInRenderer*>(AddComponent(*gameObject, StandInRenderer::kClassID));
    renderer->SetMaterialCount(1);
    renderer->SetMaterialAt(CreateObject<Material>()->GetInstanceID(), 0);
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    AnimationCurve repeating = Line(0.0f, 0.0f, 1.0f, 1.0f);
    // Left to itself this curve would give 0.25 at 1.25. Seeing 1 for the clamped modes shows that
    // the curve's own repetition is not used.
    repeating.SetPreInfinity(ScriptWrapMode::Repeat);
    repeating.SetPostInfinity(ScriptWrapMode::Repeat);
    clip->SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &repeating);
    clip->SetCurve("", static_cast<int>(ClassID::Material), {}, "_Glow", &repeating);
    // 1 and 8 hold the end, 2 wraps round, so that the end itself becomes 0, and 4 turns back.
    // With 0 the time is passed on as 1.25 and the clamped curve makes 1 of it.
    for (const auto& [wrapMode, time, x] :
         {std::tuple{1, 1.25f, 1.0f}, std::tuple{8, 1.25f, 1.0f}, std::tuple{8, 1.0f, 1.0f},
          std::tuple{2, 1.25f, 0.25f}, std::tuple{2, 1.0f, 0.0f}, std::tuple{4, 1.25f, 0.75f},
          std::tuple{0, 1.25f, 1.0f}})
    {
        SCOPED_TRACE(testing::Message() << "wrap mode " << wrapMode << " at " << time);
        SampleAnimation(*gameObject, *clip, time, wrapMode);
        EXPECT_NEAR(X(), x, 1e-5f);
        auto* own = static_cast<Material*>(FindObjectInMemory(renderer->GetMaterialID(0)));
        // The float curve goes another way through the sampling than the position, so it is
        // checked against the same figure.
        EXPECT_NEAR(own->GetFloat(Fenwright::FastPropertyName::Init("_Glow")), x, 1e-5f);
    }
}

// Each curve reaches the object its path names below the sampled one; a path that names nothing is passed over quietly.
TEST_F(AnimationTest, SamplingReachesTheObjectsBelowByTheirPaths)
{
    GameObject& arm = CreateGameObjectWithTransform("Arm");
    GameObject& hand = CreateGameObjectWithTransform("Hand");
    Transform& armTransform = *arm.QueryComponent<Transform>();
    Transform& handTransform = *hand.QueryComponent<Transform>();
    // The chain is Mover, Arm, Hand. Paths begin below the sampled object, so its own name is no
    // part of "Arm/Hand".
    armTransform.SetParent(transform);
    handTransform.SetParent(&armTransform);
    auto* renderer = static_cast<StandInRenderer*>(AddComponent(hand, StandInRenderer::kClassID));
    renderer->SetMaterialCount(1);
    renderer->SetMaterialAt(CreateObject<Material>()->GetInstanceID(), 0);

    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const auto transformID = static_cast<int>(ClassID::Transform);
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 2.0f);
    const AnimationCurve turned = Line(0.0f, 1.0f, 1.0f, 1.0f);
    // "Ghost" names nothing at the first level, and "Ghost/Hand" below ends in a name that does
    // exist elsewhere, which must not be found by it.
    for (const char* path : {"Arm", "Ghost"})
    {
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.x", &turned);
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.w", &turned);
        clip->SetCurve(path, transformID, {}, "m_LocalScale.z", &rise);
    }
    for (const char* path : {"Arm/Hand", "Ghost/Hand"})
    {
        clip->SetCurve(path, transformID, {}, "m_LocalPosition.y", &rise);
        clip->SetCurve(path, static_cast<int>(ClassID::Material), {}, "_Glow", &rise);
    }
    LogCapture log;
    SampleAnimation(*gameObject, *clip, 0.5f, 1);
    EXPECT_TRUE(log.IsEmpty());

    // x and w are both 1 in the curves, and normalising makes them the square root of one half.
    EXPECT_NEAR(armTransform.GetLocalRotation().x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(armTransform.GetLocalRotation().w, std::sqrt(0.5f), 1e-6f);
    // Only z has a curve. x and y are the zeros filled in for the missing components, not the
    // scale from before.
    EXPECT_EQ(armTransform.GetLocalScale(), Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(handTransform.GetLocalPosition(), Vector3f(0.0f, 1.0f, 0.0f));
    auto* own = static_cast<Material*>(FindObjectInMemory(renderer->GetMaterialID(0)));
    EXPECT_FLOAT_EQ(own->GetFloat(Fenwright::FastPropertyName::Init("_Glow")), 1.0f);
    EXPECT_EQ(transform->GetLocalRotation().w, 1.0f) << "the sampled object itself has no curves";
    EXPECT_EQ(transform->GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f(0.0f, 0.0f, 0.0f));
}

// SetCurve would sort this attribute into the position curves, so the test puts the record into
// the list of float curves by hand. Binding has to notice that a float cannot drive a vector: the
// curve is listed with no type, and x stays 0 and not 5.
TEST_F(AnimationTest, FloatCurveNamingATransformVectorIsLeftUnbound)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("odd");
    dynamic_array<std::uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToBuffer(*clip, bytes, kNoTransferFlags));
    // A stored float curve may name anything; this one names the position as if it were a float.
    FloatCurve odd;
    odd.path = "";
    odd.attribute = "m_LocalPosition";
    odd.classID = static_cast<int>(ClassID::Transform);
    odd.curve = Line(0.0f, 5.0f, 1.0f, 5.0f);
    const_cast<std::vector<FloatCurve>&>(clip->GetFloatCurves()).push_back(odd);
    animation->AddClip(*clip);
    animation->Play("odd", Animation::kStopSameLayer);
    animation->Sample();
    ASSERT_EQ(animation->GetBoundCurves().size(), 1u);
    EXPECT_EQ(animation->GetBoundCurves()[0].type, BoundType::None);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimationTest, ACompressedClipKeepsItsTurnsAndSaysOnceThatEarlyKeysMoveToZero)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetName("spin");
    const float half = std::sqrt(0.5f);
    // The first key lies half a second before zero, which a compressed clip cannot hold.
    const AnimationCurve zero = Line(-0.5f, 0.0f, 1.0f, 0.0f);
    const AnimationCurve y = Line(-0.5f, 0.0f, 1.0f, half);
    const AnimationCurve w = Line(-0.5f, 1.0f, 1.0f, half);
    const auto transformID = static_cast<int>(ClassID::Transform);
    // Two curves with early keys, but the message is about the clip and must come once.
    for (const char* path : {"", "Arm"})
    {
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.x", &zero);
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.y", &y);
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.z", &zero);
        clip->SetCurve(path, transformID, {}, "m_LocalRotation.w", &w);
    }
    // The plain clip keeps its times and says nothing. The compressed one is moved by half a
    // second, so its keys lie at 0 and 1.5 and the length of 1.5 s is kept.
    for (const bool compressed : {false, true})
    {
        clip->SetCompressed(compressed);
        dynamic_array<std::uint8_t> bytes;
        LogCapture log;
        ASSERT_TRUE(WriteObjectToBuffer(*clip, bytes, kNoTransferFlags));
        const auto told = std::ranges::count_if(log.Messages(), [](const std::string& line) {
            return line.find("contains negative time keys") != std::string::npos;
        });
        EXPECT_EQ(told, compressed ? 1 : 0);
        EXPECT_EQ(log.Contains("Animation Clip spin contains negative time keys. This may cause your animation to "
                               "look wrong, as negative time keys are not supported in compressed animation clips!"),
                  compressed);
        EXPECT_TRUE(log.Errors().empty());
        // The name takes 8 bytes, the type 4 and the option 4 with its padding; then comes the count of plain
        // rotation curves, which a compressed clip stores as none.
        std::int32_t plainCount = -1;
        // Offset 16 is 8 + 4 + 4: the name's length and its four letters, the type, and the option
        // with three bytes of padding.
        std::memcpy(&plainCount, bytes.data() + 16, sizeof plainCount);
        EXPECT_EQ(plainCount, compressed ? 0 : 2);

        auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        ASSERT_TRUE(ReadObjectFromBuffer(*read, bytes, kNoTransferFlags));
        EXPECT_EQ(read->IsCompressed(), compressed);
        ASSERT_EQ(read->GetRotationCurves().size(), 2u);
        EXPECT_EQ(read->GetRotationCurves()[1].path, "Arm");
        const auto keys = read->GetRotationCurves()[1].curve.GetKeys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_FLOAT_EQ(keys[0].time, compressed ? 0.0f : -0.5f);
        EXPECT_NEAR(keys[1].time, compressed ? 1.5f : 1.0f, 1e-6f);
        // Compression rounds the components, hence the wide tolerance; the plain clip has to meet
        // it as well.
        EXPECT_NEAR(keys[1].value.y, half, 0.01f);
        EXPECT_NEAR(keys[1].value.w, half, 0.01f);
    }

    // A first key a little before zero is told of, one within 0.00001 of it is not; a rotation without keys has no
    // first key to look at.
    for (const auto& [start, tells] : {std::pair{-0.00005f, true}, std::pair{-0.000005f, false}})
    {
        auto* edge = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
        edge->SetCompressed(true);
        {
            // Takes the error that the refused component logs, which is expected and no part of
            // this check. What stays behind is a rotation record without keys.
            LogCapture refused;
            edge->SetCurve("Empty", transformID, {}, "m_LocalRotation.q", &zero);
        }
        const AnimationCurve still = Line(start, 0.0f, 1.0f, 0.0f);
        // w is held at 1 while the others are 0, a valid rotation at rest, so the time of the
        // first key is the only unusual thing about the clip.
        const AnimationCurve one = Line(start, 1.0f, 1.0f, 1.0f);
        for (const char* component : {"m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z"})
            edge->SetCurve("", transformID, {}, component, &still);
        edge->SetCurve("", transformID, {}, "m_LocalRotation.w", &one);
        dynamic_array<std::uint8_t> bytes;
        LogCapture log;
        ASSERT_TRUE(WriteObjectToBuffer(*edge, bytes, kNoTransferFlags));
        EXPECT_EQ(log.Contains("contains negative time keys"), tells) << start;
    }
}

namespace
{
// Swaps each instance ID it is shown for the one given for it, and lists what it was shown.
class SwapIDs final : public GenerateIDFunctor
{
public:
    // Lists the ID before it looks for a swap, so `shown` also has the ones that are returned
    // unchanged.
    std::int32_t RemapID(std::int32_t instanceID, TransferMetaFlags) override
    {
        shown.push_back(instanceID);
        const auto found = swaps.find(instanceID);
        return found != swaps.end() ? found->second : instanceID;
    }
    std::map<std::int32_t, std::int32_t> swaps;
    std::vector<std::int32_t> shown;
};
} // namespace

// The references of a clip are a float curve's script and an event's object argument; the remap pass shows and
// rewrites both.
TEST_F(AnimationTest, TheRemapPassRewritesACurvesScriptAndAnEventsObject)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    const auto newObject = [](ClassID id) { return CreateObjectFromClassID(id)->GetInstanceID(); };
    const std::int32_t script = newObject(ClassID::MonoScript);
    // The event's argument can be any object; a second clip serves.
    const std::int32_t argument = newObject(ClassID::AnimationClip);
    const AnimationCurve curve = Line(0.0f, 0.0f, 1.0f, 1.0f);
    // For a float on a script component the curve names the script as well as the class, and that
    // reference is what the pass has to find.
    clip->SetCurve("", static_cast<int>(ClassID::MonoBehaviour), PPtr<MonoScript>(script), "speed", &curve);
    AnimationEvent event;
    event.functionName = "Hit";
    event.objectReferenceParameter = PPtr<Object>(argument);
    clip->AddEvent(event);

    SwapIDs swap;
    // The replacements are objects that exist too, of the same classes as the ones they stand for.
    swap.swaps = {{script, newObject(ClassID::MonoScript)}, {argument, newObject(ClassID::AnimationClip)}};
    // With writeBack the IDs that the functor returns are stored in the clip.
    IDRemapTransfer transfer(swap, kNoTransferFlags, /*writeBack=*/true);
    clip->TransferRemap(transfer);
    // Other references may be shown as well; these two have to be among them.
    EXPECT_THAT(swap.shown, testing::IsSupersetOf({script, argument}));
    ASSERT_EQ(clip->GetFloatCurves().size(), 1u);
    EXPECT_EQ(clip->GetFloatCurves()[0].script.GetInstanceID(), swap.swaps[script]);
    EXPECT_EQ(clip->GetEvents()[0].objectReferenceParameter.GetInstanceID(), swap.swaps[argument]);
}

// The stored layout of a clip, version 3: its fields and those of its runtime record in file order, so that clips
// built before keep reading.
TEST_F(AnimationTest, AClipsStoredFieldsComeInTheirFileOrder)
{
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    TypeTree tree;
    // The tree is built from the clip's own transfer code, so it changes as soon as a field is
    // added, renamed or moved there.
    BuildTypeTree(*clip, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Version, 3);
    const auto names = [](const TypeTree& node) {
        std::vector<std::string> list;
        for (const TypeTree& child : node.m_Children)
            list.emplace_back(child.GetName());
        return list;
    };
    EXPECT_THAT(names(tree), testing::ElementsAre("m_Name", "m_AnimationType", "m_Compressed", "m_RotationCurves",
                                                  "m_CompressedRotationCurves", "m_PositionCurves", "m_ScaleCurves",
                                                  "m_FloatCurves", "m_SampleRate", "m_WrapMode", "m_Bounds",
                                                  "m_MuscleClipSize", "m_MuscleClip", "m_Events"));
    // The type, size and marks of each: the option is fixed and padded after, the lists are hidden.
    constexpr TransferMetaFlags kList = kMetaHidden | kMetaChildAligns;
    // In the order of the names above. A size of -1 marks a field whose length depends on its
    // contents, and the box has 24 bytes, two vectors of three floats.
    const std::tuple<std::string_view, std::int32_t, TransferMetaFlags> kinds[] = {
        {"string", -1, kMetaChildAligns},
        {"int", 4, kNoMetaFlags},
        {"bool", 1, kMetaNotEditable | kMetaAlignAfter},
        {"vector", -1, kList},
        {"vector", -1, kList},
        {"vector", -1, kList},
        {"vector", -1, kList},
        {"vector", -1, kList},
        {"float", 4, kNoMetaFlags},
        {"int", 4, kNoMetaFlags},
        {"AABB", 24, kNoMetaFlags},
        {"UInt32", 4, kNoMetaFlags},
        {"ClipMuscleConstant", -1, kMetaChildAligns},
        {"vector", -1, kList},
    };
    // An assertion, because the loop below moves through both lists together and would run past
    // the end of the shorter one.
    ASSERT_EQ(tree.m_Children.size(), std::size(kinds));
    const auto* kind = std::begin(kinds);
    for (const TypeTree& field : tree.m_Children)
    {
        const auto& [type, size, flags] = *kind++;
        EXPECT_EQ(field.GetType(), type) << field.GetName();
        EXPECT_EQ(field.m_ByteSize, size) << field.GetName();
        EXPECT_EQ(field.m_MetaFlags, flags) << field.GetName();
    }
    // Finds a field by name. A missing one fails the test but still returns a node, the parent,
    // since a reference has to refer to something; the checks that follow then fail with readable
    // lists.
    const auto child = [](const TypeTree& node, std::string_view name) -> const TypeTree& {
        for (const TypeTree& each : node.m_Children)
        {
            if (each.GetName() == name)
                return each;
        }
        ADD_FAILURE() << name;
        return node;
    };
    const TypeTree& record = child(tree, "m_MuscleClip");
    EXPECT_EQ(record.GetType(), "ClipMuscleConstant");
    EXPECT_THAT(names(record),
                testing::ElementsAre("m_DeltaPose", "m_StartX", "m_LeftFootStartX", "m_RightFootStartX",
                                     "m_MotionStartX", "m_MotionStopX", "m_AverageSpeed", "m_Clip", "m_StartTime",
                                     "m_StopTime", "m_OrientationOffsetY", "m_Level", "m_CycleOffset",
                                     "m_AverageAngularSpeed", "m_IndexArray", "m_AdditionalCurveIndexArray",
                                     "m_ValueArrayDelta", "m_Mirror", "m_LoopBlend", "m_LoopBlendOrientation",
                                     "m_LoopBlendPositionY", "m_LoopBlendPositionXZ", "m_KeepOriginalOrientation",
                                     "m_KeepOriginalPositionY", "m_KeepOriginalPositionXZ", "m_HeightFromFeet"));
    EXPECT_THAT(names(child(record, "m_DeltaPose")),
                testing::ElementsAre("m_RootX", "m_LookAtPosition", "m_LookAtWeight", "m_GoalArray", "m_LeftHandPose",
                                     "m_RightHandPose", "m_DoFArray"));
    // The clip sits one level down, under "data". The elements of a list are two levels down,
    // under "Array" and then "data".
    EXPECT_THAT(names(child(child(record, "m_Clip"), "data")),
                testing::ElementsAre("m_StreamedClip", "m_DenseClip", "m_Binding"));
    EXPECT_THAT(names(child(child(child(tree, "m_FloatCurves"), "Array"), "data")),
                testing::ElementsAre("curve", "attribute", "path", "classID", "script"));
    EXPECT_THAT(names(child(child(child(tree, "m_Events"), "Array"), "data")),
                testing::ElementsAre("time", "functionName", "data", "objectReferenceParameter", "floatParameter",
                                     "intParameter", "messageOptions"));
}

// Read over a clip that has curves of its own, a stored clip brings back the targets of its curves, and a clip stored
// without a runtime record gets the default one: the whole second, no curves, only the original height kept.
TEST_F(AnimationTest, AStoredClipBringsBackTheTargetsOfItsCurvesAndADefaultRuntimeRecord)
{
    const int transformID = static_cast<int>(ClassID::Transform);
    const int rendererID = static_cast<int>(StandInRenderer::kClassID);
    const PPtr<MonoScript> script(CreateObjectFromClassID(ClassID::MonoScript)->GetInstanceID());
    const AnimationCurve rise = Line(0.0f, 0.0f, 1.0f, 1.0f);
    auto* clip = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    clip->SetCurve("Arm", transformID, {}, "m_LocalPosition.x", &rise);
    clip->SetCurve("Leg", transformID, {}, "m_LocalScale.y", &rise);
    // A float curve has four parts to its target, and each of them is compared after reading.
    clip->SetCurve("Body", rendererID, script, "m_Level", &rise);
    dynamic_array<std::uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToBuffer(*clip, bytes, kNoTransferFlags));

    AnimationClip& read = MakeClip("old");
    // The receiving clip has a position curve from MakeClip and now a rotation too. The stored
    // clip has no rotation, so this one must be gone after reading and not be left standing.
    read.SetCurve("", transformID, {}, "m_LocalRotation.y", &rise);
    ASSERT_TRUE(ReadObjectFromBuffer(read, bytes, kNoTransferFlags));
    EXPECT_TRUE(read.GetRotationCurves().empty());
    ASSERT_EQ(read.GetPositionCurves().size(), 1u);
    EXPECT_EQ(read.GetPositionCurves()[0].path, "Arm");
    ASSERT_EQ(read.GetScaleCurves().size(), 1u);
    EXPECT_EQ(read.GetScaleCurves()[0].path, "Leg");
    ASSERT_EQ(read.GetFloatCurves().size(), 1u);
    const FloatCurve& level = read.GetFloatCurves()[0];
    EXPECT_EQ(level.path, "Body");
    EXPECT_EQ(level.attribute, "m_Level");
    EXPECT_EQ(level.classID, rendererID);
    EXPECT_EQ(level.script, script);

    ASSERT_NE(read.GetMuscleClip(), nullptr);
    const strovan::ClipMuscleConstant& record = *read.GetMuscleClip();
    EXPECT_GT(read.GetMuscleClipSize(), 0u);
    EXPECT_EQ(record.m_StartTime, 0.0f);
    EXPECT_EQ(record.m_StopTime, 1.0f);
    // -1 in each place stands for no curve, which fits the count of 0 below.
    EXPECT_THAT(record.m_IndexArray, testing::Each(-1));
    EXPECT_EQ(strovan::ClipCurveCount(*record.m_Clip), 0u);
    // In the order of the record's fields. The seventh, the original height, is the one that is
    // on.
    const bool flags[] = {record.m_Mirror,
                          record.m_LoopBlend,
                          record.m_LoopBlendOrientation,
                          record.m_LoopBlendPositionY,
                          record.m_LoopBlendPositionXZ,
                          record.m_KeepOriginalOrientation,
                          record.m_KeepOriginalPositionY,
                          record.m_KeepOriginalPositionXZ,
                          record.m_HeightFromFeet};
    EXPECT_THAT(flags, ElementsAre(false, false, false, false, false, false, true, false, false));
}

TEST_F(AnimationTest, DamagedStoredClipIsRefusedOrLosesItsBadCurves)
{
    // The distance 4 gives the search below a float that is easy to find in the bytes.
    AnimationClip& clip = MakeClip("walk", 4.0f);
    clip.AddEvent(Event(0.5f, "Step"));
    dynamic_array<std::uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToBuffer(clip, bytes, kNoTransferFlags));

    // The last key's value, 4, becomes NaN.
    std::vector<std::uint8_t> damaged(bytes.begin(), bytes.end());
    const auto four = std::bit_cast<std::array<std::uint8_t, 4>>(4.0f);
    const auto nan = std::bit_cast<std::array<std::uint8_t, 4>>(std::numeric_limits<float>::quiet_NaN());
    const auto at = std::search(damaged.begin(), damaged.end(), four.begin(), four.end());
    ASSERT_NE(at, damaged.end());
    // Overwrites the first stored 4.0 it finds. The bytes still have their proper length, so the
    // read succeeds, and it is CheckConsistency that finds the curve not finite and drops it
    // whole.
    std::copy(nan.begin(), nan.end(), at);
    auto* read = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    LogCapture log;
    ASSERT_TRUE(ReadObjectFromBuffer(*read, damaged, kNoTransferFlags));
    read->CheckConsistency();
    EXPECT_TRUE(read->GetPositionCurves().empty());
    EXPECT_TRUE(log.Contains("not finite"));

    // An event count far beyond the bytes: the read fails and the clip holds nothing unchecked.
    std::vector<std::uint8_t> counted(bytes.begin(), bytes.end());
    // The count of events, 1, followed by the first event's time.
    std::array<std::uint8_t, 8> countAndTime{1, 0, 0, 0};
    const auto half = std::bit_cast<std::array<std::uint8_t, 4>>(0.5f);
    std::copy(half.begin(), half.end(), countAndTime.begin() + 4);
    const auto counter = std::search(counted.begin(), counted.end(), countAndTime.begin(), countAndTime.end());
    ASSERT_NE(counter, counted.end());
    std::uint32_t count = 0;
    count = 0x7fffffff;
    // Over two thousand million events are promised and one is there. The reader must not believe
    // the count before it has looked at the bytes that are left.
    std::memcpy(&*counter, &count, 4);
    auto* overrun = static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
    EXPECT_FALSE(ReadObjectFromBuffer(*overrun, counted, kNoTransferFlags));
    // Whatever was read before the failure, there is no more of it than the bytes held.
    EXPECT_LE(overrun->GetEvents().size(), 1u);
}
TEST_F(AnimationTest, RendererCullingAnimatesOnlyWhileARendererIsSeenAndCatchesUpAtOnce)
{
    // The manager's list of playing components is what this test reads, so it needs a manager of
    // its own in place.
    SetManagerInContext(ManagerSlot::AnimationManager, CreateObject<AnimationManager>());
    GameObject& child = CreateGameObjectWithTransform("Body");
    child.QueryComponent<Transform>()->SetParent(transform);
    // One renderer on the object and one on a child, since culling counts those below the object
    // too.
    auto* near = static_cast<Renderer*>(AddComponent(*gameObject, StandInRenderer::kClassID));
    auto* far = static_cast<Renderer*>(AddComponent(child, StandInRenderer::kClassID));
    animation->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->SetCullingType(Animation::kBasedOnRenderers);
    animation->Play("walk", Animation::kStopSameLayer);
    // Playing, but neither renderer has been seen yet, so the component is not among those that
    // get stepped.
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation));

    // The pose is still the old one; the first renderer to come into view has to bring it up to
    // date.
    animation->GetState("walk")->SetTime(0.5);
    far->BecameVisible();
    EXPECT_TRUE(GetAnimationManager()->Contains(*animation));
    EXPECT_FLOAT_EQ(X(), 0.5f) << "it caught up in the same frame";
    near->BecameVisible();
    // A renderer destroyed while seen has to be taken out of the reckoning, and the component goes
    // on for the one that is left.
    DestroyObjectImmediate(near);
    EXPECT_TRUE(GetAnimationManager()->Contains(*animation));
    far->BecameInvisible();
    // The last seen renderer is gone from view, which would not be noticed if the destroyed one
    // were still counted.
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation));
}

TEST_F(AnimationTest, RendererCullingWatchesTheRenderersFoundOnceStatesExistAndAlwaysAnimatingRejoins)
{
    SetManagerInContext(ManagerSlot::AnimationManager, CreateObject<AnimationManager>());
    AnimationManager& manager = *GetAnimationManager();
    GameObject& child = CreateGameObjectWithTransform("Body");
    child.QueryComponent<Transform>()->SetParent(transform);
    auto* near = static_cast<Renderer*>(AddComponent(*gameObject, StandInRenderer::kClassID));
    auto* far = static_cast<Renderer*>(AddComponent(child, StandInRenderer::kClassID));
    // Unlike in the test above, the clip is added and playing before the culling type is chosen,
    // so the renderers have to be looked up at the switch.
    animation->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->Play("walk", Animation::kStopSameLayer);
    ASSERT_TRUE(manager.Contains(*animation));

    // Switched to renderer culling once its states exist, and set up again on load, it watches its renderers.
    animation->SetCullingType(Animation::kBasedOnRenderers);
    // Neither renderer has been seen, so the switch itself takes it out.
    EXPECT_FALSE(manager.Contains(*animation));
    near->BecameVisible();
    EXPECT_TRUE(manager.Contains(*animation));
    near->BecameInvisible();
    // Loading sets the component up again. It must watch the renderers afterwards as before,
    // without counting one twice.
    animation->OnLoaded(LoadMode::Default);
    EXPECT_FALSE(manager.Contains(*animation));
    near->BecameVisible();
    EXPECT_TRUE(manager.Contains(*animation));

    // The seen renderer destroyed while the other is not seen: it stops animating.
    DestroyObjectImmediate(near);
    // The destroyed renderer was the only one seen, so its end has the same effect as going out of
    // view.
    EXPECT_FALSE(manager.Contains(*animation));
    far->BecameVisible();
    EXPECT_TRUE(manager.Contains(*animation));
    far->BecameInvisible();
    EXPECT_FALSE(manager.Contains(*animation));

    // Back to always animating, it joins the list again at once.
    animation->SetCullingType(Animation::kAlwaysAnimate);
    EXPECT_TRUE(manager.Contains(*animation));

    // Switched to renderer culling while a renderer is seen, it goes on animating; culled by a box no camera sees,
    // it no longer listens to its renderers.
    far->BecameVisible();
    animation->SetCullingType(Animation::kBasedOnRenderers);
    EXPECT_TRUE(manager.Contains(*animation)) << "a renderer was already seen";
    far->BecameInvisible();
    // Giving a box changes the culling type to the user's box, so from here on the renderers have
    // no say.
    animation->SetLocalBounds({{0.0f, 100.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    far->BecameVisible();
    EXPECT_FALSE(manager.Contains(*animation)) << "a renderer seen no longer counts";
}

// The box is the union of the boxes of the listed clips. It is worked out anew when a clip comes
// or goes and on loading, and the world box is that one taken through the transform.
TEST_F(AnimationTest, TheClipBoxJoinsTheBoxesOfTheClipsAsTheyComeAndGoAndFollowsTheTransform)
{
    AnimationClip& walk = MakeClip("walk");
    walk.SetBounds({{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    AnimationClip& run = MakeClip("run");
    run.SetBounds({{-2.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f}});
    animation->AddClip(walk);
    animation->SetCullingType(Animation::kBasedOnClipBounds);
    EXPECT_EQ(animation->GetLocalBounds().center, Vector3f(1.0f, 0.0f, 0.0f));

    animation->AddClip(run);
    // In x the boxes span 0 to 2 and -2.5 to -1.5, together -2.5 to 2: centre -0.25, half size
    // 2.25. In y and z the first box holds the second.
    EXPECT_EQ(animation->GetLocalBounds().center, Vector3f(-0.25f, 0.0f, 0.0f));
    EXPECT_EQ(animation->GetLocalBounds().extent, Vector3f(2.25f, 1.0f, 1.0f));

    animation->RemoveClip("walk");
    // After the removal the box shrinks to the one clip that is left, so it cannot simply have
    // grown with each addition.
    EXPECT_EQ(animation->GetLocalBounds().center, Vector3f(-2.0f, 0.5f, 0.0f));
    EXPECT_EQ(animation->GetLocalBounds().extent, Vector3f(0.5f, 0.5f, 0.5f));

    // Loading again takes the clip's box as it is now.
    run.SetBounds({{-2.0f, 0.5f, 0.0f}, {3.0f, 3.0f, 3.0f}});
    animation->OnLoaded(LoadMode::Default);
    EXPECT_EQ(animation->GetLocalBounds().extent, Vector3f(3.0f, 3.0f, 3.0f));
    // Back to the smaller box, on which the figures of the world box below are based.
    run.SetBounds({{-2.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f}});
    animation->OnLoaded(LoadMode::Default);

    transform->SetPosition({0.0f, 10.0f, 0.0f});
    transform->SetLocalScale({2.0f, 2.0f, 2.0f});
    // The centre (-2, 0.5, 0) is doubled to (-4, 1, 0) and moved up by 10. The half size doubles
    // from 0.5 to 1.
    EXPECT_EQ(animation->GetWorldBounds().center, Vector3f(-4.0f, 11.0f, 0.0f));
    EXPECT_EQ(animation->GetWorldBounds().extent, Vector3f(1.0f, 1.0f, 1.0f));

    // Destroyed, the component leaves the renderer scene's list of boxes to test.
    ASSERT_TRUE(GetRendererScene().IsAnimationForCulling(*animation));
    const Animation* gone = animation;
    DestroyObjectImmediate(animation);
    // The fixture's pointer would otherwise outlive the component.
    animation = nullptr;
    EXPECT_FALSE(GetRendererScene().IsAnimationForCulling(*gone));
}

TEST_F(AnimationTest, TheManagerStepsTheOthersWhenOneLeavesAndAnimatesPhysicsOnlyInFixedSteps)
{
    SetManagerInContext(ManagerSlot::AnimationManager, CreateObject<AnimationManager>());
    AnimationManager& manager = *GetAnimationManager();
    RunOpeningFrames();
    GameObject& second = CreateGameObjectWithTransform("Second");
    auto* other = static_cast<Animation*>(AddComponent(second, ClassID::Animation));
    AnimationClip& walk = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
    walk.AddEvent(Event(0.1f, "Tick"));
    animation->AddClip(walk);
    // Another clip of the same name, without an event, so that only the first object runs the
    // handler's code.
    other->AddClip(MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop)));
    animation->Play("walk", Animation::kStopSameLayer);
    other->Play("walk", Animation::kStopSameLayer);
    ASSERT_TRUE(manager.Contains(*animation));
    ASSERT_TRUE(manager.Contains(*other));
    // Takes the first component out of the manager's list while the manager is walking it.
    s_OnEvent = [&](GameObject& target, const AnimationEvent&, AnimationState&) {
        if (&target == gameObject)
            animation->SetEnabled(false);
    };

    BeginFrameAfter(0.25);
    manager.Update();
    EXPECT_FALSE(manager.Contains(*animation)) << "it disabled itself from its event";
    // The second comes after the first in the list, so its movement shows that the walk went on
    // past the gap.
    const float secondX = second.GetTransform()->GetLocalPosition().x;
    EXPECT_GT(secondX, 0.0f) << "the other was still stepped";

    // Animating physics moves it to the fixed-step list: a frame's pass leaves it, a fixed step moves it.
    other->SetAnimatePhysics(true);
    BeginFrameAfter(0.25);
    // A pass outside the fixed steps has to leave the second object exactly where it was.
    manager.Update();
    EXPECT_EQ(second.GetTransform()->GetLocalPosition().x, secondX);
    int fixedSteps = 0;
    float lastX = secondX;
    // Goes on while the clock has a fixed step to offer, and updates the manager inside each.
    while (GetTimeManager()->StepFixedTime())
    {
        manager.Update();
        ++fixedSteps;
        const float x = second.GetTransform()->GetLocalPosition().x;
        EXPECT_NE(x, lastX) << "each fixed step animates at its own time, step " << fixedSteps;
        lastX = x;
    }
    // One fixed step would not tell apart an animation that moves once a frame from one that moves
    // in each step.
    EXPECT_GT(fixedSteps, 1);
    EXPECT_NE(second.GetTransform()->GetLocalPosition().x, secondX);

    // Disabled, it leaves the fixed-step list too, and the next fixed steps leave it where it is.
    other->SetEnabled(false);
    EXPECT_FALSE(manager.Contains(*other));
    lastX = second.GetTransform()->GetLocalPosition().x;
    BeginFrameAfter(0.25);
    // Fixed steps are still due here, so the object would move if the component were in the list.
    while (GetTimeManager()->StepFixedTime())
        manager.Update();
    EXPECT_EQ(second.GetTransform()->GetLocalPosition().x, lastX);
}

TEST_F(AnimationTest, TheManagerStepsInTheOrderOfJoiningAndSkipsOneDisabledBeforeItsTurn)
{
    SetManagerInContext(ManagerSlot::AnimationManager, CreateObject<AnimationManager>());
    AnimationManager& manager = *GetAnimationManager();
    RunOpeningFrames();
    // In the order in which they start to play and so join the manager's list.
    std::vector<Animation*> animations{animation};
    for (const char* name : {"Second", "Third"})
        animations.push_back(
            static_cast<Animation*>(AddComponent(CreateGameObjectWithTransform(name), ClassID::Animation)));
    for (Animation* each : animations)
    {
        // Each has a clip of its own with an event at 0.1, so that being stepped leaves a trace in
        // `stepped`.
        AnimationClip& walk = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
        walk.AddEvent(Event(0.1f, "Tick"));
        each->AddClip(walk);
        each->Play("walk", Animation::kStopSameLayer);
    }
    std::vector<std::string> stepped;
    s_OnEvent = [&](GameObject& target, const AnimationEvent&, AnimationState&) {
        stepped.emplace_back(target.GetName());
        // The third is still to come in the pass that is running. It was in the list when the pass
        // began and must be skipped all the same.
        if (&target == gameObject)
            animations[2]->SetEnabled(false);
    };
    // Asked again for the culling type it has, the first keeps its place.
    animation->SetCullingType(Animation::kAlwaysAnimate);

    BeginFrameAfter(0.25);
    manager.Update();
    EXPECT_THAT(stepped, ElementsAre("Mover", "Second")) << "the third was disabled by the first, before its turn";
}

// Two rules for handlers. An object that is not active gets no events, even those left in the step
// that made it inactive. And an object cannot be destroyed at once from within its own event,
// which would pull it away from under the update.
TEST_F(AnimationTest, AnEventReachesOnlyAnActiveObjectAndCannotDestroyItAtOnce)
{
    AnimationClip& clip = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
    clip.AddEvent(Event(0.2f, "Hide"));
    clip.AddEvent(Event(0.3f, "Hidden"));
    animation->AddClip(clip);
    std::vector<std::string> fired;
    s_OnEvent = [&](GameObject& owner, const AnimationEvent& event, AnimationState&) {
        fired.push_back(event.functionName);
        if (event.functionName == "Hide")
            owner.Deactivate();
    };
    animation->Play("walk", Animation::kStopSameLayer);
    // The step to 0.5 covers both events, and the first switches the object off before the second
    // is due.
    animation->UpdateAnimation(0.5);
    EXPECT_THAT(fired, ElementsAre("Hide")) << "the object was deactivated by the first event";
    animation->Play("walk", Animation::kStopSameLayer);
    // A whole second further both events are passed again, with the object inactive from the
    // start.
    animation->UpdateAnimation(1.5);
    EXPECT_THAT(fired, ElementsAre("Hide")) << "an inactive object's clip passes its events without a call";

    gameObject->Activate();
    animation->Play("walk", Animation::kStopSameLayer);
    const InstanceID id = gameObject->GetInstanceID();
    s_OnEvent = [&](GameObject& owner, const AnimationEvent&, AnimationState&) { DestroyObjectImmediate(&owner); };
    LogCapture log;
    animation->UpdateAnimation(2.5);
    // Looked up by its ID, since the pointer would be worthless had the object gone.
    ASSERT_NE(FindObjectInMemory(id), nullptr) << "an event may not destroy its object at once";
    EXPECT_TRUE(log.Contains("not permitted during physics trigger/contact, animation event"));
    // The same call outside an event succeeds, so the ban ended with the update.
    DestroyObjectImmediate(gameObject);
    EXPECT_EQ(FindObjectInMemory(id), nullptr) << "after the event it may again";
    gameObject = nullptr;
}

TEST_F(AnimationTest, BoxCullingAnimatesWhileACameraSeesTheBoxOnItsLayer)
{
    SetManagerInContext(ManagerSlot::AnimationManager, CreateObject<AnimationManager>());
    // The camera needs a window of some size to have a view to cull with.
    GetRenderManager().SetWindowRect({0.0f, 0.0f, 100.0f, 100.0f});
    GameObject& eye = CreateGameObjectWithTransform("Eye");
    // Five units back from the object, looking along positive z towards it.
    eye.GetTransform()->SetPosition({0.0f, 0.0f, -5.0f});
    auto& camera = *static_cast<Camera*>(AddComponent(eye, ClassID::Camera));
    // One camera's culling, then the end of the frame.
    auto frame = [&] {
        // Seeing and not seeing are settled at different times: culling marks the boxes that a
        // camera sees, and only after the last camera are the others told that they went unseen.
        // With NotifyInvisible left out, nothing here would leave the list.
        std::vector<RenderEntry> entries;
        std::vector<int> visible;
        GetRendererScene().BeginCameraRender();
        camera.Cull(entries, visible);
        GetRendererScene().EndCameraRender();
        GetRendererScene().NotifyInvisible();
    };

    AnimationClip& walk = MakeClip("walk", 1.0f, static_cast<int>(AnimationWrapMode::Loop));
    walk.SetBounds({{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}});
    animation->AddClip(walk);
    animation->Play("walk", Animation::kStopSameLayer);
    ASSERT_TRUE(GetAnimationManager()->Contains(*animation));
    // A script's box takes it out of the lists until a camera sees it there.
    animation->SetLocalBounds({{0.0f, 100.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(animation->GetCullingType(), Animation::kBasedOnUserBounds);
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation));
    // Shows that the box is really judged: a frame has passed and it is still out.
    frame();
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation)) << "the user box lies far above the view";

    // Culling by the clips' box, which the camera sees, catches up at once.
    animation->GetState("walk")->SetTime(0.5);
    animation->SetCullingType(Animation::kBasedOnClipBounds);
    // The clips' own box is back and the user's box has left nothing in it.
    EXPECT_EQ(animation->GetLocalBounds().extent, Vector3f(0.5f, 0.5f, 0.5f));
    frame();
    EXPECT_TRUE(GetAnimationManager()->Contains(*animation));
    EXPECT_FLOAT_EQ(X(), 0.5f);
    // A second frame of being seen changes nothing; in particular it does not drop the component.
    frame();
    EXPECT_TRUE(GetAnimationManager()->Contains(*animation));

    // A camera that does not draw the object's layer does not see it; the box follows the transform.
    gameObject->SetLayer(8);
    // The mask has all layers but the eighth. The box itself is still in full view.
    camera.SetCullingMask(~(1u << 8));
    frame();
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation));
    // All layers are drawn again, so that the next result can come only from the position.
    camera.SetCullingMask(~0u);
    transform->SetPosition({0.0f, 0.0f, -20.0f});
    frame();
    EXPECT_FALSE(GetAnimationManager()->Contains(*animation)) << "behind the camera";

    // Without clips the clip box is the zero box, which the camera still judges.
    animation->RemoveClip(walk);
    // Without clips there is nothing to join, and the box of the removed one must not linger.
    EXPECT_EQ(animation->GetLocalBounds().extent, Vector3f());
    animation->SetCullingType(Animation::kAlwaysAnimate);
    frame();
    // A component that animates whatever is seen has no box to test, so it leaves the scene's
    // list.
    EXPECT_FALSE(GetRendererScene().IsAnimationForCulling(*animation));
}
} // namespace

TEST_F(AnimationTest, AnEventAtTheClipsEndFiresOnceWhenFramesStepByExactAmounts)
{
    // A stepped clock adds each frame's exact length to the global time, as a replay does. Played backwards, the end
    // is the clip's start.
    struct Run
    {
        // The wrap mode and the direction, which also decides at which end of the clip the event
        // lies.
        AnimationWrapMode mode;
        float speed;
    };
    // The modes that go forwards to an end, and the two that stop, once more backwards.
    const Run runs[] = {{AnimationWrapMode::Default, 1.0f},      {AnimationWrapMode::Once, 1.0f},
                        {AnimationWrapMode::ClampForever, 1.0f}, {AnimationWrapMode::Loop, 1.0f},
                        {AnimationWrapMode::Default, -1.0f},     {AnimationWrapMode::Once, -1.0f}};
    int ends = 0;
    s_OnEvent = [&](GameObject&, const AnimationEvent& event, AnimationState&) {
        if (event.functionName == "End")
            ++ends;
    };
    // The lengths are whole numbers of steps, for example 54 steps of 1/60 for 0.9, so a frame
    // falls on the event. Sums of such steps carry rounding, and 0.9 as a float is not quite 0.9
    // as a double, so that frame may lie a hair before or after the end. The event must neither be
    // lost nor fire in both frames.
    for (const float length : {0.9f, 0.5f, 1.0f})
    {
        for (const double step : {1.0 / 60.0, 1.0 / 30.0})
        {
            for (const Run& run : runs)
            {
                auto& clip = *static_cast<AnimationClip*>(CreateObjectFromClassID(ClassID::AnimationClip));
                clip.SetName("page");
                clip.SetWrapMode(static_cast<int>(run.mode));
                const AnimationCurve x = Line(0.0f, 0.0f, length, 1.0f);
                clip.SetCurve("", static_cast<int>(ClassID::Transform), {}, "m_LocalPosition.x", &x);
                // Forwards the event is at the last key, backwards at 0.
                clip.AddEvent(Event(run.speed > 0.0f ? length : 0.0f, "End"));
                animation->AddClip(clip);
                double now = 0.0;
                animation->Play("page", Animation::kStopSameLayer);
                AnimationState* state = animation->GetState("page");
                ASSERT_NE(state, nullptr);
                // The clip's end is exactly the event's time, without any rounding in between.
                ASSERT_EQ(state->GetRangeEnd(), length);
                state->SetSpeed(run.speed);
                state->SetTime(run.speed > 0.0f ? 0.0 : length);
                // Emptied after the state has been placed and right before the steps that are
                // counted.
                ends = 0;
                // Past the end for the clamped modes; short of a second pass for the loop.
                const double until = now + length * 1.5;
                while (now < until)
                {
                    // Each step is added to the sum, as the clock in question does; multiplying a
                    // frame number by the step would round differently.
                    now += step;
                    animation->UpdateAnimation(now);
                }
                EXPECT_EQ(ends, 1) << "length " << length << ", step 1/" << std::lround(1.0 / step) << ", wrap mode "
                                   << static_cast<int>(run.mode) << ", speed " << run.speed;
                animation->StopAll();
                // Takes the state along, so the next round's "page" starts with its own clip, mode
                // and speed.
                animation->RemoveClip(clip);
            }
        }
    }
}
