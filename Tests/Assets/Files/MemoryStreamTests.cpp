#include "Assets/Files/PersistentManager.h"
#include "Assets/Files/SerializedFile.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
using MemoryStreamTest = HandMadeFileTest;

// The files of a bundle live in its memory, so their names are all that a message can point at.
TEST_F(MemoryStreamTest, ADamagedFileInMemoryIsReportedByItsName)
{
    std::string bytes = HandMadeFile{{{1, StoredLink("a")}, {2, StoredLink("b")}}}.Assemble();
    const std::string good = bytes;
    // The second entry of the object table lies outside the data.
    bytes[20 + 8 + 4 * 4 + 20 + 4] = '\x7F';
    std::string stored = bytes;
    const std::uint8_t* blocks[] = {reinterpret_cast<const std::uint8_t*>(stored.data())};
    const LogCapture log;

    EXPECT_FALSE(GetPersistentManager().OpenStreamFromMemory("CAB-damaged", blocks, 0, stored.size()));
    EXPECT_THAT(log.Errors(), ElementsAre("Failed to read file 'CAB-damaged' because it is corrupted."));

    stored = good;
    blocks[0] = reinterpret_cast<const std::uint8_t*>(stored.data());
    ASSERT_TRUE(GetPersistentManager().OpenStreamFromMemory("CAB-cut", blocks, 0, stored.size()));
    // The name of the second object claims more bytes than it has.
    stored.replace(stored.size() - 16, 4, "\xFF\xFF\xFF\x7F", 4);
    Load("CAB-cut", 2);
    EXPECT_THAT(log.Errors(), Contains(StartsWith("The file 'CAB-cut' is corrupted!")));
}

// A bundle's file may start anywhere in its memory; whatever it locates, it locates from there.
TEST_F(MemoryStreamTest, AFileIsReadFromWhereItStartsInItsMemory)
{
    for (const int version : {8, 9})
    {
        // Its last bytes are no byte order, should the metadata of an old file be looked for at the wrong place.
        const std::string bytes =
            "skip" + HandMadeFile{.objects = {{5, StoredLink("fifth", 0, 0x7F000005)}}, .version = version}.Assemble();
        const std::uint8_t* const blocks[] = {reinterpret_cast<const std::uint8_t*>(bytes.data())};
        const std::string name = "CAB-v" + std::to_string(version);
        ASSERT_TRUE(GetPersistentManager().OpenStreamFromMemory(name, blocks, 4, bytes.size())) << version;
        const Link* link = Load(name, 5);
        ASSERT_NE(link, nullptr) << version;
        EXPECT_STREQ(link->GetName(), "fifth");
        EXPECT_TRUE(GetPersistentManager().FileForPath(name)->IsMemoryStream());

        SerializedFile onDisk;
        ASSERT_TRUE(onDisk.OpenForRead(m_Folder.Write(name, bytes), {}, 7168, 2, kNoTransferFlags, 4)) << version;
        EXPECT_TRUE(onDisk.HasLiveObject(5));
        EXPECT_FALSE(onDisk.IsMemoryStream());
    }
}

// Only a file opened from its own path is the installation's: a bundle's file, in memory or opened by name from the
// cache, with the same damaged object is left to whoever loaded the bundle.
TEST_F(MemoryStreamTest, ADamagedObjectIsToldOnlyForAFileOpenedFromItsPath)
{
    std::vector<std::string> told;
    GetPersistentManager().SetDamagedFileListener(
        [&told](const std::string& path, const std::string&) { told.push_back(path); });
    std::string damaged = HandMadeFile{{{1, StoredLink("a")}, {2, StoredLink("b")}}}.Assemble();
    // The name of the second object claims more bytes than it has.
    damaged.replace(damaged.size() - 16, 4, "\xFF\xFF\xFF\x7F", 4);
    m_Folder.Write("ondisk", damaged);
    m_Folder.Write("cached", damaged);
    const std::uint8_t* blocks[] = {reinterpret_cast<const std::uint8_t*>(damaged.data())};
    const LogCapture log;

    ASSERT_TRUE(GetPersistentManager().OpenStreamFromMemory("CAB-inmemory", blocks, 0, damaged.size()));
    ASSERT_TRUE(GetPersistentManager().OpenStreamFromFile("CAB-cached", m_Folder.Path("cached")));
    for (const char* name : {"CAB-inmemory", "CAB-cached", "ondisk"})
        Load(name, 2);
    for (const char* name : {"'CAB-inmemory' is corrupted!", "/cached' is corrupted!", "/ondisk' is corrupted!"})
        EXPECT_THAT(log.Errors(), Contains(HasSubstr(name)));
    EXPECT_THAT(told, ElementsAre(EndsWith("/ondisk")));
    GetPersistentManager().SetDamagedFileListener(nullptr);
}
} // namespace
