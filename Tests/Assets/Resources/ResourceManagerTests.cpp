// The resource manager as a file written by hand stores it: what a load by path brings into memory with the asset.
#include "Assets/Resources/ResourceManager.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Assets/Files/HandMadeFile.h"

#include <gtest/gtest.h>

namespace
{
std::string Int(std::int32_t value)
{
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::string Stored(const std::string& text)
{
    return Int(static_cast<std::int32_t>(text.size())) + text + std::string(-text.size() % 4, '\0');
}

std::string Reference(PathID pathID)
{
    return Int(0) + Int(static_cast<std::int32_t>(pathID));
}

// One asset's record: the asset, then what it needs.
std::string Needs(PathID asset, std::initializer_list<PathID> dependencies)
{
    std::string record = Reference(asset) + Int(static_cast<std::int32_t>(dependencies.size()));
    for (const PathID dependency : dependencies)
        record += Reference(dependency);
    return record;
}

class ResourceManagerTest : public HandMadeFileTest
{
protected:
    bool IsLoaded(PathID pathID) const
    {
        return PPtr<Object>(GetPersistentManager().InstanceIDForPathAndPathID("resources", pathID)).GetIfLoaded() !=
               nullptr;
    }
};
} // namespace

// Each record names only what its own asset refers to, and the records are stored out of the order of the identities
// the player gives them, as another builder may write them: a load follows the records from one to the next, through
// the cycle they make, and loads nothing that none of them names.
TEST_F(ResourceManagerTest, ALoadBringsWhatTheAssetNeedsRecordByRecordEachOnce)
{
    const std::string container = Int(1) + Stored("menu/a") + Reference(2);
    const std::string records = Int(3) + Needs(4, {2}) + Needs(3, {4}) + Needs(2, {3});
    m_Folder.Write("resources", HandMadeFile{{{1, container + records, int(ClassID::ResourceManager)},
                                              {2, StoredLink("a")},
                                              {3, StoredLink("b")},
                                              {4, StoredLink("c")},
                                              {5, StoredLink("unneeded")}}}
                                    .Assemble());
    const ResourceManager* resources =
        PPtr<ResourceManager>(GetPersistentManager().InstanceIDForPathAndPathID("resources", 1)).Get();
    ASSERT_NE(resources, nullptr);

    const Object* loaded = resources->Load("Menu/A", [](Object& asset) { return &asset; });

    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(static_cast<const Link*>(loaded)->GetName(), "a");
    EXPECT_TRUE(IsLoaded(3));
    EXPECT_TRUE(IsLoaded(4));
    EXPECT_FALSE(IsLoaded(5));
}

// The stored form another builder writes: the container, then one record for each asset that needs others, naming the
// asset and the assets it needs.
TEST_F(ResourceManagerTest, ItsTypeTreeHoldsTheContainerAndTheRecordsOfWhatEachAssetNeeds)
{
    auto& resources = *CreateObject<ResourceManager>();
    TypeTree tree;
    BuildTypeTree(resources, tree, kNoTransferFlags);
    DestroySingleObject(&resources);

    std::vector<std::string_view> last;
    for (auto child = std::prev(tree.m_Children.end(), 2); child != tree.m_Children.end(); ++child)
        last.push_back(child->GetName());
    EXPECT_EQ(last, (std::vector<std::string_view>{"m_Container", "m_DependentAssets"}));
    const TypeTree* record = FindTypeTreeNodeByPath(tree, "m_DependentAssets.Array.data");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetType(), "ResourceManager_Dependency");
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    for (const TypeTree& field : record->m_Children)
        fields.emplace_back(field.GetName(), field.GetType());
    EXPECT_EQ(fields, (std::vector<std::pair<std::string_view, std::string_view>>{{"m_Object", "PPtr<Object>"},
                                                                                  {"m_Dependencies", "vector"}}));
    const TypeTree* needed = FindTypeTreeNodeByPath(*record, "m_Dependencies.Array.data");
    ASSERT_NE(needed, nullptr);
    EXPECT_EQ(needed->GetType(), "PPtr<Object>");
}
