#include "Assets/Files/SerializedFile.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <fcntl.h>

using namespace testing;

using SerializedFileTest = HandMadeFileTest;

namespace
{
constexpr auto kLinkClassID = static_cast<std::int32_t>(Link::kClassID);
}

TEST_F(SerializedFileTest, EveryReadableLayoutLoads)
{
    const std::vector<HandMadeFile::StoredObject> objects = {{1, StoredLink("first")}, {5, StoredLink("fifth")}};
    const HandMadeFile files[] = {
        {.objects = objects},
        {.objects = objects, .version = 8},
        {.objects = objects, .version = 7},
        {.objects = objects, .version = 7, .hasBigIDs = true},
        {.objects = objects, .hasBigIDs = true},
        {.objects = objects, .engineVersion = "9.9.9\n1"},
    };
    const LogCapture log;
    for (const HandMadeFile& file : files)
    {
        const std::string name = "file" + std::to_string(&file - files);
        m_Folder.Write(name, file.Assemble());
        const Link* link = Load(name, 5);
        ASSERT_NE(link, nullptr) << name;
        EXPECT_STREQ(link->GetName(), "fifth");
        EXPECT_EQ(link->m_ReadFlags, kTransferReadsSerializedFile | kTransferConvertReferences);
        EXPECT_EQ(Load(name, 4), nullptr);
    }
    EXPECT_THAT(log.Messages(), IsEmpty());
}

// Each version stores its externals in its own way; the last string of the metadata may lack its terminator.
TEST_F(SerializedFileTest, EveryVersionReadsItsExternals)
{
    m_Folder.Write("target", HandMadeFile{{{3, StoredLink("third")}}}.Assemble());
    // The type trees spare the older versions, which store no engine version, its check.
    const HandMadeFile files[] = {
        {.objects = {{5, StoredLink("fifth", 1, 3)}}, .externals = {"target"}, .version = 4, .typeTreeCount = 1},
        {.objects = {{5, StoredLink("fifth", 1, 3)}}, .externals = {"target"}, .version = 5, .typeTreeCount = 1},
        {.objects = {{5, StoredLink("fifth", 1, 3)}}, .externals = {"target"}, .version = 6, .typeTreeCount = 1},
        {.objects = {{5, StoredLink("fifth", 1, 3)}}, .externals = {"target"}},
        {.objects = {{5, StoredLink("fifth", 1, 3)}},
         .externals = {"target"},
         .version = 4,
         .typeTreeCount = 1,
         .metadataCut = 1},
    };
    const LogCapture log;
    for (const HandMadeFile& file : files)
    {
        const std::string name = "file" + std::to_string(&file - files);
        m_Folder.Write(name, file.Assemble());
        const Link* link = Load(name, 5);
        ASSERT_NE(link, nullptr) << name;
        ASSERT_NE(link->m_Next.Get(), nullptr) << name;
        EXPECT_STREQ(link->m_Next->GetName(), "third") << name;

        const std::vector<ExternalReference>& externals = GetPersistentManager().FileForPath(name)->GetExternals();
        ASSERT_EQ(externals.size(), 1u) << name;
        EXPECT_EQ(externals[0].pathName, "target") << name;
        const bool hasGuid = file.version >= 5;
        EXPECT_EQ(externals[0].type, hasGuid ? 3 : 0) << name;
        const std::array<std::uint32_t, 4> guid = hasGuid ? std::array<std::uint32_t, 4>{1, 2, 3, 4} : GUID{}.words;
        EXPECT_EQ(externals[0].guid.words, guid) << name;
    }
    EXPECT_THAT(log.Errors(), Each(HasSubstr("contains typetrees")));
}

// Companion files beside a file are its images: the first two are read whole, the streamed one only named.
TEST_F(SerializedFileTest, TheCompanionFilesBesideAFileAreItsResourceImages)
{
    m_Folder.Write("file", HandMadeFile{{{1, StoredLink("a")}}}.Assemble());
    m_Folder.Write("file.resG", "gpu");
    m_Folder.Write("file.resS", "streamed");
    ASSERT_NE(Load("file", 1), nullptr);
    const SerializedFile& file = *GetPersistentManager().FileForPath("file");

    ASSERT_NE(file.GetResourceImage(0), nullptr);
    EXPECT_THAT(file.GetResourceImage(0)->GetPath(), EndsWith("/file.resG"));
    EXPECT_THAT(file.GetResourceImage(0)->GetBytes(), ElementsAreArray(std::string_view("gpu")));
    EXPECT_EQ(file.GetResourceImage(1), nullptr);
    ASSERT_NE(file.GetResourceImage(2), nullptr);
    EXPECT_THAT(file.GetResourceImage(2)->GetPath(), EndsWith("/file.resS"));
    EXPECT_THAT(file.GetResourceImage(2)->GetBytes(), IsEmpty());
}

