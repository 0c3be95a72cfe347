/*
 * Checks the build settings against bytes put together by hand. StoredBuild lays out the expected
 * stored form; Load reads such bytes into the object and runs its load step, and Write gives back
 * what the object stores. Comparing Write with ToBytes shows that a new object has the right
 * defaults and that a loaded one loses nothing, including the reserved values, which no getter
 * here returns.
 */
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Transfer/SerializedState.h"
#include "Objects/Transfer/TypeTree.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The stored form, field by field.
struct StoredBuild
{
    std::vector<std::string> levels;
    std::array<std::uint8_t, 11> reservedFlags{};
    // In stored order: dynamic batching, debug build, mouse events.
    std::array<std::uint8_t, 3> switches{1, 1, 1};
    std::string version = "1.6.0";
    std::string reservedText;
    // A map keeps the class IDs ascending, so the entries are laid out in that order however they
    // were listed.
    std::map<std::int32_t, std::uint32_t> classHashes;

    Bytes ToBytes() const
    {
        Bytes bytes;
        AppendWord(bytes, levels.size());
        for (const std::string& level : levels)
            AppendString(bytes, level);
        bytes.insert(bytes.end(), reservedFlags.begin(), reservedFlags.end());
        bytes.insert(bytes.end(), switches.begin(), switches.end());
        // The flags and switches take 11 + 3 = 14 bytes after the level list. Without levels that
        // makes 4 + 14 = 18, padded to 20, so the version's length starts on a word.
        Align(bytes);
        AppendString(bytes, version);
        AppendString(bytes, reservedText);
        AppendWord(bytes, classHashes.size());
        for (const auto& [classID, hash] : classHashes)
        {
            AppendWord(bytes, static_cast<std::uint32_t>(classID));
            AppendWord(bytes, hash);
        }
        return bytes;
    }

    // Lowest byte first, whatever the machine's own order: 0x12 becomes 12 00 00 00.
    static void AppendWord(Bytes& bytes, std::uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
    }

    // The length counts the text without its padding: "1.6.0" takes 4 + 5 bytes and is padded to
    // 12, while "Shop" fills exactly 8.
    static void AppendString(Bytes& bytes, const std::string& text)
    {
        AppendWord(bytes, static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        Align(bytes);
    }

    // Rounds the whole buffer up to a multiple of four with zero bytes; a size that is a multiple
    // already stays as it is.
    static void Align(Bytes& bytes) { bytes.resize((bytes.size() + 3) / 4 * 4); }
};

class BuildSettingsTest : public ObjectTest
{
protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        m_Build = CreateObject<BuildSettings>();
    }

    void Load(const StoredBuild& stored)
    {
        // A failed read ends only this helper, before OnLoaded runs; the calling test goes on.
        ASSERT_TRUE(ReadObjectFromBuffer(*m_Build, stored.ToBytes(), kNoTransferFlags));
        m_Build->OnLoaded(LoadMode::FromFile);
    }

    Bytes Write() const
    {
        dynamic_array<std::uint8_t> buffer;
        WriteObjectToBuffer(*m_Build, buffer, kNoTransferFlags);
        return {buffer.begin(), buffer.end()};
    }

    BuildSettings* m_Build = nullptr;
};

TEST_F(BuildSettingsTest, ANewBuildHasAllSwitchesOnAndTheFirstVersion)
{
    EXPECT_EQ(Write(), StoredBuild{}.ToBytes());
    EXPECT_TRUE(m_Build->IsDynamicBatchingEnabled());
    EXPECT_TRUE(m_Build->IsDebugBuild());
    EXPECT_TRUE(m_Build->UsesOnMouseEvents());
    EXPECT_EQ(m_Build->GetVersion(), "1.6.0");
    // The version is packed by hex digits: 01 for the major part, 6 and 0 for the next two, then 8
    // and a release number of 0. Below, "4.2.0f4" gives 04, 2, 0, 8 and 004, so a version without
    // a letter counts like one with an f.
    EXPECT_EQ(m_Build->GetNumericVersion(), 0x01608000u);

    TypeTree tree;
    BuildTypeTree(*m_Build, tree, kNoTransferFlags);
    EXPECT_EQ(tree.m_Version, 2);
    for (const char* field :
         {"levels", "enableDynamicBatching", "isDebugBuild", "usesOnMouseEvents", "m_Version", "runtimeClassHashes"})
        EXPECT_NE(FindTypeTreeNodeByPath(tree, field), nullptr) << field;
}

// Level 0 shares the main data file with the global managers; each later level has a file of its own.
TEST_F(BuildSettingsTest, StoredLevelsAreFoundByNameInAnyCaseAndKeepTheirOrder)
{
    StoredBuild stored;
    // The mix covers a path with folders, a bare name without folder or ending, and two titles
    // that differ only in case. Looking up "title" has to give the first of those, index 0, and
    // not 3.
    stored.levels = {"Assets/Scenes/Title.scene", "Scenes/Play.scene", "Shop", "Other/TITLE.scene"};
    stored.reservedFlags = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    stored.switches = {0, 1, 0};
    stored.version = "4.2.0f4";
    stored.reservedText = "kept";
    stored.classHashes = {{1, 0x12}, {4, 0xab}};
    Load(stored);

    ASSERT_EQ(m_Build->GetLevelCount(), 4);
    const std::pair<const char*, const char*> levels[] = {
        {"mainData", "Title"}, {"level0", "Play"}, {"level1", "Shop"}, {"level2", "TITLE"}};
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(m_Build->GetLevelFileName(index), levels[index].first) << index;
        EXPECT_EQ(m_Build->GetLevelName(index), levels[index].second) << index;
    }
    for (const int outside : {-1, 4})
        EXPECT_EQ(m_Build->GetLevelFileName(outside) + m_Build->GetLevelName(outside), "") << outside;
    EXPECT_EQ(m_Build->GetLevelIndex("title"), 0);
    EXPECT_EQ(m_Build->GetLevelIndex("PLAY"), 1);
    // Names are compared without folder and ending, so one that still has its ending matches
    // nothing.
    EXPECT_EQ(m_Build->GetLevelIndex("Play.scene"), -1);

    EXPECT_FALSE(m_Build->IsDynamicBatchingEnabled());
    EXPECT_TRUE(m_Build->IsDebugBuild());
    EXPECT_FALSE(m_Build->UsesOnMouseEvents());
    EXPECT_EQ(m_Build->GetNumericVersion(), 0x04208004u);
    EXPECT_EQ(m_Build->GetClassHash(ClassID{1}), 0x12u);
    EXPECT_EQ(m_Build->GetClassHash(ClassID{4}), 0xabu);
    // A class that was not stored reads as 0 and not as an error.
    EXPECT_EQ(m_Build->GetClassHash(ClassID{2}), 0u);
    EXPECT_EQ(Write(), stored.ToBytes());
}

TEST_F(BuildSettingsTest, ABuildWithoutLevelsHasOneInTheMainData)
{
    Load(StoredBuild{});

    // The count is 1 although the stored list is empty: level 0 is answered for without an entry,
    // so it has a file but no name.
    EXPECT_EQ(m_Build->GetLevelCount(), 1);
    EXPECT_EQ(m_Build->GetLevelFileName(0), "mainData");
    EXPECT_EQ(m_Build->GetLevelName(0), "");
    EXPECT_EQ(m_Build->GetLevelFileName(1), "");
}
} // namespace
