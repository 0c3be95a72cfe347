#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TransformTest.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Reads the links of a transform as a damaged file could store them.
void Load(Transform& transform, const GameObject& gameObject, std::vector<PPtr<Transform>> children,
          PPtr<Transform> father = {})
{
    dynamic_array<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(sink, kNoTransferFlags);
    PPtr<GameObject> owner(&gameObject);
    Quaternionf rotation = Quaternionf::kIdentity;
    Vector3f position{};
    Vector3f scale = Vector3f::kOne;
    write.Transfer(owner, "m_GameObject");
    write.Transfer(rotation, "m_LocalRotation");
    write.Transfer(position, "m_LocalPosition");
    write.Transfer(scale, "m_LocalScale");
    write.Transfer(children, "m_Children");
    write.Transfer(father, "m_Father");
    write.FinishWriting();

    MemoryCacheReader source({bytes.data(), bytes.size()});
    BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
    transform.TransferRead(read);
}

using SurplusTransformTest = TransformTest;

// A game object whose stored component list lost its transform gets a new one. When the lost one turns up, the game
// object must not end up with two: destroying it would leave the children of the second pointing at freed memory.
TEST_F(SurplusTransformTest, ATransformThatTurnsUpLateIsDroppedAndItsChildrenBecomeRoots)
{
    Transform& own = Make("Lane");
    GameObject& lane = *own.GetGameObject();
    Transform& child = Make("Note");
    auto* late = CreateObject<Transform>();
    Load(*late, lane, {&child});
    Load(child, *child.GetGameObject(), {}, late);
    const PPtr<Transform> lateReference(late);
    const LogCapture log;

    child.CheckConsistency();
    late->CheckConsistency();

    EXPECT_EQ(lane.CountComponentsOfClass(ClassID::Transform), 1);
    EXPECT_EQ(lane.GetTransform(), &own);
    EXPECT_EQ(lateReference.GetIfLoaded(), nullptr);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("has a Transform already")));

    DestroyObjectImmediate(&lane);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_STREQ(child.GetGameObject()->GetName(), "Note");
}

TEST_F(SurplusTransformTest, ASecondListedTransformIsRemovedWithTheRestOfWhatIsBroken)
{
    Transform& own = Make("Lane");
    GameObject& lane = *own.GetGameObject();
    Transform& child = Make("Note");
    auto* second = CreateObject<Transform>();
    Load(*second, lane, {&child});
    Load(child, *child.GetGameObject(), {}, second);
    lane.AttachComponent(*second);
    const PPtr<Transform> secondReference(second);
    const LogCapture log;

    lane.CheckConsistency();

    EXPECT_EQ(lane.CountComponentsOfClass(ClassID::Transform), 1);
    EXPECT_EQ(secondReference.GetIfLoaded(), nullptr);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("Failed to load component (Transform)! Removing it!"));
}
} // namespace