// A header that no finished file of a known version has is refused before anything is read, without a word.
TEST_F(SerializedFileTest, ABrokenHeaderIsRefusedSilently)
{
    const auto withWord = [](std::string bytes, std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
        return bytes;
    };
    constexpr std::size_t kMetadataSize = 0;
    constexpr std::size_t kFileSize = 4;
    constexpr std::size_t kDataOffset = 12;
    const std::string empty = HandMadeFile{}.Assemble();
    const std::string file = HandMadeFile{{{1, StoredLink("a")}}}.Assemble();
    const std::string old = HandMadeFile{.objects = {{1, StoredLink("a")}}, .version = 8}.Assemble();
    std::string otherOrder = file;
    otherOrder[16] = 2;
    const std::pair<std::string, const char*> cases[] = {
        {withWord(withWord(withWord(empty, kMetadataSize, 0), kFileSize, 19), kDataOffset, 0).substr(0, 19),
         "shorter than a header"},
        {withWord(file, kMetadataSize, 0xFFFFFFFF), "unfinished"},
        {withWord(empty, kDataOffset, empty.size() + 1), "data after its end"},
        {withWord(old, kMetadataSize, 0), "old, without metadata"},
        {withWord(old, kMetadataSize, old.size() + 1), "old, with more metadata than file"},
        {otherOrder, "neither byte order"},
    };
    for (const auto& [bytes, name] : cases)
    {
        const std::string path = m_Folder.Write("file", bytes);
        const LogCapture log;
        SerializedFile opened;
        EXPECT_FALSE(opened.OpenForRead(path, {}, 7168, 2, kNoTransferFlags)) << name;
        EXPECT_THAT(log.Messages(), IsEmpty()) << name;
    }
}

