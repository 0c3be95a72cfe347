/*
 * Compares the bytes that a tag manager reads and writes with bytes built by hand, and checks the
 * lookups between names and numbers for tags and layers. StoredForm lays out a settings object,
 * Read feeds it to the manager and Write returns what the manager would store. Names live in
 * process-wide tables and not in the manager, so the free lookup functions see what was read. The
 * captured log tells which clashes are reported and how.
 */
#include "Objects/Managers/TagManager.h"
#include "Objects/Managers/Tags.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <map>

namespace
{
using testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// The count takes four bytes, lowest first. Just the lowest is filled in, so a count must stay
// below 256.
void AppendCount(Bytes& bytes, std::size_t count)
{
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(count), 0, 0, 0});
}

void AppendString(Bytes& bytes, const std::string& text)
{
    AppendCount(bytes, text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Pads to a multiple of four, which counts from the start of the buffer. "Water" takes 4 bytes
    // of length and 5 of text, and 9 rounds up to 12.
    bytes.resize((bytes.size() + 3) / 4 * 4);
}

// `layers` lists the names that differ from the built-in ones.
Bytes StoredForm(const std::vector<std::string>& tags, std::map<std::uint32_t, std::string> layers = {})
{
    // Inserting keeps the keys that are already there, so a name passed by the caller, such as
    // "Lava" for layer 4, wins over the built-in one.
    layers.insert({{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}});

    Bytes bytes;
    AppendCount(bytes, tags.size());
    for (const std::string& tag : tags)
        AppendString(bytes, tag);
    for (std::uint32_t layer = 0; layer < kLayerCount; ++layer)
        AppendString(bytes, layers[layer]);
    return bytes;
}

class TagManagerTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        m_Manager = CreateObject<TagManager>();
        m_Manager->ResetDefaults();
    }

    void Read(const Bytes& bytes) { ReadObjectFromBuffer(*m_Manager, bytes, kNoTransferFlags); }

    Bytes Write()
    {
        dynamic_array<std::uint8_t> buffer;
        WriteObjectToBuffer(*m_Manager, buffer, kNoTransferFlags);
        return {buffer.begin(), buffer.end()};
    }

    TagManager* m_Manager = nullptr;
    LogCapture m_Log;
};

TEST_F(TagManagerTest, ADefaultManagerDefinesTheBuiltInNames)
{
    const std::pair<std::int32_t, const char*> builtInTags[] = {
        {0, "Untagged"},   {1, "Respawn"}, {2, "Finish"},         {3, "EditorOnly"},
        {5, "MainCamera"}, {6, "Player"},  {7, "GameController"},
    };
    for (const auto& [tag, name] : builtInTags)
    {
        EXPECT_EQ(TagStringToNumber(name), tag);
        EXPECT_EQ(TagNumberToString(tag), name);
    }
    // Lookup by name respects case.
    EXPECT_EQ(TagStringToNumber("untagged"), -1);
    EXPECT_EQ(TagNumberToString(4), "");
    // The stored tags end with an empty one, even when there are no user tags. Reading "Old" and
    // "Older" below likewise writes a third, empty tag, while a list that already ends with one
    // gets no second.
    EXPECT_EQ(Write(), StoredForm({""}));
    EXPECT_TRUE(m_Log.IsEmpty());
}

TEST_F(TagManagerTest, ReadingReplacesTheUserNamesAndKeepsTheBuiltInOnes)
{
    Read(StoredForm({"Old", "Older"}, {{9, "Gone"}}));
    EXPECT_EQ(Write(), StoredForm({"Old", "Older", ""}, {{9, "Gone"}}));

    // A tag emptied in the middle keeps the numbers of those after it.
    Read(StoredForm({"Note", "", "Late", ""}, {{3, "Unused"}, {4, "Lava"}, {8, "Lanes"}, {31, "Last"}}));
    // User tags are numbered from 20000 by their place in the list, so the empty second entry uses
    // up 20001.
    EXPECT_EQ(TagStringToNumber("Note"), 20000);
    EXPECT_EQ(TagStringToNumber("Late"), 20002);
    EXPECT_EQ(TagStringToNumber("Old"), kUndefinedTag);
    // The names read for the built-in layers 3 and 4 are ignored without a message, and "Gone" on
    // layer 9 went with the earlier read.
    EXPECT_EQ(Write(), StoredForm({"Note", "", "Late", ""}, {{8, "Lanes"}, {31, "Last"}}));
    EXPECT_TRUE(m_Log.IsEmpty());

    // Only the user numbers are stored, the last of them too.
    Read(StoredForm({}));
    RegisterTag(19999, "Below");
    RegisterTag(30000, "Highest");
    RegisterTag(30001, "Above");
    // Numbers without a tag take no room in the list: "Highest" comes first although its number is
    // 30000.
    EXPECT_EQ(Write(), StoredForm({"Highest", ""}));
}

