/*
 * Checks when a behaviour joins and leaves its managers, and in what order a pass calls the ones
 * that joined. A test class appends to one shared string when it is registered, unregistered or
 * updated, so a whole sequence of events can be compared as text. The fixture's helpers spawn
 * behaviours, run a pass and take the string, which empties it for the next expectation. Events
 * from before a pass therefore stand in front of the pass's own.
 */
#include "Objects/Behaviour.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Managers/BehaviourManagers.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Objects/Transform.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

namespace
{
// "+a" and "-a" when behaviour a joins and leaves its managers; "a" for its update.
std::string s_Trace;

class TracedBehaviour final : public Behaviour
{
    DECLARE_OBJECT_CLASS_WITH_ID(TracedBehaviour, Behaviour, ClassID{219}, false)

public:
    using Behaviour::Behaviour;

    void Update() override
    {
        // The name is written before the action runs, so whatever the action causes follows it in
        // the trace.
        s_Trace += GetName();

        // Taken out first, since the action may destroy this behaviour.
        if (const std::function<void()> action = std::exchange(m_NextUpdate, nullptr))
            action();
    }

    void FixedUpdate() override { s_Trace += "fixed"; }
    void LateUpdate() override { s_Trace += "late"; }

    // Read only in AddToManager, so a new value has no effect until the behaviour next joins.
    std::int32_t m_Order = 0;
    std::function<void()> m_NextUpdate;

private:
    void AddToManager() override
    {
        s_Trace += std::string("+") + GetName();
        GetBehaviourManager().AddToPending(m_UpdateNode, m_Order);
        GetFixedBehaviourManager().AddToPending(m_FixedNode, m_Order);
        GetLateBehaviourManager().AddToPending(m_LateNode, m_Order);
    }

    // Goes through the nodes and not the managers, so it works the same for a node that is still
    // pending.
    void RemoveFromManager() override
    {
        s_Trace += std::string("-") + GetName();
        for (BehaviourListNode* node : {&m_UpdateNode, &m_FixedNode, &m_LateNode})
            node->RemoveFromList();
    }

    // One node per manager, since the behaviour is in three lists at the same time.
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedNode{this};
    BehaviourListNode m_LateNode{this};
};

class BehaviourTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterObjectClass<TracedBehaviour>(); }

    // Enabled, on an active game object of its own.
    static TracedBehaviour& Spawn(const char* name, std::int32_t order = 0)
    {
        TracedBehaviour& behaviour = *CreateObject<TracedBehaviour>();
        // Must come before AttachComponent, which makes the behaviour join with the order it has
        // then.
        behaviour.m_Order = order;
        CreateGameObjectWithTransform(name).AttachComponent(behaviour);
        // Drops the "+" entry of joining, and also anything traced before this call.
        s_Trace.clear();
        return behaviour;
    }

    static void SetParent(Behaviour& child, Behaviour& parent)
    {
        child.GetGameObject()->GetTransform()->SetParent(parent.GetGameObject()->GetTransform());
    }

    static std::string TakeTrace() { return std::exchange(s_Trace, {}); }

    static std::string Pass(BaseBehaviourManager& manager = GetBehaviourManager())
    {
        manager.Update();
        return TakeTrace();
    }
};

TEST_F(BehaviourTest, IsRegisteredExactlyWhileEnabledAndActive)
{
    TracedBehaviour& a = Spawn("a");
    a.SetEnabled(true);
    a.SetEnabled(false);
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Only real changes count: the first call finds the behaviour enabled already and the third
    // finds it disabled.
    EXPECT_EQ(TakeTrace(), "-a+a");

    a.GetGameObject()->Deactivate();
    EXPECT_TRUE(a.IsEnabled());
    a.SetEnabled(false);
    a.SetEnabled(true);
    // Deactivating gave "-a"; toggling the flag on an inactive object adds nothing, and the pass
    // finds nobody to update.
    EXPECT_EQ(Pass(), "-a");

    a.GetGameObject()->Activate();
    EXPECT_EQ(Pass(), "+aa");
}

TEST_F(BehaviourTest, OnlyTheEnabledFlagIsStored)
{
    TracedBehaviour& source = Spawn("a");
    TracedBehaviour& copy = Spawn("b");
    dynamic_array<std::uint8_t> bytes;
    WriteObjectToBuffer(source, bytes, kTransferLiveCopy);
    // One byte for the flag and three of padding up to the four-byte boundary; m_Order is not
    // written.
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()), testing::ElementsAre(1, 0, 0, 0));

    source.SetEnabled(false);
    CopySerializedState(source, copy);
    // Copying a cleared flag into an enabled behaviour makes it leave its managers, just as
    // SetEnabled(false) does.
    EXPECT_EQ(Pass(), "-a-b");

    // A hidden toggle (0x101), aligned after it (0x4000).
    TypeTree tree;
    BuildTypeTree(source, tree, kNoTransferFlags);
    const TypeTree* enabled = FindTypeTreeNodeByPath(tree, "m_Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetType(), "UInt8");
    EXPECT_EQ(enabled->m_MetaFlags, 0x4101);
}

