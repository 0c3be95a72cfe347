/*
 * Checks how game objects and components are made by name or by class: what a component requires
 * is added before it, and a request that breaks a rule is refused with an exact message. Most
 * refusals hand their reason to the caller's string; a script's call and a missing abstract
 * requirement put it in the log instead. The fixtures differ in the classes they register, on
 * which the known requirements depend. The last tests look at the steps in which a component is
 * made and at receivers that destroy things halfway through.
 */
#include "Objects/ClassRegistry.h"
#include "Objects/Lifetime/ComponentRequirements.h"
#include "Objects/Lifetime/ScriptCreation.h"
#include "Player/EngineClasses.h"
#include "Tests/Support/SceneTest.h"

#include <span>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

using CreationTest = SceneTest;

namespace
{
// Notes each step by which it is made and attached.
class MadeInSteps final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(MadeInSteps, Component, ClassID{212}, false)

public:
    explicit MadeInSteps(MemoryLabel label) : Super(label) {}

    void ResetDefaults() override { s_Steps.push_back("ResetDefaults"); }
    void ResetFromContext() override { s_Steps.push_back("ResetFromContext"); }
    void OnLoaded(LoadMode mode) override
    {
        // Each step is noted before the base class acts on it, so anything that this sets off
        // would stand later in the list.
        s_Steps.push_back("OnLoaded " + std::to_string(static_cast<int>(mode)));
        Super::OnLoaded(mode);
    }

    // Static because the component is made inside AddComponent, before a test could reach the
    // instance. The list outlives the component, so a test has to clear it first.
    static inline std::vector<std::string> s_Steps;
};

constexpr ClassID kUnmakeable{213};

class ComponentMakingTest : public SceneTest
{
protected:
    void RegisterTestClasses() override
    {
        SceneTest::RegisterTestClasses();
        RegisterObjectClass<MadeInSteps>();
        // A component class whose maker gives nothing, as a class of a missing plug-in does.
        RegisterClassCallbacks(kUnmakeable, [] {
            RegisterClass(
                kUnmakeable, ClassID::Component, "Unmakeable", sizeof(Component),
                [](MemoryLabel, ObjectCreationMode) -> Object* { return nullptr; }, false);
        });
    }
};
} // namespace

TEST_F(CreationTest, ANewGameObjectIsActiveAndHasOnlyATransform)
{
    const GameObject& created = CreateGameObjectWithTransform();

    EXPECT_STREQ(created.GetName(), "New Game Object");
    EXPECT_TRUE(created.IsActive());
    EXPECT_EQ(created.GetLayer(), 0u);
    EXPECT_EQ(created.GetTag(), 0u);
    EXPECT_THAT(ComponentClassesOf(created), ElementsAre("Transform"));
}

TEST_F(CreationTest, RequirementsReachSubclassesAndAreAddedFirst)
{
    // The requirement reaches MeshRenderer through the class it derives from; the undefined class
    // gives an empty list and not an error.
    EXPECT_THAT(GetRequiredComponentClasses(ClassID::MeshRenderer), ElementsAre(ClassID::Transform));
    EXPECT_THAT(GetRequiredComponentClasses(ClassID::Undefined), IsEmpty());
    EXPECT_FALSE(ComponentClassAllowsMultiple(ClassID::Undefined));

    // The first name carries a namespace prefix and is still found. The unknown one is logged and
    // skipped without ending the call, and AudioSource may be added twice.
    const GameObject& created =
        CreateGameObjectWithComponents("Host", {"VeltoEngine.FlareLayer", "Nothing", "AudioSource", "AudioSource"});

    // FlareLayer needs a Camera, which nobody asked for by name; it is added just before the layer
    // that depends on it.
    EXPECT_THAT(ComponentClassesOf(created),
                ElementsAre("Transform", "Camera", "FlareLayer", "AudioSource", "AudioSource"));
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Can't add component because class 'Nothing' doesn't exist!"));
}

