/*
 * Checks the stored form of the navigation layers and scene settings, both as raw bytes and as the
 * type tree that describes them. Expected bytes are built by hand and compared with what a
 * transfer writes, then a second set is read back into the same layers object. The tree checks run
 * an object through a type tree transfer and compare the result as text. The fixture supplies a
 * fresh layers object for each test, so the first comparison sees the default layers.
 */
#include "Tests/Navigation/NavigationTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <string_view>

namespace
{
// A record as stored: the name's length and bytes padded to four, the cost, the edit type.
Bytes Record(std::string_view name, float cost, std::int32_t editType)
{
    Bytes bytes = Pack(static_cast<std::int32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    // Rounds up to a multiple of four. The length field is itself four bytes, so padding the whole
    // buffer pads the name: "Default" gives 4 + 7 = 11, which becomes 12, and an empty name stays
    // at 4.
    bytes.resize((bytes.size() + 3) & ~std::size_t{3}, 0);
    const Bytes rest = Pack(cost, editType);
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

Bytes Layers(const std::vector<Bytes>& firstRecords)
{
    Bytes bytes;
    for (const Bytes& record : firstRecords)
        bytes.insert(bytes.end(), record.begin(), record.end());
    // Fills the places not given with the record of an unused layer, so a caller lists just the
    // leading ones.
    for (std::size_t index = firstRecords.size(); index < 32; ++index)
    {
        const Bytes empty = Record("", 1.0f, 3);
        bytes.insert(bytes.end(), empty.begin(), empty.end());
    }
    return bytes;
}

void DescribeObject(Object& object, TypeTree& tree)
{
    // The transfer gets the object's address and size along with the tree, and the object's own
    // transfer method then fills the tree.
    TypeTreeTransfer transfer(tree, kNoTransferFlags, &object, sizeof(object));
    object.TransferTypeTree(transfer);
}
} // namespace

using NavigationStoredFormTest = NavigationTest;

TEST_F(NavigationStoredFormTest, TheLayersStoreThirtyTwoRecordsInOrder)
{
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer writer(sink, kNoTransferFlags);
    m_Layers->TransferWrite(writer);
    writer.FinishWriting();
    // Compares whole buffers, so a missing or extra byte fails too: 20 + 24 + 16 for the named
    // records and 29 × 12 for the empty ones make 408.
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()),
              Layers({Record("Default", 1.0f, 2), Record("Not Walkable", 1.0f, 0), Record("Jump", 2.0f, 2)}));

    const Bytes stored = Layers(
        {Record("Ground", 1.5f, 2), Record("Not Walkable", 1.0f, 0), Record("Jump", 2.0f, 2), Record("Mud", 7.0f, 3)});
    MemoryCacheReader source(stored);
    BinaryReadTransfer reader(source, 0, stored.size(), kNoTransferFlags);
    m_Layers->TransferRead(reader);
    reader.End();
    EXPECT_EQ(m_Layers->GetLayer(0).name, "Ground");
    EXPECT_EQ(m_Layers->GetLayerCost(0), 1.5f);
    EXPECT_EQ(m_Layers->GetLayer(3).name, "Mud");
    EXPECT_EQ(m_Layers->GetLayerCost(3), 7.0f);
    // The record after "Mud" is reached only if the reader skips the byte that pads its three
    // letters.
    EXPECT_EQ(m_Layers->GetLayerCost(4), 1.0f);
}

TEST_F(NavigationStoredFormTest, TheTypeTreesNameTheRecordsAndMarkWhatCannotBeEdited)
{
    TypeTree layers;
    DescribeObject(*m_Layers, layers);
    std::vector<std::string> names;
    for (const TypeTree& child : layers.m_Children)
        names.emplace_back(child.GetName());
    // Stops here on a wrong count, since the next check takes the first four names.
    ASSERT_EQ(names.size(), 32u);
    EXPECT_THAT(std::vector(names.begin(), names.begin() + 4),
                testing::ElementsAre("Built-in Layer 0", "Built-in Layer 1", "Built-in Layer 2", "User Layer 0"));
    // User layers count from 0 after the three built-in ones, so the last, at index 31, is 31 - 3
    // = 28.
    EXPECT_EQ(names.back(), "User Layer 28");

    // "Default" keeps its name, "Not Walkable" keeps both, a user layer keeps neither.
    const auto outline = [&](std::size_t index) { return Outline(*std::next(layers.m_Children.begin(), index)); };
    // The not-editable mark (0x10) reaches every field inside the name.
    const auto name = [](std::string_view flags, std::string_view array, std::string_view inner) {
        // The flags are hexadecimal text: with the mark, c000 becomes c010, 4001 becomes 4011 and
        // 1 becomes 11. Nodes of variable length have size -1.
        return "string name -1 #" + std::string(flags) + " {Array Array -1 #" + std::string(array) +
               " {SInt32 size 4 #" + std::string(inner) + ", char data 1 #" + std::string(inner) + "}}";
    };
    EXPECT_EQ(outline(0), "NavMeshLayerData Built-in Layer 0 -1 #8000 {" + name("c010", "4011", "11") +
                              ", float cost 4, int editType 4}");
    EXPECT_EQ(outline(1), "NavMeshLayerData Built-in Layer 1 -1 #8000 {" + name("c010", "4011", "11") +
                              ", float cost 4 #10, int editType 4}");
    EXPECT_EQ(outline(3), "NavMeshLayerData User Layer 0 -1 #8000 {" + name("c000", "4001", "1") +
                              ", float cost 4, int editType 4}");

    auto* settings = static_cast<NavMeshSettings*>(CreateObjectFromClassID(ClassID::NavMeshSettings));
    TypeTree settingsTree;
    DescribeObject(*settings, settingsTree);
    // The settings store nothing but the mesh reference, whose two four-byte ids make up its 8
    // bytes.
    ASSERT_EQ(settingsTree.m_Children.size(), 1u);
    EXPECT_EQ(Outline(settingsTree.m_Children.front()),
              "PPtr<NavMesh> m_NavMesh 8 {SInt32 m_FileID 4 #1, SInt32 m_PathID 4 #1}");
}

// No mesh class is registered, so a scene's reference finds nothing and loading it leaves the crowd without a mesh.
TEST_F(NavigationStoredFormTest, LoadingTheSceneSettingsReleasesTheMesh)
{
    AddGround();
    ASSERT_TRUE(BuildAndLoad());
    auto* settings = static_cast<NavMeshSettings*>(CreateObjectFromClassID(ClassID::NavMeshSettings));
    settings->OnLoaded(LoadMode::Default);
    // The default mode leaves the loaded mesh alone, so the loss seen below comes from loading
    // from a file.
    EXPECT_NE(GetNavMeshManagerInstance()->GetNavMeshQuery(), nullptr);
    settings->OnLoaded(LoadMode::FromFile);
    EXPECT_EQ(GetNavMeshManagerInstance()->GetNavMeshQuery(), nullptr);
}
