#include "Objects/GameObject.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <bit>

using namespace testing;

namespace
{
std::string Word(std::uint32_t value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::string Floats(std::initializer_list<float> values)
{
    std::string bytes;
    for (const float value : values)
        bytes += Word(std::bit_cast<std::uint32_t>(value));
    return bytes;
}

// A reference to an object of the same file.
std::string Local(PathID pathID)
{
    return Word(0) + Word(pathID);
}

struct ListedComponent
{
    ClassID classID;
    PathID pathID;
};

std::string StoredGameObject(const std::string& name, std::vector<ListedComponent> components)
{
    std::string listed = Word(components.size());
    for (const ListedComponent& component : components)
        listed += Word(static_cast<std::uint32_t>(component.classID)) + Local(component.pathID);
    const std::string padding(-name.size() % 4, '\0');
    constexpr std::uint16_t kUntagged = 0;
    return listed + Word(0) + Word(name.size()) + name + padding + std::string(2, char(kUntagged)) + '\1';
}

std::string StoredGameObject(const std::string& name, PathID transform)
{
    return StoredGameObject(name, {{ClassID::Transform, transform}});
}

std::string StoredTransform(PathID gameObject, std::vector<PathID> children, PathID father)
{
    std::string stored = Local(gameObject) + Floats({0, 0, 0, 1}) + Floats({0, 0, 0}) + Floats({1, 1, 1});
    stored += Word(children.size());
    for (const PathID child : children)
        stored += Local(child);
    return stored + Local(father);
}

constexpr auto kGameObject = static_cast<std::int32_t>(ClassID::GameObject);
constexpr auto kTransform = static_cast<std::int32_t>(ClassID::Transform);

using DamagedHierarchyTest = HandMadeFileTest;

template <class T>
T* LoadFromLevel(PathID pathID)
{
    return PPtr<T>(GetPersistentManager().InstanceIDForPathAndPathID("level", pathID)).Get();
}

// The child of "Lane" says it belongs to "Other", which has a transform of its own. It is read only when the parent's
// repair asks for it, and its own repair takes it out of the list that the parent is walking.
TEST_F(DamagedHierarchyTest, AChildThatLeavesWhileItsParentIsRepairedLeavesALoadableHierarchy)
{
    m_Folder.Write("level", HandMadeFile{{
                                             {1, StoredGameObject("Lane", 2), kGameObject},
                                             {2, StoredTransform(1, {4}, 0), kTransform},
                                             {3, StoredGameObject("Other", 5), kGameObject},
                                             {4, StoredTransform(3, {}, 2), kTransform},
                                             {5, StoredTransform(3, {}, 0), kTransform},
                                         }}
                                .Assemble());
    const LogCapture log;

    const PPtr<Transform> lane(GetPersistentManager().InstanceIDForPathAndPathID("level", 2));
    ASSERT_NE(lane.Get(), nullptr);

    EXPECT_EQ(lane->GetChildCount(), 0u);
    EXPECT_EQ(PPtr<Transform>(GetPersistentManager().InstanceIDForPathAndPathID("level", 4)).Get(), nullptr);
    EXPECT_THAT(log.Errors(), Contains(HasSubstr("has a Transform already")));
    for (const PathID gameObject : {1, 3})
    {
        GameObject* loaded =
            PPtr<GameObject>(GetPersistentManager().InstanceIDForPathAndPathID("level", gameObject)).Get();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->CountComponentsOfClass(ClassID::Transform), 1);
        DestroyObjectImmediate(loaded);
    }
}

// The level of the two tests below: Ring, Spark and their transforms, then Ring's second entry and what follows it.
std::string RingAndSpark(HandMadeFile::StoredObject dust, std::vector<HandMadeFile::StoredObject> after = {})
{
    HandMadeFile file{{
        {1, StoredGameObject("Ring", {{ClassID::Transform, 6}, {ClassID::GameObject, 8}}), kGameObject},
        {2, StoredTransform(1, {}, 0), kTransform},
        {5, StoredGameObject("Spark", 7), kGameObject},
        {6, StoredTransform(5, {}, 2), kTransform},
        {7, StoredTransform(5, {}, 0), kTransform},
        std::move(dust),
    }};
    file.objects.insert(file.objects.end(), after.begin(), after.end());
    return file.Assemble();
}

// "Ring" lists a transform that says it belongs to "Spark", which has one of its own, so it goes as soon as it is read.
// On its way it reads its parent, which says it belongs to "Ring" as well and, not being listed there, looks up Ring's
// transform: the one that is going. Ring's repair must find that entry empty, however it was looked at meanwhile.
// Ring's second entry names a game object, which the repair reads as well; the new transform that it is given
// would take the memory of the one that went.
TEST_F(DamagedHierarchyTest, AComponentThatGoesWhileItsGameObjectIsRepairedIsLeftOutOfItsList)
{
    m_Folder.Write("level", RingAndSpark({8, StoredGameObject("Dust", std::vector<ListedComponent>{}), kGameObject}));
    const LogCapture log;

    GameObject* ring = LoadFromLevel<GameObject>(1);
    ASSERT_NE(ring, nullptr);

    ASSERT_EQ(ring->GetComponentCount(), 1u);
    ASSERT_NE(ring->GetTransform(), nullptr);
    EXPECT_EQ(ring->GetTransform()->GetGameObject(), ring);
    EXPECT_THAT(log.Errors(), Contains("Failed to load component (Transform)! Removing it!"));
    EXPECT_EQ(LoadFromLevel<Transform>(2), nullptr);
    EXPECT_EQ(LoadFromLevel<Transform>(6), nullptr);
    GameObject* dust = LoadFromLevel<GameObject>(8);
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(dust->GetTransform(), nullptr);
    EXPECT_EQ(dust->GetTransform()->GetHideFlags(), HideFlags::None);
    for (GameObject* gameObject : {ring, LoadFromLevel<GameObject>(5), dust})
        DestroyObjectImmediate(gameObject);
}

// As above, but what Ring's repair reads after the discarded transform went holds a transform that says it belongs to
// Ring. Asking Ring for its transform must not find the one that went: Ring takes this one in its place.
TEST_F(DamagedHierarchyTest, ATransformThatComesAfterTheDiscardedOneIsTakenInItsPlace)
{
    m_Folder.Write("level", RingAndSpark({8, StoredGameObject("Dust", 12), kGameObject},
                                         {{12, StoredTransform(1, {}, 0), kTransform}}));
    const LogCapture log;

    GameObject* ring = LoadFromLevel<GameObject>(1);
    ASSERT_NE(ring, nullptr);

    ASSERT_EQ(ring->GetComponentCount(), 1u);
    EXPECT_EQ(ring->GetTransform(), LoadFromLevel<Transform>(12));
    EXPECT_THAT(log.Errors(), Contains("Failed to load component (Transform)! Removing it!"));
    EXPECT_EQ(LoadFromLevel<Transform>(6), nullptr);
    GameObject* dust = LoadFromLevel<GameObject>(8);
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(dust->GetTransform(), nullptr);
    EXPECT_EQ(dust->GetTransform()->GetGameObject(), dust);
    for (GameObject* gameObject : {ring, LoadFromLevel<GameObject>(5), dust})
        DestroyObjectImmediate(gameObject);
}
} // namespace
