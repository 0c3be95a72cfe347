/*
 * Builds small trees of transforms and checks the messages, links and activity that result from
 * moving, reparenting, detaching, destroying and looking them up by path. Listen installs a
 * callback in the static HierarchyProbe hook that appends to m_Heard, so a test builds its tree,
 * calls Listen, acts, and compares the ordered list. Reactions change the tree in the middle of a
 * message, while the code under test is still walking it. Message arguments are bit sets: 1 for
 * position, 2 for rotation, 11 for scale, 32 for a new parent.
 */
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TransformTest.h"

#include <random>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class TransformHierarchyTest : public TransformTest
{
protected:
    // From now on, notes every message as "name:argument" before calling `react`.
    void Listen(std::function<void(std::string_view name)> react = [](std::string_view) {})
    {
        // The name is copied before react runs, because a reaction may destroy the probe that it
        // came from.
        HierarchyProbe::s_OnMessage = [this, react](HierarchyProbe& probe, int argument) {
            const std::string name = probe.GetName();
            m_Heard.push_back(name + ":" + std::to_string(argument));
            react(name);
        };
    }

    static std::vector<Object*> AllTransforms()
    {
        std::vector<Object*> transforms;
        FindObjectsOfClass(ClassID::Transform, &transforms, /*sorted=*/true);
        return transforms;
    }

    std::vector<std::string> m_Heard;
};

TEST_F(TransformHierarchyTest, ChangesTravelDepthFirstAndMoveTheDescendants)
{
    Transform& root = Make("Root");
    Make("Leaf", &Make("First", &root));
    Make("Second", &root);
    Listen();

    root.SetLocalEulerAngles({0, 90, 0});

    // Root hears 2 for its own rotation; those below hear 2 | 1 = 3, since turning an ancestor
    // also shifts their world position. First's whole subtree comes before Second.
    EXPECT_THAT(m_Heard, ElementsAre("Root:2", "First:3", "Leaf:3", "Second:3"));
}

TEST_F(TransformHierarchyTest, ReparentingKeepsWorldValuesOrLocalOnes)
{
    Transform& parent = Make("Parent");
    parent.SetPositionAndRotation({5, 0, 0}, EulerToQuaternion({0.3f, 0.6f, 0.9f}));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child");
    child.SetLocalPosition({1, 2, 3});
    child.SetLocalScale({3, 3, 3});
    Listen();

    // The default mode keeps world values by recomputing the local ones: a scale of 3 under a
    // parent scale of 2 becomes 3 / 2 = 1.5.
    EXPECT_TRUE(child.SetParent(&parent));
    EXPECT_THAT(child.GetPosition(), IsNear(Vector3f(1, 2, 3)));
    EXPECT_THAT(child.GetRotation(), IsNear(Quaternionf::kIdentity));
    EXPECT_THAT(child.GetLocalScale(), IsNear(Vector3f(1.5f, 1.5f, 1.5f)));

    const Vector3f local = child.GetLocalPosition();
    EXPECT_TRUE(child.SetParent(nullptr, ReparentMode::KeepLocalValues));
    EXPECT_EQ(child.GetPosition(), local);
    // Keeping world values sends four messages, 2, 1 and 11 for the values and then 32 for the
    // parent; keeping local ones sends a single 43 = 32 | 11.
    EXPECT_THAT(m_Heard, ElementsAre("Child:2", "Child:1", "Child:11", "Child:32", "Child:43"));
}

