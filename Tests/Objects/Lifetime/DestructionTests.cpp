/*
 * Exercises the destruction of objects: the order in which a hierarchy is deactivated, told and
 * deleted, the requests that are refused, and callbacks that destroy, move or add objects while a
 * destruction is under way. Hooks placed on probes run inside those callbacks. The journal shows
 * what the probes were told, listeners show the deletions themselves, and a count of the objects
 * afterwards shows what is left. Delayed requests are carried out by updates of the delayed call
 * manager, and shutdown takes everything in a fixed order.
 */
#include "Objects/Lifetime/ComponentRemoval.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/NamedObject.h"
#include "Tests/Support/MockObjectStorage.h"
#include "Tests/Support/SceneTest.h"
#include "Tests/Support/TransformTest.h"

#include <map>
#include <random>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr const char* kDestroyedTwice =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char* kIsActivating = "Cannot destroy GameObject while it is being activated or deactivated.";

// An object of the plainest kind: neither a component nor a game object.
class Leftover final : public NamedObject
{
    DECLARE_OBJECT_CLASS_WITH_ID(Leftover, NamedObject, ClassID{212}, false)

public:
    explicit Leftover(MemoryLabel label) : Super(label) {}
};

class DestructionTest : public SceneTest
{
protected:
    void RegisterTestClasses() override
    {
        SceneTest::RegisterTestClasses();
        RegisterObjectClass<Leftover>();
    }

    // `reaction` must outlive the object.
    static void WhenDestroyed(Object& object, std::function<void()>& reaction)
    {
        // The callback is a plain function pointer and cannot capture, so the reaction travels as
        // user data by its address. The event is not looked at: any event sent to the object runs
        // the reaction.
        object.AddListener([](void* data, Object*, ObjectEvent) { (*static_cast<std::function<void()>*>(data))(); },
                           &reaction);
    }
};

// With a component that hears of transform changes, which reach it in the middle of a change of parent.
class DestroyedWhileMovingTest : public DestructionTest
{
protected:
    void RegisterTestClasses() override
    {
        DestructionTest::RegisterTestClasses();
        RegisterObjectClass<HierarchyProbe>({.initialize = HierarchyProbe::InitializeClass});
    }

    void TearDown() override
    {
        // The hook is static and may hold references to a finished test's locals, so it is cleared
        // before the base class takes the scene down.
        HierarchyProbe::s_OnMessage = nullptr;
        DestructionTest::TearDown();
    }

    static GameObject& MakeListening(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = Make(name, parent);
        AddComponent(gameObject, HierarchyProbe::kClassID);
        return gameObject;
    }
};

// Does random things to random game objects, also from inside the callbacks that those things cause.
class MischiefTest : public DestructionTest
{
protected:
    void Populate()
    {
        for (int count = 0; count < 12; ++count)
        {
            // Pick chooses among the nodes made so far, so the first node becomes a root and each
            // later one hangs below an earlier one. That gives a random tree without cycles.
            GameObject& made = Make("Node", Pick());
            AddProbe(made);
            m_Nodes.push_back(&made);
        }
        // The hooks are laid only after all twelve nodes exist, so that building the tree sets
        // none of them off.
        for (const PPtr<GameObject> node : m_Nodes)
        {
            WhenDestroyed(*node, m_Act);
            WhenDestroyed(ProbeOf(*node), m_Act);
            for (const char* event : {"Enable", "Deactivate", "WillDestroy", "OnLayersChanged", "OnDidAddComponent"})
                ProbeOf(*node).Once(event, m_Act);
        }
    }

    void Act()
    {
        // Pick gives null when the list is empty or when the chosen node has already been
        // destroyed by an earlier deed.
        GameObject* target = Pick();
        if (!target)
            return;
        // The deeds include senseless ones on purpose of chance: the probe to destroy may be gone
        // already, and the new parent may be null, the target itself or one of its descendants.
        // Any of them may run hooks that call Act again in the middle of this one.
        const std::function<void()> deeds[] = {
            [&] { DestroyObjectImmediate(target); },
            [&] { DestroyObjectImmediate(target->QueryComponent<Probe>()); },
            [&] { Move(*target, Pick()); },
            [&] { target->Activate(); },
            [&] { target->Deactivate(); },
            [&] { target->SetActiveRecursively(true); },
            [&] { target->SetLayer(1); },
            [&] { AddComponent(*target, ClassID::FlareLayer); },
        };
        deeds[m_Random() % std::size(deeds)]();
    }

