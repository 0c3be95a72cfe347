#include "Core/Files/File.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

using testing::ElementsAre;

namespace
{
class FileTest : public testing::Test
{
protected:
    std::string ReadAt(std::int64_t offset, std::size_t size)
    {
        std::string text(size, '\0');
        text.resize(m_File.ReadAt(offset, text.data(), size));
        return text;
    }

    TemporaryFolder m_Folder;
    LogCapture m_Log;
    File m_File;
};
} // namespace

TEST_F(FileTest, MixesPlainAndPositionedAccess)
{
    ASSERT_TRUE(m_File.Open(m_Folder.Write("f", "012345"), FileMode::ReadWrite));
    EXPECT_TRUE(m_File.WriteAt(2, "ab", 2));
    EXPECT_TRUE(m_File.Write("c", 1));
    EXPECT_EQ(ReadAt(5, 10), "5");
    EXPECT_EQ(ReadAt(1, 3), "1ab");

    ASSERT_TRUE(m_File.Open(m_Folder.Path("f"), FileMode::Append));
    EXPECT_TRUE(m_File.Write("z", 1));
    EXPECT_TRUE(m_File.Close());
    EXPECT_EQ(m_Folder.Read("f"), "01abc5z");
}

TEST_F(FileTest, ReadsOnWhenTheFileHasGrown)
{
    ASSERT_TRUE(m_File.Open(m_Folder.Write("f", "ab"), FileMode::Read));
    EXPECT_EQ(ReadAt(0, 10), "ab");
    m_Folder.Write("f", "abcd");
    EXPECT_EQ(ReadAt(2, 10), "cd");
}

TEST_F(FileTest, SeeksAgainAfterAFailure)
{
    ASSERT_TRUE(m_File.Open(m_Folder.Write("f", "012345"), FileMode::Read));
    EXPECT_EQ(ReadAt(-1, 1), "");
    EXPECT_EQ(ReadAt(-1, 1), "");
    char skipped[3];
    EXPECT_EQ(m_File.Read(skipped, 3), 3u);
    EXPECT_EQ(ReadAt(2, 1), "2");
    // Where reading left off is known again: the next byte is read there, one further is sought.
    EXPECT_EQ(ReadAt(3, 1), "3");
    EXPECT_EQ(ReadAt(5, 1), "5");
}

TEST_F(FileTest, FailuresAreLoggedOnceUnlessQuiet)
{
    const std::string path = m_Folder.Path("absent");
    EXPECT_FALSE(m_File.Open(path, FileMode::ReadWrite, {.quiet = true}));
    EXPECT_TRUE(m_Log.IsEmpty());
    EXPECT_FALSE(m_File.Open(path, FileMode::Read, {.retry = true}));
    // Away from where the file was left: there is nothing to seek in either.
    EXPECT_EQ(ReadAt(5, 1), "");
    EXPECT_FALSE(m_File.WriteAt(5, "a", 1));

    EXPECT_THAT(m_Log.Errors(), ElementsAre("Failed to open file at path: " + path + " (No such file or directory)",
                                            "Reading failed because the file was not opened",
                                            "Writing failed because the file was not opened"));
}

// A file that appears while the attempts go on is opened, without a message; one that never appears is tried for four
// pauses of 0.2 s. The file appears whole, by a rename. A writer held up past the attempts by a stalled machine is
// told from a fault by when the file appeared, and the round is tried again.
TEST_F(FileTest, RetriesUntilTheFileAppears)
{
    using Clock = std::chrono::steady_clock;
    const std::string path = m_Folder.Path("late");
    bool opened = false;
    for (int round = 0; round < 5 && !opened; ++round)
    {
        std::filesystem::remove(path);
        m_Log.Clear();
        Clock::time_point appeared;
        std::jthread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::filesystem::rename(m_Folder.Write("late.part", "here"), path);
            appeared = Clock::now();
        });
        opened = m_File.Open(path, FileMode::Read, {.retry = true});
        const Clock::time_point returned = Clock::now();
        writer.join();
        if (!opened)
        {
            ASSERT_GT(appeared, returned - std::chrono::milliseconds(300)) << "there for the last attempts, not opened";
        }
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(ReadAt(0, 4), "here");
    EXPECT_TRUE(m_Log.IsEmpty());

    const auto start = Clock::now();
    EXPECT_FALSE(m_File.Open(m_Folder.Path("never"), FileMode::Read, {.quiet = true, .retry = true}));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(790));
}