TEST_F(TransformHierarchyTest, EachSetterTellsWhatItChangedAndTheChildrenThatTheyMoved)
{
    // Each setter runs on a parent of one child; the child hears the parent's flags with its position moved.
    const auto expectFlags = [&](const char* setter, int flags, const std::function<void(Transform&)>& set) {
        Transform& parent = Make("Parent");
        Make("Child", &parent);
        Listen();
        set(parent);
        // With 2 the child hears 2 | 1 = 3, while 1 and 11 already contain the position bit and
        // arrive unchanged.
        EXPECT_THAT(m_Heard, ElementsAre("Parent:" + std::to_string(flags), "Child:" + std::to_string(flags | 1)))
            << setter;
        m_Heard.clear();
    };
    const Quaternionf turn(0, 1, 0, 1);
    expectFlags("SetLocalPosition", 1, [](Transform& t) { t.SetLocalPosition({1, 0, 0}); });
    expectFlags("SetLocalRotation", 2, [&](Transform& t) { t.SetLocalRotation(turn); });
    expectFlags("SetLocalEulerAngles", 2, [](Transform& t) { t.SetLocalEulerAngles({0, 30, 0}); });
    expectFlags("SetLocalScale", 11, [](Transform& t) { t.SetLocalScale({2, 2, 2}); });
    expectFlags("SetPosition", 1, [](Transform& t) { t.SetPosition({1, 0, 0}); });
    expectFlags("SetRotation", 2, [&](Transform& t) { t.SetRotation(turn); });
    expectFlags("SetRotationUnnormalized", 2, [&](Transform& t) { t.SetRotationUnnormalized(turn); });
    expectFlags("SetWorldRotationAndScale", 11, [](Transform& t) {
        t.SetWorldRotationAndScale(Matrix3x3f().SetScale({2, 3, 4}));
    });
    expectFlags("SetPositionAndRotation", 3, [&](Transform& t) { t.SetPositionAndRotation({1, 0, 0}, turn); });
    expectFlags("SetPositionAndRotationUnnormalized", 3, [&](Transform& t) {
        t.SetPositionAndRotationUnnormalized({1, 0, 0}, turn);
    });
    expectFlags("MoveLocalPointTo", 1, [](Transform& t) { t.MoveLocalPointTo({1, 0, 0}, {}); });
    expectFlags("RotateAroundLocal", 2, [](Transform& t) { t.RotateAroundLocal({0, 1, 0}, 1); });
    expectFlags("RotateAround", 2, [](Transform& t) { t.RotateAround({0, 1, 0}, 1); });

    // The silent setter leaves the messages, and the matrices, to its caller.
    Transform& quiet = Make("Quiet");
    Matrix4x4f matrix;
    quiet.GetLocalToWorldMatrix(matrix);
    Listen();
    quiet.SetPositionAndRotationNoNotify({1, 2, 3}, {0, 0, 0, 2});
    EXPECT_THAT(m_Heard, IsEmpty());
    EXPECT_TRUE(quiet.IsMatrixCached());
    EXPECT_EQ(quiet.GetLocalRotation(), Quaternionf::kIdentity);
    EXPECT_EQ(quiet.GetLocalPosition(), Vector3f(1, 2, 3));
}

// Setting the present parent again succeeds and moves First behind Second. A transform under
// itself or its own descendant would close a loop, so both calls return false and change nothing.
TEST_F(TransformHierarchyTest, TheSameParentMeansLastPlaceAndCyclesAreRefused)
{
    Transform& root = Make("Root");
    Transform& first = Make("First", &root);
    Transform& second = Make("Second", &root);

    EXPECT_TRUE(first.SetParent(&root));
    EXPECT_FALSE(root.SetParent(&root));
    EXPECT_FALSE(root.SetParent(&first));
    EXPECT_THAT(ChildrenOf(root), ElementsAre(&second, &first));
}

TEST_F(TransformHierarchyTest, ASubtreeFollowsTheActivityOfItsNewParent)
{
    Transform& hidden = Make("Hidden");
    hidden.GetGameObject()->Deactivate();
    Transform& moved = Make("Moved");
    const GameObject& leaf = *Make("Leaf", &moved).GetGameObject();

    moved.SetParent(&hidden);
    EXPECT_FALSE(leaf.IsActive());
    hidden.DetachChildren();
    EXPECT_TRUE(leaf.IsActive());
    EXPECT_THAT(ChildrenOf(hidden), IsEmpty());
}

TEST_F(TransformHierarchyTest, WhileAParentDeactivatesNothingMovesInOrOutOfIt)
{
    Transform& parent = Make("Parent");
    Transform& child = Make("Child", &parent);
    Transform& outsider = Make("Outsider");
    std::vector<bool> moved;
    // Runs in the middle of parent's Deactivate. The hook is shared by the probes, so the test on
    // the game object limits the attempts to the child's turn; moving out is tried before moving
    // in, as braces evaluate left to right.
    HierarchyProbe::s_OnDeactivate = [&](HierarchyProbe& probe) {
        if (probe.GetGameObject() == child.GetGameObject())
            moved = {child.SetParent(nullptr), outsider.SetParent(&parent)};
    };
    const LogCapture log;

    parent.GetGameObject()->Deactivate();

    EXPECT_THAT(moved, ElementsAre(false, false));
    const std::string refusal = "Cannot change GameObject hierarchy while activating or deactivating the parent.";
    EXPECT_THAT(log.Errors(), ElementsAre(refusal, refusal));
    EXPECT_THAT(ChildrenOf(parent), ElementsAre(&child));
    EXPECT_TRUE(outsider.SetParent(&parent));
}