    void DestroyAll()
    {
        // The list is emptied before the first node goes, so hooks that run during the clean-up
        // find no target and do nothing.
        for (const PPtr<GameObject> node : std::exchange(m_Nodes, {}))
            DestroyObjectImmediate(node.Get());
    }

private:
    GameObject* Pick() { return m_Nodes.empty() ? nullptr : m_Nodes[m_Random() % m_Nodes.size()].Get(); }

    // The fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937 m_Random{1};
    // PPtr is used instead of a raw pointer because nodes die at any time; a dead one then reads
    // as null.
    std::vector<PPtr<GameObject>> m_Nodes;
    // A member and not a local, because WhenDestroyed keeps its address for as long as the nodes
    // live.
    std::function<void()> m_Act = [this] { Act(); };
};
} // namespace

TEST_F(DestructionTest, AHierarchyIsDeactivatedUpwardsToldDownwardsAndThenDeleted)
{
    GameObject& keeper = Make("Keeper");
    GameObject& top = Make("Top", &keeper);
    GameObject& child = Make("Child", &top);
    // When the child is told, the top has already been deactivated: the deactivation of the whole
    // hierarchy is over before the first WillDestroy.
    ProbeOf(child).Once("WillDestroy",
                        [&] { EXPECT_EQ(ProbeOf(top).lastDeactivateMode, DeactivateMode::GameObjectDestroyed); });
    std::vector<std::string> deleted;
    const auto note = [](void* list, Object* sender, ObjectEvent) {
        static_cast<std::vector<std::string>*>(list)->push_back(sender->GetClassName() + " " + sender->GetName());
    };
    for (Object* object : std::initializer_list<Object*>{&top, top.GetTransform(), &child})
        object->AddListener(note, &deleted);

    DestroyObjectImmediate(&top);

    EXPECT_THAT(TakeJournal(),
                ElementsAre("Deactivate Child", "Deactivate Top", "WillDestroy Top", "WillDestroy Child"));
    // Deletion runs from the leaves upwards, and a game object goes after its components. The
    // transform can still report the name Top because the game object it takes that name from is
    // alive at that point.
    EXPECT_THAT(deleted, ElementsAre("GameObject Child", "Transform Top", "GameObject Top"));
    EXPECT_EQ(keeper.GetTransform()->GetChildCount(), 0u);
    EXPECT_EQ(CountObjects(ClassID::GameObject), 1);
    // What is left is Keeper's transform and its probe.
    EXPECT_EQ(CountObjects(ClassID::Component), 2);
}

TEST_F(DestructionTest, AComponentGoesAloneUnlessAnotherDependsOnIt)
{
    // Asking for the flare layer also brings the camera it requires, which sets up the dependence
    // tested here.
    GameObject& host = CreateGameObjectWithComponents("Host", {"FlareLayer"});
    Component* camera = host.GetComponentExact(ClassID::Camera);
    TakeJournal();

    DestroyObjectImmediate(camera);
    DestroyObjectImmediate(host.GetTransform());
    EXPECT_THAT(m_Log.Errors(), ElementsAre("Can't remove Camera because FlareLayer depends on it",
                                            testing::StartsWith("Can't destroy Transform component.")));

    // By the time of WillDestroy the camera must already have been deactivated, with the mode that
    // tells the loss of one component from the loss of the whole game object.
    static_cast<Probe*>(camera)->Once("WillDestroy", [&] {
        EXPECT_EQ(static_cast<Probe*>(camera)->lastDeactivateMode, DeactivateMode::ComponentDestroyed);
    });
    // Skipping the check removes the camera although the flare layer still needs it, and the layer
    // stays behind without one.
    DestroyObjectImmediate(camera, DependencyCheck::Skip);
    EXPECT_THAT(TakeJournal(), ElementsAre("Deactivate Host", "WillDestroy Host"));
    EXPECT_THAT(ComponentClassesOf(host), ElementsAre("Transform", "FlareLayer"));

    // On an inactive game object it is not deactivated again; one without a game object is simply destroyed.
    host.Deactivate();
    TakeJournal();
    DestroyObjectImmediate(host.GetComponentExact(ClassID::FlareLayer));
    EXPECT_THAT(TakeJournal(), ElementsAre("WillDestroy Host"));
    DestroyObjectImmediate(CreateObject<StandIn::AudioSource>());
    EXPECT_THAT(TakeJournal(), ElementsAre(testing::StartsWith("WillDestroy")));
    EXPECT_EQ(CountObjects(ClassID::AudioSource), 0);
    // These are still the two refusals from the beginning; the later destructions logged nothing.
    EXPECT_EQ(m_Log.Errors().size(), 2u);
}