// Every engine requirement whose classes this system registers, each reaching the subclasses of its dependent:
// renderers, filters, particle systems, cameras, lights, bodies, GUI elements, audio and colliders need a Transform,
// the camera layers a Camera; a class with no requirement needs nothing. The table follows the classes registered, so
// this runs with the engine's own.
class EngineRequirementTest : public ObjectTest
{
    // The base version is not called: the engine's classes take the place of the fixture's set and
    // are not added to it.
    void RegisterTestClasses() override { RegisterEngineClasses(); }
};

TEST_F(EngineRequirementTest, EachRequirementInForceNamesWhatItsClassesNeed)
{
    const std::pair<ClassID, std::vector<ClassID>> cases[] = {
        {ClassID::MeshRenderer, {ClassID::Transform}},
        {ClassID::SkinnedMeshRenderer, {ClassID::Transform}},
        {ClassID::MeshFilter, {ClassID::Transform}},
        {ClassID::ParticleSystem, {ClassID::Transform}},
        {ClassID::ParticleSystemRenderer, {ClassID::Transform}},
        {ClassID::Camera, {ClassID::Transform}},
        {ClassID::Light, {ClassID::Transform}},
        {ClassID::Rigidbody, {ClassID::Transform}},
        {ClassID::GUIText, {ClassID::Transform}},
        {ClassID::AudioSource, {ClassID::Transform}},
        {ClassID::AudioListener, {ClassID::Transform}},
        {ClassID::BoxCollider, {ClassID::Transform}},
        {ClassID::FlareLayer, {ClassID::Camera}},
        {ClassID::GUILayer, {ClassID::Camera}},
        {ClassID::GameObject, {}},
        {ClassID::Transform, {}},
    };
    for (const auto& [classID, required] : cases)
    {
        const std::span<const ClassID> found = GetRequiredComponentClasses(classID);
        // The span is copied into a vector because spans cannot be compared with ==.
        EXPECT_EQ(std::vector<ClassID>(found.begin(), found.end()), required) << ClassIDToString(classID);
    }
}