TEST_F(SerializedFileTest, FilesThatDoNotFitThePlayerAreRefusedWithTheReason)
{
    const std::vector<HandMadeFile::StoredObject> objects = {{1, StoredLink("a")}};
    const std::pair<HandMadeFile, const char*> cases[] = {
        {{.objects = objects, .engineVersion = "4.1"}, "Expected version: 4.2.0f4. Actual version: 4.1."},
        {{.objects = objects, .engineVersion = "4.2.0f4\n2"}, "Actual version: 4.2.0f4\n2."},
        {{.objects = objects, .buildTarget = 13}, "File's Build target is: 13\n"},
        {{.objects = objects, .isBigEndian = true, .hasBigIDs = true}, "another byte order."},
        {{.objects = {{1, "", 9999}}}, "Could not produce class with ID 9999"},
        // A class that was renumbered is asked for by its present number.
        {{.objects = {{1, "", 1012}}}, "Could not produce class with ID 1011"},
        {{.objects = {{2, StoredLink("b")}, {1, StoredLink("a")}}}, "because it is corrupted."},
        // In a file that ends with its metadata, an object's bytes end where the metadata begins.
        {{.objects = {{1, StoredLink("a"), kLinkClassID, StoredLink("a").size() + 4}}, .version = 8},
         "because it is corrupted."},
        {{.objects = {{1, StoredLink("a"), kLinkClassID, StoredLink("a").size() + 4}}}, "because it is corrupted."},
        {{.objects = {{1, StoredLink("a"), kLinkClassID, 0xFFFFFFFF}}}, "because it is corrupted."},
        {{.objects = {{1, StoredLink("a"), kLinkClassID, 4, 0xFFFFFFFC}}, .version = 8}, "because it is corrupted."},
        // Metadata that stops short of its last string.
        {{.objects = objects, .metadataCut = 1}, "because it is corrupted."},
        {{.objects = objects, .version = 5, .typeTreeCount = 1, .metadataCut = 1}, "because it is corrupted."},
    };
    for (const auto& [file, reason] : cases)
    {
        const LogCapture log;
        m_Folder.Write("file", file.Assemble());
        EXPECT_EQ(Load("file", 1), nullptr) << reason;
        EXPECT_THAT(log.Errors(), Contains(EndsWith(reason))) << reason;
        GetPersistentManager().CloseStream("file");
    }

    // Half of a file, as a copy that stopped halfway leaves it.
    const std::string whole = HandMadeFile{{{1, StoredLink("a")}}}.Assemble();
    const LogCapture log;
    m_Folder.Write("file", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(Load("file", 1), nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(EndsWith("is cut short: it holds " + std::to_string(whole.size() / 2) +
                                                   " of its " + std::to_string(whole.size()) + " bytes.")));
}

// Type trees are of no use to the player: it says so once and reads on, and the engine version no longer matters.
TEST_F(SerializedFileTest, AFileWithTypeTreesIsWarnedAboutAndStillLoads)
{
    m_Folder.Write("file", HandMadeFile{.objects = {{1, StoredLink("a")}, {2, StoredLink("b")}},
                                        .engineVersion = "4.1",
                                        .typeTreeCount = 3}
                               .Assemble());
    const LogCapture log;

    ASSERT_NE(Load("file", 2), nullptr);
    EXPECT_STREQ(Load("file", 1)->GetName(), "a");
    EXPECT_THAT(
        log.Messages(),
        ElementsAre("Serialized file contains typetrees but the target can't use them. Will ignore typetrees."));
}

// A file that is there but does not open is said once to the listener, with its reason, and not read again for each
// object asked of it until it is closed.
TEST_F(SerializedFileTest, AFileThatDoesNotOpenIsToldOnceAndTriedAgainOnlyOnceClosed)
{
    std::vector<std::pair<std::string, std::string>> told;
    GetPersistentManager().SetDamagedFileListener(
        [&told](const std::string& path, const std::string& reason) { told.emplace_back(path, reason); });
    const std::string whole = HandMadeFile{{{1, StoredLink("a")}, {2, StoredLink("b")}}}.Assemble();
    m_Folder.Write("file", whole.substr(0, whole.size() / 2));
    const LogCapture log;
    EXPECT_EQ(Load("file", 1), nullptr);
    EXPECT_EQ(Load("file", 2), nullptr);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0].first, EndsWith("/file"));
    EXPECT_EQ(told[0].second, "cut short: it holds " + std::to_string(whole.size() / 2) + " of its " +
                                  std::to_string(whole.size()) + " bytes");
    EXPECT_EQ(log.Errors().size(), 1u);

    GetPersistentManager().CloseStream("file");
    m_Folder.Write("file", whole);
    EXPECT_NE(Load("file", 2), nullptr);
    EXPECT_EQ(told.size(), 1u);
    GetPersistentManager().SetDamagedFileListener(nullptr);
}

// A whole file that the system would not open is not called damaged: the system's reason is given.
TEST_F(SerializedFileTest, AFileThatTheSystemWillNotOpenGivesItsReason)
{
    // A name longer than any the system takes: the open fails for a reason of its own, which is no damage.
    const std::string written = m_Folder.Write("file", HandMadeFile{{{1, StoredLink("a")}}}.Assemble());
    const std::string path = written.substr(0, written.rfind('/') + 1) + std::string(300, 'x');
    const LogCapture log;
    SerializedFile file;
    EXPECT_FALSE(file.OpenForRead(path, {}, 4096, 4, kNoTransferFlags));
    EXPECT_EQ(file.GetOpenFault(), "not readable (File name too long)");
    EXPECT_TRUE(log.Contains("for read (File name too long)"));
}

// Whether its class read less than the file holds for it, or would have read more.
TEST_F(SerializedFileTest, AnObjectOfAnotherSizeIsReportedAndStaysLoaded)
{
    const std::pair<HandMadeFile::StoredObject, const char*> cases[] = {
        {{1, StoredLink("a") + "tail"},
         "Mismatched serialization in the builtin class 'Link'. (Read 16 bytes but expected 20 bytes)"},
        {{1, StoredLink("a"), kLinkClassID, 12}, "(Read 16 bytes but expected 12 bytes)"},
    };
    for (const auto& [object, message] : cases)
    {
        m_Folder.Write("file", HandMadeFile{{object}}.Assemble());
        const LogCapture log;
        EXPECT_NE(Load("file", 1), nullptr) << message;
        EXPECT_TRUE(log.Contains(message)) << message;
        UnloadFileObject(GetPersistentManager().InstanceIDForPathAndPathID("file", 1));
        GetPersistentManager().CloseStream("file");
    }
}