TEST_F(DestructionTest, OnlyAListedComponentMayBeRemoved)
{
    const Component* loose = CreateObject<StandIn::AudioSource>();
    // The marker text makes it visible that the call overwrites the caller's string.
    std::string error = "stale";
    EXPECT_FALSE(CanRemoveComponent(*loose, ClassID::Undefined, error));
    EXPECT_EQ(error, "");
    EXPECT_TRUE(CanRemoveComponent(ProbeOf(Make("Host")), ClassID::Undefined, error));
}

TEST_F(DestructionTest, IsRefusedForBundlesAndInsideForbiddenCallbacks)
{
    GameObject& host = Make("Host");
    // Null is passed over without a word, which is why the four requests give only three errors.
    DestroyObjectImmediate(nullptr);
    DestroyObjectImmediate(CreateObject<StandIn::AssetBundle>());
    SetImmediateDestroyForbidden(true);
    DestroyObjectImmediate(&ProbeOf(host));
    DestroyObjectImmediate(&host);

    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_EQ(CountObjects(ClassID::AssetBundle), 1);
    EXPECT_THAT(m_Log.Errors(),
                ElementsAre(testing::StartsWith("Destroying AssetBundle directly is not permitted.\n"),
                            testing::StartsWith("Destroying components immediately is not permitted"),
                            testing::StartsWith("Destroying GameObjects immediately is not permitted")));
}

TEST_F(DestructionTest, IsRefusedDuringAnActivationPass)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    // Children are deactivated first, so the child has had its turn when this hook runs. It still
    // belongs to the pass and is refused like its parent; the probe gets the message for
    // components.
    ProbeOf(parent).Once("Deactivate", [&] {
        for (Object* object : std::initializer_list<Object*>{&parent, &child, &ProbeOf(parent)})
            DestroyObjectImmediate(object);
    });

    parent.Deactivate();

    EXPECT_THAT(m_Log.Errors(),
                ElementsAre(kIsActivating, kIsActivating,
                            "Cannot destroy Component while GameObject is being activated or deactivated."));
}

TEST_F(DestructionTest, ADyingObjectCannotBeDestroyedMovedRevivedOrExtended)
{
    GameObject& refuge = Make("Refuge");
    GameObject& host = Make("Host");
    std::string error;
    ProbeOf(host).Once("WillDestroy", [&] {
        DestroyObjectImmediate(&host);
        DestroyObjectImmediate(&ProbeOf(host));
        EXPECT_FALSE(Move(host, &refuge));
        host.Activate();
        EXPECT_FALSE(host.IsActive());
        EXPECT_EQ(AddComponent(host, ClassID::Camera, nullptr, &error), nullptr);
    });

    DestroyObjectImmediate(&host);

    EXPECT_EQ(error, "Can't add component 'Camera' to Host because the game object is being destroyed.");
    // Only the two repeated destructions reach the log. The move and the activation are refused
    // silently, and AddComponent gives its reason to the caller.
    EXPECT_THAT(m_Log.Errors(), ElementsAre(kDestroyedTwice, kDestroyedTwice));
}

TEST_F(DestructionTest, ChildrenNotYetToldMayLeaveDieOrGrow)
{
    GameObject& top = Make("Top");
    GameObject& first = Make("First", &top);
    GameObject& leaving = Make("Leaving", &top);
    GameObject& dying = Make("Dying", &top);
    GameObject& growing = Make("Growing", &top);
    // First is the first child to be told, so its three siblings are still waiting when the hook
    // moves one away, destroys another and gives the last a child.
    ProbeOf(first).Once("WillDestroy", [&] {
        Move(leaving, nullptr);
        DestroyObjectImmediate(&dying);
        Make("Grown", &growing);
    });

    DestroyObjectImmediate(&top);

    // The entries date from after Grown was made. Leaving and Dying are no longer among the
    // children to be told, while Grown, added below a child that was still waiting, is told along
    // with it.
    EXPECT_THAT(TakeJournal(), ElementsAre("WillDestroy Growing", "WillDestroy Grown"));
    EXPECT_EQ(CountObjects(ClassID::GameObject), 1);
    // Leaving was deactivated together with the hierarchy before the hook ran, so its move to the
    // root must also have made it active again.
    EXPECT_TRUE(leaving.IsActive());
}

