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

std::string StoredGameObject(const std::string& name, PathID transform)
{
    const std::string listed = Word(1) + Word(static_cast<std::uint32_t>(ClassID::Transform)) + Local(transform);
    const std::string padding(-name.size() % 4, '\0');
    constexpr std::uint16_t kUntagged = 0;
    return listed + Word(0) + Word(name.size()) + name + padding + std::string(2, char(kUntagged)) + '\1';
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
} // namespace