TEST_F(TransformHierarchyTest, DetachingStopsAtAChildThatCannotMove)
{
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    // A child under destruction stays in its parent's list and can neither leave nor take
    // children. DetachChildren has to stop there, since a loop waiting for an empty list would
    // never end.
    child.GetGameObject()->BeginDestruction();

    root.DetachChildren();
    Transform& outsider = Make("Outsider");

    EXPECT_THAT(ChildrenOf(root), ElementsAre(&child));
    EXPECT_FALSE(outsider.SetParent(&child));
    EXPECT_EQ(outsider.GetParent(), nullptr);
}

TEST_F(TransformHierarchyTest, DetachingFreesTheChildrenFirstToLastKeepingTheirPlaces)
{
    Transform& root = Make("Root");
    root.SetLocalPosition({0, 5, 0});
    Make("A", &root);
    Make("B", &root);
    Listen();

    root.DetachChildren();

    EXPECT_THAT(m_Heard, ElementsAre("A:2", "A:1", "A:11", "A:32", "B:2", "B:1", "B:11", "B:32"));
    EXPECT_THAT(ChildrenOf(root), IsEmpty());
}

TEST_F(TransformHierarchyTest, NoSiblingIsMissedWhenAReceiverDestroysOrMovesOthers)
{
    Transform& root = Make("Root");
    Transform& first = Make("First", &root);
    Transform& doomed = Make("Doomed", &root);
    Make("Last", &root);
    Listen([&](std::string_view name) {
        // Moving First out sends it 43, which comes back to this reaction. Its parent is null by
        // then, so the check ends the recursion before the destroyed doomed is touched again.
        if (name != "First" || !first.GetParent())
            return;
        DestroyObjectImmediate(doomed.GetGameObject());
        first.SetParent(nullptr, ReparentMode::KeepLocalValues);
    });

    // While the broadcast stands at First, Root's list shrinks from three children to Last alone.
    // Doomed must not be called and Last must not be skipped.
    root.BroadcastMessageToHierarchy(Messages::kSetLightmapIndex, MessageArgument::FromInt(7));

    EXPECT_THAT(m_Heard, ElementsAre("Root:7", "First:7", "First:43", "Last:7"));
}

TEST_F(TransformHierarchyTest, EveryMessageOfADetachMayDestroyBothEnds)
{
    // The detached child hears four messages and Leaf hears them too, eight in all, so each round
    // destroys both ends during a different one. The count must then stay at fatalMessage: nothing
    // may be sent once the objects are gone.
    for (std::size_t fatalMessage = 1; fatalMessage <= 8; ++fatalMessage)
    {
        // Replaces the last round's reaction, which refers to a root and child that no longer
        // exist.
        Listen();
        Transform& root = Make("Root");
        Transform& child = Make("Child", &root);
        Make("Leaf", &child);
        m_Heard.clear();
        Listen([&](std::string_view) {
            if (m_Heard.size() != fatalMessage)
                return;
            // The child goes first, while both references are still valid. Root needs its own call
            // because a late message finds the child already detached.
            DestroyObjectImmediate(child.GetGameObject());
            DestroyObjectImmediate(root.GetGameObject());
        });

        root.DetachChildren();

        EXPECT_EQ(m_Heard.size(), fatalMessage);
        EXPECT_THAT(AllTransforms(), IsEmpty());
    }
}