TEST_F(DestructionTest, ACallbackMayDestroyAnAncestorOfWhatIsBeingDestroyed)
{
    // Four cases: the whole child or only its probe is destroyed, and the hook strikes at the
    // deactivation or at WillDestroy. This Deactivate stems from a destruction and not from an
    // activation pass, so destroying the parent is not refused.
    for (const bool wholeChild : {true, false})
    {
        for (const char* event : {"Deactivate", "WillDestroy"})
        {
            GameObject& parent = Make("Parent");
            GameObject& child = Make("Child", &parent);
            ProbeOf(child).Once(event, [&] { DestroyObjectImmediate(&parent); });

            // The hook takes the parent, and the child with it, in the middle of this call, which
            // must then not destroy the same objects a second time.
            DestroyObjectImmediate(wholeChild ? static_cast<Object*>(&child) : &ProbeOf(child));

            EXPECT_EQ(CountObjects(ClassID::GameObject) + CountObjects(ClassID::Component), 0) << event;
        }
    }
}

// The moved object hears of its new place before it learns that it is now inactive.
TEST_F(DestroyedWhileMovingTest, AnInactiveNewParentDestroyedByAReceiverTakesTheMovedObjectDownInOrder)
{
    for (const ReparentMode mode : {ReparentMode::KeepWorldValues, ReparentMode::KeepLocalValues})
    {
        GameObject& hidden = Make("Hidden");
        hidden.Deactivate();
        GameObject& moved = MakeListening("Moved");
        MakeListening("Leaf", &moved);
        TakeJournal();
        HierarchyProbe::s_OnMessage = [&](HierarchyProbe&, int) {
            HierarchyProbe::s_OnMessage = nullptr;
            // The destruction strikes before the move has switched the object off for its inactive
            // parent. The probe must nevertheless be unregistered by the time it is told.
            ProbeOf(moved).Once("WillDestroy", [&] { EXPECT_FALSE(ProbeOf(moved).IsRegistered()); });
            DestroyObjectImmediate(&hidden);
        };

        moved.GetTransform()->SetParent(hidden.GetTransform(), mode);

        // Hidden was inactive from the start and is not deactivated again. Moved and Leaf are,
        // child first, and only then is the hierarchy told from the top down.
        EXPECT_THAT(TakeJournal(), ElementsAre("Deactivate Leaf", "Deactivate Moved", "WillDestroy Hidden",
                                               "WillDestroy Moved", "WillDestroy Leaf"));
        EXPECT_EQ(CountObjects(ClassID::GameObject), 0);
        EXPECT_TRUE(m_Log.IsEmpty());
    }
}

TEST_F(DestructionTest, AnObjectInAnActivationPassOutlivesItsParentAsARoot)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    ProbeOf(child).Once("Deactivate", [&] { DestroyObjectImmediate(&parent); });

    child.Deactivate();

    // The child is inside its own pass and cannot be deleted with its parent. It is cut loose as a
    // root and is the one object left, and the refusal is logged.
    EXPECT_EQ(CountObjects(ClassID::GameObject), 1);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_THAT(m_Log.Errors(), Contains(kIsActivating));
}

TEST_F(DestructionTest, ADelayedDestructionWaitsForAPassAndForgetsADeadObject)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent);
    DestroyObjectDelayed(&parent);
    // The child dies with its parent before its own request comes up. That request must then find
    // nothing and log nothing.
    DestroyObjectDelayed(&child);
    DestroyObjectDelayed(&Make("Later"), 5.0f);

    GetDelayedCallManager()->Update(DelayedCallMode::EndOfFrame);
    // The end of the frame is not one of the passes that carry out these requests, so all three
    // objects are still there.
    EXPECT_EQ(CountObjects(ClassID::GameObject), 3);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    // The one left is Later, whose five seconds have not passed; it stays through the rest of the
    // test.
    EXPECT_EQ(CountObjects(ClassID::GameObject), 1);

    // A fixed step that comes first takes it as well.
    DestroyObjectDelayed(&Make("Falling"));
    GetDelayedCallManager()->Update(DelayedCallMode::AfterFixedStep);
    EXPECT_EQ(CountObjects(ClassID::GameObject), 1);
    EXPECT_TRUE(m_Log.IsEmpty());

    // A refused destruction is tried once, not again in the frames after.
    GameObject& kept = Make("Kept");
    DestroyObjectDelayed(kept.GetTransform());
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    // Half a second brings a new frame but does not make Later due. A second attempt on the
    // refused transform would log a second error.
    BeginFrameAfter(0.5);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    EXPECT_THAT(m_Log.Errors(), ElementsAre(testing::StartsWith("Can't destroy Transform component.")));
}