// Loading follows the game object's activity: one with no game object, or an inactive one, does not join.
TEST_F(BehaviourTest, OnlyAnActiveGameObjectLetsItsBehaviourJoin)
{
    TracedBehaviour& loose = *CreateObject<TracedBehaviour>();
    loose.OnLoaded(LoadMode::Default);
    loose.SetEnabled(false);
    loose.SetEnabled(true);
    EXPECT_FALSE(loose.IsRegistered());

    TracedBehaviour& a = Spawn("a");
    a.GetGameObject()->Deactivate();
    a.OnLoaded(LoadMode::Default);
    EXPECT_EQ(TakeTrace(), "-a");
    a.GetGameObject()->Activate();
    EXPECT_EQ(TakeTrace(), "+a");
}

TEST_F(BehaviourTest, EachManagerCallsItsOwnOperation)
{
    Spawn("a");

    EXPECT_EQ(Pass(GetFixedBehaviourManager()), "fixed");
    EXPECT_EQ(Pass(GetLateBehaviourManager()), "late");
    // A separate manager that AddToManager never uses, so its pass calls nothing.
    EXPECT_EQ(Pass(GetUpdateManager()), "");
}

TEST_F(BehaviourTest, PassesGoByOrderKeyAndThenByOrderOfRegistration)
{
    Spawn("a", 5);
    Spawn("b");
    Spawn("c", -10);
    Spawn("d");

    // Keys are c -10, b 0, d 0 and a 5; b precedes d because it was spawned first.
    EXPECT_EQ(Pass(), "cbda");
    EXPECT_EQ(Pass(), "cbda");
}

TEST_F(BehaviourTest, OneEnabledDuringAPassWaitsForTheNextAndGoesLast)
{
    TracedBehaviour& a = Spawn("a");
    TracedBehaviour& b = Spawn("b");
    Spawn("c");
    TracedBehaviour& d = Spawn("d");
    d.SetEnabled(false);
    d.m_Order = 7;
    a.m_NextUpdate = [&] {
        b.SetEnabled(false);
        b.SetEnabled(true);
        d.SetEnabled(true);
    };

    // "-d" dates from before the pass. Then a runs and its action puts b and d among the pending,
    // so only c is left to update.
    EXPECT_EQ(Pass(), "-da-b+b+dc");
    // Having rejoined, b now follows c within order 0, and d comes last with order 7.
    EXPECT_EQ(Pass(), "acbd");
}

TEST_F(BehaviourTest, AnUpdateMayDestroyEarlierAndLaterBehavioursAndItself)
{
    TracedBehaviour& a = Spawn("a");
    TracedBehaviour& b = Spawn("b");
    TracedBehaviour& c = Spawn("c");
    Spawn("d");
    TracedBehaviour& e = Spawn("e", 1);
    b.m_NextUpdate = [&] {
        DestroyObjectImmediate(&c);
        SetParent(a, b);
        SetParent(e, a);
        // Has to be the last step: the tree is now b over a over e, so this destroys the three of
        // them, b included.
        DestroyObjectImmediate(b.GetGameObject());
    };

    // Children leave before their parents, hence e, a, b. The pass still reaches d although its
    // current entry and its neighbours are gone.
    EXPECT_EQ(Pass(), "ab-c-e-a-bd");
    EXPECT_EQ(Pass(), "d");
}

TEST_F(BehaviourTest, AnUpdateMayMoveBehavioursUnderAnInactiveParent)
{
    TracedBehaviour& asleep = Spawn("z");
    asleep.GetGameObject()->Deactivate();
    TracedBehaviour& a = Spawn("a");
    TracedBehaviour& b = Spawn("b");
    Spawn("c");
    a.m_NextUpdate = [&] {
        SetParent(b, a);
        SetParent(a, asleep);
    };
    // Moving b under a changes no activity; moving a under the inactive z takes both out, child
    // first, before b had its turn.
    EXPECT_EQ(Pass(), "a-b-ac");

    asleep.GetGameObject()->Activate();
    TakeTrace();
    // Only c had stayed registered. The others join child first, so b, a and z follow it.
    EXPECT_EQ(Pass(), "cbaz");
}

TEST_F(BehaviourTest, AManagerThatDiesFirstLeavesItsNodesUnlinked)
{
    BehaviourListNode active(&Spawn("a"));
    BehaviourListNode pending(&Spawn("b"));
    {
        UpdateManager manager;
        manager.AddToPending(active, 0);
        EXPECT_EQ(Pass(manager), "a");
        // Added after the pass, so this node is still pending when the manager is destroyed, while
        // the other is already in the active list.
        manager.AddToPending(pending, 0);
    }

    EXPECT_FALSE(active.IsInList());
    EXPECT_FALSE(pending.IsInList());
}
} // namespace
