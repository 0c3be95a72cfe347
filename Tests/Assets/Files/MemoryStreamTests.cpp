#include "Assets/Files/PersistentManager.h"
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
} // namespace