TEST_F(TransformHierarchyTest, RandomMeddlingFromCallbacksLeavesTheLinksSound)
{
    const LogCapture refusals;
    std::mt19937 random(1);
    int budget = 0;
    const auto meddle = [&] {
        const std::vector<Object*> all = AllTransforms();
        // Deeds send messages that call meddle again, so the budget bounds the nesting too: from
        // 10, at most ten calls act and later ones return. An empty list returns as well, since
        // its size is the divisor below.
        if (budget-- <= 0 || all.empty())
            return;
        Transform& one = *ObjectCast<Transform>(all[random() % all.size()]);
        Transform& other = *ObjectCast<Transform>(all[random() % all.size()]);
        const std::function<void()> deeds[] = {
            [&] { one.SetParent(&other); },
            [&] { one.SetParent(&other, ReparentMode::KeepLocalValues); },
            [&] {
                one.SetLocalPosition({1, 2, 3});
            },
            [&] { one.DetachChildren(); },
            [&] { one.GetGameObject()->SetActiveRecursively(random() % 2 == 0); },
            [&] { DestroyObjectImmediate(one.GetGameObject()); },
        };
        deeds[random() % std::size(deeds)]();
    };
    HierarchyProbe::s_OnMessage = [&](HierarchyProbe&, int) { meddle(); };
    HierarchyProbe::s_OnLoaded = [&](HierarchyProbe&, LoadMode) { meddle(); };

    for (int round = 0; round < 500; ++round)
    {
        // With a budget of 0 the callbacks return at once, so nothing disturbs the tree while it
        // is refilled.
        budget = 0;
        while (AllTransforms().size() < 12)
            Make("Leaf", &Make("Branch"));
        budget = 10;
        meddle();

        // The links are checked from both ends: a listed child must name this parent, and a parent
        // must list the transform once, neither missing nor doubled.
        for (Object* object : AllTransforms())
        {
            Transform& transform = *ObjectCast<Transform>(object);
            for (const Transform* child : ChildrenOf(transform))
                ASSERT_EQ(child->GetParent(), &transform);
            if (const Transform* parent = transform.GetParent())
            {
                ASSERT_EQ(std::ranges::count(ChildrenOf(*parent), &transform), 1);
            }
        }
    }
}

TEST_F(TransformHierarchyTest, PathsAreFollowedByWholeNames)
{
    Transform& a = Make("A");
    Transform& emptyB = Make("B", &a);
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    Transform& off = Make(".off", &a);
    off.GetGameObject()->Deactivate();

    // The first B has no C, so B/C must go back and try the second B, while plain B stops at the
    // first. The name .off is not taken for a step, and is found though inactive. A leading slash
    // starts at the root, and going above the root gives null.
    const std::pair<const char*, Transform*> fromA[] = {
        {"B", &emptyB},  {"B/C", &c},       {"B/C/..", &b},  {"B/../.off", &off}, {"/A/B/C", &c},
        {"..", nullptr}, {"../A", nullptr}, {"BC", nullptr}, {"C", nullptr},      {"", nullptr},
    };
    for (const auto& [path, expected] : fromA)
        EXPECT_EQ(a.FindChild(path), expected) << path;

    // Without a leading slash the first name may match at any depth; with one it must be a root,
    // so /C fails. A trailing slash is ignored, and A/.off fails because that object is inactive.
    const std::pair<const char*, Transform*> anywhere[] = {
        {"C", &c}, {"B/C", &c}, {"/A/", &a}, {"/C", nullptr}, {"AB", nullptr}, {"A/.off", nullptr}, {"/", nullptr},
    };
    for (const auto& [path, expected] : anywhere)
        EXPECT_EQ(FindActiveTransformWithPath(path), expected) << path;

    // Tagged objects are searched before the others, and an empty path names nothing, not even a nameless object.
    Make("Twin");
    Transform& taggedTwin = Make("Twin");
    taggedTwin.GetGameObject()->SetTag(5);
    Make("");
    EXPECT_EQ(FindActiveTransformWithPath("Twin"), &taggedTwin);
    EXPECT_EQ(FindActiveTransformWithPath(""), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("/"), nullptr);
}

TEST_F(TransformHierarchyTest, APathTooDeepFindsNothingAndLaterOnesStillWork)
{
    Transform& root = Make("Root");
    Make("Child", &root);
    std::string path;
    // Each turn adds two names, 1998 in all. The first lookup below has 1998 + 3 = 2001 names and
    // finds nothing; the second has 2000 and gets back to root, so the limit lies between them.
    for (int turn = 0; turn < 999; ++turn)
        path += "Child/../";

    EXPECT_EQ(root.FindChild(path + "Child/../Child"), nullptr);
    EXPECT_EQ(root.FindChild(path + "Child/.."), &root);
}
} // namespace