// Shutting the object model down runs the clean-ups of the process-wide tables, so a new start knows none of the old
// names.
TEST_F(TagManagerTest, ShutdownForgetsTheNamesThatWereRead)
{
    Read(StoredForm({"Note"}, {{8, "Lanes"}}));
    ASSERT_EQ(TagStringToNumber("Note"), 20000);

    // These are the base fixture's steps, so no new tag manager sets up the defaults and even the
    // built-in Player tag is unknown afterwards. The SetUp pairs with the TearDown that the test
    // framework still runs.
    ObjectTest::TearDown();
    ObjectTest::SetUp();

    EXPECT_EQ(TagStringToNumber("Note"), kUndefinedTag);
    EXPECT_EQ(TagNumberToString(kPlayerTag), "");
    EXPECT_EQ(LayerNumberToString(8), "");
}

TEST_F(TagManagerTest, TheFirstRegistrationWinsAndLaterOnesAreLogged)
{
    // The stored form offers known names under new numbers, and the two registrations below offer
    // new names under known numbers. Either clash leaves the table as it was.
    Read(StoredForm({"Player"}, {{8, "Water"}}));
    RegisterTag(kPlayerTag, "Hero");
    RegisterLayer(kWaterLayer, "Lava");

    EXPECT_EQ(TagStringToNumber("Player"), kPlayerTag);
    EXPECT_EQ(TagNumberToString(kPlayerTag), "Player");
    EXPECT_EQ(LayerNumberToString(kWaterLayer), "Water");
    EXPECT_THAT(m_Log.Messages(), ElementsAre("Default GameObject Tag: Player already registered",
                                              "Default GameObject BitMask: Water already registered",
                                              "Default GameObject Tag for name: Hero already registered",
                                              "Default GameObject BitMask for name: Lava already registered"));
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
    EXPECT_THAT(m_Log.Warnings(), testing::IsEmpty());
}

TEST_F(TagManagerTest, OnlyALayerOutOfRangeIsAnError)
{
    // Layer 3 is within range and merely has no name, so it gives an empty string silently. Layer
    // 32 is the first beyond the range: the lookup and the registration each log one error.
    EXPECT_EQ(LayerNumberToString(3), "");
    EXPECT_EQ(LayerNumberToString(32), "");
    RegisterLayer(32, "Beyond");

    EXPECT_THAT(m_Log.Errors(), ElementsAre("Layer index out of bounds", "Layer index out of bounds"));
}

TEST_F(TagManagerTest, LayerFieldsAreNamedAfterTheirKindAndNumber)
{
    TypeTree tree;
    BuildTypeTree(*m_Manager, tree, kNoTransferFlags);

    // One field for the tags and one for each layer. The field names change from built-in to user
    // between layers 7 and 8.
    EXPECT_EQ(tree.m_Children.size(), 1 + kLayerCount);
    // The user tags are a script field; the built-in layers cannot be edited; each field is aligned after it (0x8000).
    const std::pair<const char*, TransferMetaFlags> fields[] = {
        {"tags", 0x8800},         {"Builtin Layer 0", 0x8010}, {"Builtin Layer 7", 0x8010},
        {"User Layer 8", 0x8000}, {"User Layer 31", 0x8000},
    };
    for (const auto& [field, metaFlags] : fields)
    {
        const TypeTree* node = FindTypeTreeNodeByPath(tree, field);
        // Stops the test here, as the next check dereferences the node.
        ASSERT_NE(node, nullptr) << field;
        EXPECT_EQ(node->m_MetaFlags, metaFlags) << field;
    }
}
} // namespace