// A header of a version that no player wrote is refused before its metadata is read, and says nothing; a file of
// a known version that holds no object opens whatever engine wrote it.
TEST_F(SerializedFileTest, OnlyKnownVersionsOpenAndAnEmptyFileOfAnyEngine)
{
    const std::pair<int, bool> cases[] = {{1, false}, {10, false}, {4, true}, {5, true}, {8, true}, {9, true}};
    for (const auto& [version, opens] : cases)
    {
        const std::string path =
            m_Folder.Write("empty", HandMadeFile{.version = version, .engineVersion = "0.1"}.Assemble());
        const LogCapture log;
        SerializedFile file;
        EXPECT_EQ(file.OpenForRead(path, {}, 7168, 2, kNoTransferFlags), opens) << version;
        EXPECT_THAT(log.Messages(), IsEmpty()) << version;
    }
}

// Destroying an object of an open file leaves it listed but dead; one the file never held is listed dead too.
TEST_F(SerializedFileTest, AnObjectMarkedDestroyedIsNoLongerLive)
{
    const HandMadeFile::StoredObject storedDestroyed = {.pathID = 4, .bytes = StoredLink("d"), .isDestroyed = true};
    const HandMadeFile::StoredObject abstract = {6, StoredLink("f"), static_cast<std::int32_t>(ClassID::NamedObject)};
    const std::string path = m_Folder.Write(
        "file", HandMadeFile{{{1, StoredLink("a")}, {3, StoredLink("c")}, storedDestroyed, abstract}}.Assemble());
    SerializedFile file;
    ASSERT_TRUE(file.OpenForRead(path, {}, 7168, 2, kNoTransferFlags));
    EXPECT_FALSE(file.IsDirty());
    EXPECT_TRUE(file.MarkObjectDestroyed(1));
    EXPECT_TRUE(file.IsDirty());
    EXPECT_FALSE(file.MarkObjectDestroyed(2));
    EXPECT_TRUE(file.MarkObjectDestroyed(2)) << "listed since";
    for (const auto& [pathID, isLive] : {std::pair{1, false}, {2, false}, {3, true}, {4, false}, {5, false}})
        EXPECT_EQ(file.HasLiveObject(pathID), isLive) << pathID;
    std::vector<PathID> live;
    file.CollectLivePathIDs(live);
    EXPECT_THAT(live, ElementsAre(3));
    EXPECT_EQ(file.ClassIDOf(3), Link::kClassID);
    EXPECT_EQ(file.ClassIDOf(5), ClassID::Undefined);
    EXPECT_EQ(file.GetHighestPathID(), 6);
    EXPECT_FALSE(file.MarkObjectDestroyed(7));
    EXPECT_EQ(file.GetHighestPathID(), 7);
    EXPECT_EQ(SerializedFile().GetHighestPathID(), 0);
    EXPECT_EQ(file.AppendExternal({.pathName = "other"}), 1);
    EXPECT_EQ(file.AppendExternal({.pathName = "third"}), 2);
    EXPECT_EQ(file.GetExternals().back().pathName, "third");
}

TEST_F(SerializedFileTest, NoTruncationLoadsAndNoDamagedByteCrashes)
{
    const std::string good = HandMadeFile{{{1, StoredLink("name", 1, 2)}}, {"other"}}.Assemble();
    const LogCapture log;
    const auto loads = [this](const std::string& bytes) {
        m_Folder.Write("file", bytes);
        const InstanceID instanceID = GetPersistentManager().InstanceIDForPathAndPathID("file", 1);
        const bool loaded = InstanceIDToObject(instanceID) != nullptr;
        UnloadFileObject(instanceID);
        GetPersistentManager().CloseStream("file");
        return loaded;
    };
    for (std::size_t position = 0; position < good.size(); ++position)
    {
        EXPECT_FALSE(loads(good.substr(0, position))) << position;
        for (const char damage : {'\x7F', '\xFF'})
            loads(std::string(good).replace(position, 1, 1, damage));
    }
    EXPECT_TRUE(loads(good));
}