TEST_F(DestructionTest, AnObjectThatIsNoComponentNorGameObjectGoesAtOnce)
{
    DestroyObjectImmediate(CreateObject<Leftover>());
    EXPECT_EQ(CountObjects(Leftover::kClassID), 0);
    EXPECT_TRUE(m_Log.IsEmpty());
}

TEST_F(DestructionTest, StoredObjectsOfAHierarchyLeaveTheirFile)
{
    MockObjectStorage storage;
    GameObject& host = Make("Host");
    host.SetPersistent(true);

    // An expectation without a count means exactly one call, so the test fails if the host is not
    // taken out of its file and also if that happens twice.
    EXPECT_CALL(storage, MakeObjectUnpersistent(host.GetInstanceID(), UnpersistMode::RemoveFromFile));
    DestroyObjectImmediate(&host);
}

TEST_F(DestructionTest, ByIDsSkipsAbsentRepeatedAndMeanwhileDestroyedObjects)
{
    Object* first = CreateObject<StandIn::AssetBundle>();
    Object* second = CreateObject<StandIn::AssetBundle>();
    std::function<void()> destroySecond = [&] { DestroySingleObject(second); };
    WhenDestroyed(*first, destroySecond);

    // The first entry destroys the first bundle, whose listener destroys the second. Then 5000
    // leads to no object, the repeated ID to one already gone, and the last to one that died
    // through the listener.
    const InstanceID ids[] = {first->GetInstanceID(), 5000, first->GetInstanceID(), second->GetInstanceID()};
    DestroyObjectsByInstanceIDs(ids);

    EXPECT_EQ(CountObjects(ClassID::AssetBundle), 0);
}

TEST_F(DestructionTest, EverythingGoesAtShutdownTheSceneFirstAndTheManagersLast)
{
    Make("Scene");
    Make("Kept").SetHideFlags(HideFlags::DontSave);
    GameObject& prefab = Make("Prefab");
    prefab.SetPersistent(true);
    Object* keptAsset = CreateObject<StandIn::AssetBundle>();
    keptAsset->SetHideFlags(HideFlags::DontSave);
    // A listener receives a single pointer, so the names to look up and the order to fill travel
    // together.
    struct Deletions
    {
        std::map<const Object*, std::string> names;
        std::vector<std::string> order;
    } deletions;
    deletions.names = {{GetTimeManager(), "time"},
                       {GetManagerPtrFromContext(ManagerSlot::DelayedCallManager), "delayed calls"},
                       {keptAsset, "kept asset"},
                       {&prefab, "prefab"}};
    for (const auto& [object, name] : deletions.names)
    {
        // The map's keys point to const only for the lookup; adding a listener needs the object
        // itself.
        const_cast<Object*>(object)->AddListener(
            [](void* data, Object* sender, ObjectEvent) {
                auto& found = *static_cast<Deletions*>(data);
                found.order.push_back(found.names.at(sender));
            },
            &deletions);
    }
    // Empties the journal of whatever the preparations left in it.
    TakeJournal();

    DestroyAllObjects();

    // A stored prefab is deleted without a word.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("Deactivate Scene", "WillDestroy Scene", "Deactivate Kept", "WillDestroy Kept"));
    // The stored prefab goes before the asset that is only marked as not to be saved. The managers
    // follow after both, the delayed calls before the time.
    EXPECT_THAT(deletions.order, ElementsAre("prefab", "kept asset", "delayed calls", "time"));
    EXPECT_EQ(GetTimeManager(), nullptr);
    EXPECT_EQ(CountObjects(ClassID::Object), 0);
}

// The address sanitiser is this test's main judge.
TEST_F(MischiefTest, CallbacksThatDestroyMoveAndActivateAtRandomLeaveNothingBehind)
{
    for (int round = 0; round < 300; ++round)
    {
        // Each round starts from an empty list and builds a new tree. The count is taken once
        // after the last round, so an object left behind by any of the 300 still shows.
        Populate();
        for (int deed = 0; deed < 12; ++deed)
            Act();
        DestroyAll();
    }
    EXPECT_EQ(CountObjects(ClassID::GameObject) + CountObjects(ClassID::Component), 0);
}