TEST_F(CreationTest, ARefusalGivesItsReasonToTheCaller)
{
    // The host needs its camera for the second case, where another one is refused as a duplicate.
    GameObject& host = CreateGameObjectWithComponents("Host", {"Camera"});
    const std::pair<const char*, const char*> cases[] = {
        {"GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {"Camera",
         "Can't add component 'Camera' to Host because such a component is already added to the game object!"},
        {"MonoBehaviour", "Can't add script behaviour because the script couldn't be found."},
        {"Renderer", "Cannot add component of type 'Renderer' because it is abstract. Add component of type that is "
                     "derived from 'Renderer' instead."},
    };
    std::string error;
    for (const auto& [name, reason] : cases)
    {
        // The same string serves all the cases, so each refusal has to replace the reason that the
        // one before left in it.
        EXPECT_EQ(AddComponentByName(host, name, &error), nullptr);
        EXPECT_EQ(error, reason);
    }

    // Asked by class, as a script type asks, the adder refuses the same.
    EXPECT_EQ(AddComponent(host, ClassID::GameObject, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'GameObject' is not derived from Component.");

    // Only a stored game object that may not be edited is a generated prefab.
    host.SetPersistent(true);
    // The three calls from here on try the conditions one by one: stored alone is accepted, not
    // editable alone is accepted, and only both together are refused.
    EXPECT_NE(AddComponent(host, ClassID::AudioSource, nullptr, &error), nullptr);
    host.SetPersistent(false);
    host.SetHideFlags(HideFlags::NotEditable);
    EXPECT_NE(AddComponent(host, ClassID::AudioSource, nullptr, &error), nullptr);
    host.SetPersistent(true);
    EXPECT_EQ(AddComponent(host, ClassID::AudioSource, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'AudioSource' to Host because the game object is a generated prefab and can "
                     "only be modified through an AssetPostprocessor.");
    // Transform and Camera came with the host and the two accepted audio sources make four; no
    // refusal has added anything.
    EXPECT_EQ(host.GetComponentCount(), 4u);
    EXPECT_TRUE(m_Log.IsEmpty());

    // A script's call gets nothing back, and the reason goes to the log as plain information, not as an error.
    EXPECT_EQ(AddComponentByClassName(host, "NoSuchClass"), nullptr);
    EXPECT_THAT(m_Log.Messages(), ElementsAre("Can't add component because class 'NoSuchClass' doesn't exist!"));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
    EXPECT_EQ(host.GetComponentCount(), 4u);
}

// Reset before it is attached, then after it has its place: reset again, from its context, and loaded as made by code.
TEST_F(ComponentMakingTest, ANewComponentIsResetAttachedResetAndLoadedInThatOrder)
{
    GameObject& host = CreateGameObjectWithTransform("Host");
    MadeInSteps::s_Steps.clear();
    ASSERT_NE(AddComponent(host, MadeInSteps::kClassID), nullptr);
    // The first OnLoaded belongs to the attachment, the second to the creation from code. The
    // defaults are set both before and after attaching, but the reset from context comes only once
    // the component has its game object.
    EXPECT_THAT(MadeInSteps::s_Steps,
                ElementsAre("ResetDefaults", "OnLoaded 8", "ResetDefaults", "ResetFromContext", "OnLoaded 4"));

    std::string error;
    // The class is registered and passes the checks, but its maker returns null. That has to end
    // in a message, and the count stays at two: the transform and the component made above.
    EXPECT_EQ(AddComponent(host, kUnmakeable, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Unmakeable' can't be produced.");
    EXPECT_EQ(host.GetComponentCount(), 2u);
}

TEST_F(CreationTest, AMissingAbstractRequirementIsLoggedWithItsCandidates)
{
    // The marker shows that the caller's string is left alone. The requirement is an abstract
    // class, which cannot be added on the caller's behalf, so the message in the log names the
    // concrete classes to choose from.
    std::string error = "untouched";
    EXPECT_EQ(AddComponentByName(CreateGameObjectWithTransform("Host"), "AudioEchoFilter", &error), nullptr);

    EXPECT_EQ(error, "untouched");
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Adding component failed. Add required component of type 'AudioListener' "
                                            "or 'AudioSource' to the game object 'Host' first."));
}

TEST_F(CreationTest, AddingEndsQuietlyWhenAReceiverDestroysTheComponentOrTheGameObject)
{
    GameObject& host = Make("Host");
    const Probe& bystander = AddProbe(host);
    Probe& receiver = ProbeOf(host);
    // The bystander was added after the receiver, so its turn comes later. Its last argument is
    // remembered to show that a component destroyed by the receiver is not announced any further.
    const Object* lastAnnounced = bystander.lastArgument.AsObject();

    // At this moment the receiver's last argument is the component just added, so the hook
    // destroys the very object that AddComponent is about to return. The caller gets null in place
    // of a dangling pointer.
    receiver.Once("OnDidAddComponent", [&] { DestroyObjectImmediate(receiver.lastArgument.AsObject()); });
    EXPECT_EQ(AddComponent(host, ClassID::Camera), nullptr);
    EXPECT_EQ(bystander.lastArgument.AsObject(), lastAnnounced);

    // FlareLayer needs a Camera and the one added above is gone, so this call has two components
    // to add when the first announcement already destroys the host.
    receiver.Once("OnDidAddComponent", [&] { DestroyObjectImmediate(&host); });
    EXPECT_EQ(AddComponent(host, ClassID::FlareLayer), nullptr);
    // The count takes in the transform and both probes as well as anything newly made, so a
    // component left without its game object would show.
    EXPECT_EQ(CountObjects(ClassID::Component), 0);
    EXPECT_TRUE(m_Log.IsEmpty());
}
