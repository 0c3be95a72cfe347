/*
 * Builds small transform hierarchies, clones them and compares each copy with its source: which
 * references are redirected, which fields are carried over and what state the clone is in when it
 * wakes. HierarchyProbe components hold the references and numbers to compare and report their
 * wake-up through a static hook. The call returns the counterpart of exactly the object it was
 * given, be it a game object, a transform or another component, or null if that did not survive.
 */
#include "Objects/Cloning/Cloning.h"

#include "Tests/Support/TransformTest.h"

#include <numeric>

using testing::ElementsAre;

namespace
{
using CloningTest = TransformTest;

TEST_F(CloningTest, InnerReferencesLeadToTheClonesAndOuterOnesStay)
{
    Transform& outside = Make("Outside");
    Transform& top = Make("Top", &outside);
    Transform& first = Make("First", &top);
    Transform& leaf = Make("Leaf", &Make("Second", &top));
    // A descendant, an object above the cloned root, a null and the holder itself share one list,
    // so the comparison below also shows that the null and the order of the slots are kept.
    ProbeOf(top).targets = {&leaf, &outside, nullptr, &ProbeOf(top)};
    ProbeOf(leaf).targets = {first.GetGameObject(), &ProbeOf(outside)};

    const GameObject* clone = ObjectCast<GameObject>(Instantiate(*top.GetGameObject()));

    ASSERT_NE(clone, nullptr);
    const Transform& topClone = *clone->GetTransform();
    ASSERT_EQ(topClone.GetChildCount(), 2u);
    const Transform& firstClone = *topClone.GetChild(0);
    const Transform* leafClone = topClone.FindChild("Second/Leaf");
    ASSERT_NE(leafClone, nullptr);
    EXPECT_NE(leafClone, &leaf);
    EXPECT_STREQ(clone->GetName(), "Top(Clone)");
    EXPECT_EQ(topClone.GetParent(), nullptr);
    EXPECT_THAT(ProbeOf(topClone).targets, ElementsAre(leafClone, &outside, nullptr, &ProbeOf(topClone)));
    EXPECT_THAT(ProbeOf(*leafClone).targets, ElementsAre(firstClone.GetGameObject(), &ProbeOf(outside)));
    // Cloning must leave the source alone: its references still lead to its own objects, and the
    // outer parent has gained no second child.
    EXPECT_THAT(ProbeOf(leaf).targets, ElementsAre(first.GetGameObject(), &ProbeOf(outside)));
    EXPECT_THAT(ChildrenOf(outside), ElementsAre(&top));
}

TEST_F(CloningTest, StoredFieldsOfAnySizeAreCopiedAndNothingElse)
{
    // Sizes on both sides of a block's end, and more objects than the table starts with room for.
    Transform& top = Make("Top");
    for (int count = 0; count < 140; ++count)
    {
        // Child n holds n numbers that run from n to 2n - 1: child 3 holds 3, 4 and 5, child 0
        // none. As no two children are alike, a clone with its slots mixed up would fail.
        HierarchyProbe& probe = ProbeOf(Make("Child", &top));
        probe.numbers.resize(count);
        std::iota(probe.numbers.begin(), probe.numbers.end(), count);
        probe.notStored = 1;
    }

    const Transform* clone = ObjectCast<Transform>(Instantiate(top));

    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetChildCount(), top.GetChildCount());
    for (std::size_t slot = 0; slot < top.GetChildCount(); ++slot)
    {
        EXPECT_EQ(ProbeOf(*clone->GetChild(slot)).numbers, ProbeOf(*top.GetChild(slot)).numbers);
        EXPECT_EQ(ProbeOf(*clone->GetChild(slot)).notStored, 0);
    }
}

TEST_F(CloningTest, ClonesWakeNamedPlacedUnhiddenAndActiveByTheirOwnFlag)
{
    Transform& inactiveParent = Make("Parent");
    Transform& source = Make("Source(Clone)", &inactiveParent);
    source.GetGameObject()->SetHideFlags(HideFlags::HideAndDontSave);
    // Only the parent is switched off, so the source is inactive through it while its own flag
    // stays on. The clone gets no parent and therefore wakes active.
    inactiveParent.GetGameObject()->Deactivate();
    const Quaternionf rotation = EulerToQuaternion({0, 1, 0});
    std::vector<Object*> woken;
    HierarchyProbe::s_OnLoaded = [&](HierarchyProbe& probe, LoadMode mode) {
        woken.push_back(&probe);
        const GameObject& gameObject = *probe.GetGameObject();
        EXPECT_EQ(mode, LoadMode::CreatedFromCode);
        EXPECT_STREQ(gameObject.GetName(), "Source(Clone)(Clone)");
        EXPECT_EQ(gameObject.GetTransform()->GetPosition(), Vector3f(1, 2, 3));
        EXPECT_THAT(gameObject.GetTransform()->GetRotation(), IsNear(rotation));
        EXPECT_EQ(probe.GetHideFlags(), HideFlags::None);
        EXPECT_TRUE(gameObject.IsActive());
    };

    Object* clone = InstantiateAt(ProbeOf(source), {1, 2, 3}, rotation);

    // Exactly one entry proves that the checks inside the hook ran, and ran once; with an empty
    // list none of them would have been made.
    EXPECT_THAT(woken, ElementsAre(clone));
    EXPECT_NE(FindActiveTransformWithPath("/Source(Clone)(Clone)"), nullptr);
}

TEST_F(CloningTest, AnObjectOutsideAnyGameObjectIsClonedAlone)
{
    HierarchyProbe& source = *CreateObject<HierarchyProbe>();
    Transform& outside = Make("Outside");
    source.targets = {&source, &outside};

    const HierarchyProbe* clone = ObjectCast<HierarchyProbe>(InstantiateAt(source, {}, Quaternionf::kIdentity));

    ASSERT_NE(clone, nullptr);
    EXPECT_THAT(clone->targets, ElementsAre(clone, &outside));
}

TEST_F(CloningTest, ACloneThatDestroysItselfOnWakingGivesNull)
{
    Transform& source = Make("Source");
    Make("Child", &source);
    // Counting by the root class Object also catches a lone transform or component that the
    // destroyed clone might leave behind.
    const int objectCount = FindObjectsOfClass(ClassID::Object, nullptr);
    HierarchyProbe::s_OnLoaded = [](HierarchyProbe& probe, LoadMode) {
        DestroyObjectImmediate(probe.GetGameObject()->GetTransform()->GetRoot().GetGameObject());
    };

    EXPECT_EQ(Instantiate(source), nullptr);
    EXPECT_EQ(FindObjectsOfClass(ClassID::Object, nullptr), objectCount);
}
} // namespace
