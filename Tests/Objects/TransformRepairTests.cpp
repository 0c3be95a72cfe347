/*
 * Feeds transforms with damaged stored data and checks what reading and repairing make of it. Load
 * serializes a StoredTransform into memory and has the transform read it back, which sets values
 * and links without the checks of the ordinary setters. Tests then call CheckConsistency, and
 * OnLoaded where it matters, and compare the values, both directions of the parent links and the
 * logged errors. LogCapture is created after the loads, just before the repair.
 */
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TransformTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// What a file holds for a transform, in stored order.
struct StoredTransform
{
    Quaternionf rotation = Quaternionf::kIdentity;
    Vector3f position{};
    Vector3f scale = Vector3f::kOne;
    std::vector<PPtr<Transform>> children{};
    PPtr<Transform> father{};
};

// Fields that the caller leaves out are written with their defaults, so a load replaces the links
// too: giving children alone also stores a null father. The writes must keep the order in which
// TransferRead reads, and the end position shows that it consumed all the bytes.
void Load(Transform& transform, StoredTransform stored)
{
    dynamic_array<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(sink, kNoTransferFlags);
    PPtr<GameObject> gameObject(transform.GetGameObject());
    write.Transfer(gameObject, "m_GameObject");
    write.Transfer(stored.rotation, "m_LocalRotation");
    write.Transfer(stored.position, "m_LocalPosition");
    write.Transfer(stored.scale, "m_LocalScale");
    write.Transfer(stored.children, "m_Children");
    write.Transfer(stored.father, "m_Father");
    write.FinishWriting();

    MemoryCacheReader source({bytes.data(), bytes.size()});
    BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
    transform.TransferRead(read);
    EXPECT_EQ(read.End(), bytes.size());
}

using TransformRepairTest = TransformTest;

TEST_F(TransformRepairTest, NonFiniteValuesBecomeZeroAndNothingIsNotified)
{
    Transform& transform = Make("Damaged");
    HierarchyProbe::s_OnMessage = [](HierarchyProbe&, int) { ADD_FAILURE(); };
    // The NaN in the rotation becomes 0, leaving (0, 0, 2, 0), which is then normalized to (0, 0,
    // 1, 0). Position loses just its infinite component. A scale of three zeros has equal
    // components and so counts as uniform.
    Load(transform, {.rotation = {NAN, 0, 2, 0}, .position = {1, kInfinity, 3}, .scale = {NAN, NAN, NAN}});

    transform.CheckConsistency();
    transform.OnLoaded(LoadMode::LevelLoad);

    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 1, 0));
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1, 0, 3));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f::kZero);
    EXPECT_EQ(transform.GetScaleKind(), kUniformScaleTransform);
}

TEST_F(TransformRepairTest, StoresItsValuesThenItsLinksAndCopiesLeaveTheLinksOut)
{
    const auto fieldsOf = [](Transform& transform, TransferFlags flags) {
        TypeTree tree;
        BuildTypeTree(transform, tree, flags);
        std::vector<std::string> fields{std::string(tree.GetType()) + " " + std::string(tree.GetName())};
        for (const TypeTree& field : tree.m_Children)
            fields.push_back(std::string(field.GetType()) + " " + std::string(field.GetName()) + " " +
                             std::to_string(field.m_MetaFlags & ~kMetaCompactValue));
        return fields;
    };
    Transform& transform = Make("Stored");

    // The number after a name is the field's meta flags without kMetaCompactValue; the game
    // object's are left open by StartsWith. A live copy drops the game object, the children and
    // the father, so it can't tie the copy to the original's hierarchy.
    EXPECT_THAT(fieldsOf(transform, kNoTransferFlags),
                ElementsAre("Transform Base", testing::StartsWith("PPtr<GameObject> m_GameObject"),
                            "Quaternionf m_LocalRotation 2048", "Vector3f m_LocalPosition 2048",
                            "Vector3f m_LocalScale 2048", "vector m_Children 65601", "PPtr<Transform> m_Father 65537"));
    EXPECT_THAT(fieldsOf(transform, kTransferLiveCopy),
                ElementsAre("Transform Base", "Quaternionf m_LocalRotation 2048", "Vector3f m_LocalPosition 2048",
                            "Vector3f m_LocalScale 2048"));
}

TEST_F(TransformRepairTest, TheReadClassifiesTheScaleItRead)
{
    Transform& transform = Make("Read");

    Load(transform, {.scale = {2, 2, 2}});
    EXPECT_EQ(transform.GetScaleKind(), kUniformScaleTransform);
    // One negative component is an odd number, so the odd-negative bit joins the non-uniform one.
    Load(transform, {.scale = {1, 2, -1}});
    EXPECT_EQ(transform.GetScaleKind(), kNonUniformScaleTransform | kOddNegativeScaleTransform);
}

TEST_F(TransformRepairTest, ChildListsLoseWhatIsBrokenAndGainWhatIsMissing)
{
    Transform& parent = Make("Parent");
    Transform& doubled = Make("Doubled", &parent);
    Transform& unlisted = Make("Unlisted", &parent);
    Transform& foreign = Make("Foreign", &Make("Other"));
    // Four entries, of which one survives: the id resolves to nothing, foreign belongs to Other,
    // and the second doubled repeats the first. Unlisted still names parent as its father but is
    // missing here; its own check, not the parent's, appends it at the end.
    Load(parent, {.children = {PPtr<Transform>(-99998), &foreign, &doubled, &doubled}});
    const LogCapture log;

    parent.CheckConsistency();
    unlisted.CheckConsistency();

    EXPECT_THAT(ChildrenOf(parent), ElementsAre(&doubled, &unlisted));
    EXPECT_THAT(log.Errors(), ElementsAre("CheckConsistency: Transform child can't be loaded",
                                          "CheckConsistency: Transform child has another parent",
                                          "CheckConsistency: Transform child is listed twice"));
}

TEST_F(TransformRepairTest, ParentCyclesAreCutFromInsideOrBelow)
{
    Transform& own = Make("Own");
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& below = Make("Below", &b);
    Load(own, {.children = {&own}, .father = &own});
    // A and B now name each other as father. Below hangs under B outside the loop, so its check
    // has to notice a cycle that never comes back to its own start.
    Load(a, {.children = {&b}, .father = &b});
    const LogCapture log;

    own.CheckConsistency();
    below.CheckConsistency();

    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(own.GetParent(), nullptr);
    EXPECT_THAT(ChildrenOf(own), IsEmpty());
    EXPECT_EQ(below.GetParent(), &b);
    // Whichever of the two links was cut, A and Below must end at the same root; with the loop
    // still closed there would be no root to reach.
    EXPECT_EQ(&a.GetRoot(), &below.GetRoot());
}
} // namespace
