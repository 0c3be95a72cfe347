#include "Core/Files/File.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <sys/file.h>

using testing::ElementsAre;

namespace
{
class FileSystemTest : public testing::Test
{
protected:
    FileSystemTest() { SetBaseFolder(m_Base.Path()); }
    ~FileSystemTest() override { SetBaseFolder(""); }

    TemporaryFolder m_Base;
};
} // namespace

TEST_F(FileSystemTest, ReadsOnlyWhatAFileHolds)
{
    m_Base.Write("folder/nine", "123456789");
    std::string text(10, '-');

    EXPECT_EQ(GetFileLength("folder/nine"), 9);
    EXPECT_FALSE(ReadFileBytes("folder/nine", text.data(), 10));
    EXPECT_TRUE(ReadFileBytes("folder/nine", text.data(), 3));
    EXPECT_EQ(text, "123-------");

    for (const char* path : {"absent", "folder"})
    {
        EXPECT_EQ(GetFileLength(path), 0);
        EXPECT_FALSE(ReadStringFromFile(text, path));
    }
}

// A full disk shows when the buffer is flushed, or at once for a write larger than the buffer; either way the log
// says what failed and why.
TEST_F(FileSystemTest, AWriteThatFindsNoRoomFailsAndSaysWhy)
{
    const std::string large(1 << 20, 'a');
    for (const auto& [size, error] : {std::pair<std::size_t, const char*>{1, "Closing file /dev/full failed: "},
                                      {large.size(), "Writing to file /dev/full failed: "}})
    {
        const LogCapture log;
        EXPECT_FALSE(WriteBytesToFile(large.data(), size, "/dev/full"));
        EXPECT_THAT(log.Errors(), ElementsAre(std::string(error) + "No space left on device"));
    }
}

TEST_F(FileSystemTest, CreatesDirectoriesButNeverOverAFile)
{
    m_Base.Write("file", "");

    EXPECT_FALSE(CreateDirectory("a/b"));
    EXPECT_TRUE(CreateDirectoryRecursive("a/b/c/"));
    EXPECT_TRUE(IsDirectoryCreated(m_Base.Path("a/b/c")));
    EXPECT_TRUE(CreateDirectory("a/b"));
    EXPECT_FALSE(CreateDirectory("file"));
    EXPECT_FALSE(CreateDirectoryRecursive("file/a"));
}

TEST_F(FileSystemTest, DeletionFollowsNoLinksAndRefusesAnEmptyPath)
{
    m_Base.Write("kept/file", "");
    m_Base.Write("doomed/inner/.hidden", "");
    std::filesystem::create_directory_symlink(m_Base.Path("kept"), m_Base.Path("link"));
    std::filesystem::create_directory_symlink(m_Base.Path("kept"), m_Base.Path("doomed/link"));

    EXPECT_TRUE(DeleteFileOrDirectory("link"));
    EXPECT_TRUE(DeleteFileOrDirectory("doomed"));
    EXPECT_FALSE(DeleteFileOrDirectory("doomed"));
    EXPECT_FALSE(DeleteFileOrDirectory(""));
    EXPECT_TRUE(IsFileCreated("kept/file"));
}

TEST_F(FileSystemTest, ListingsLeaveOutHiddenAndTemporaryNames)
{
    for (const char* name : {"d/tmp", "d/cvs2", "d/CVS", "d/notes~", "d/x.TMP", "d/.hidden"})
        m_Base.Write(name, "");

    std::set<std::string> paths;
    EXPECT_TRUE(GetFolderContentsAtPath("d", paths));
    EXPECT_FALSE(GetFolderContentsAtPath("absent", paths));
    EXPECT_THAT(paths, ElementsAre("d/cvs2", "d/tmp"));
}

TEST_F(FileSystemTest, ADirectoryIsInUseWhileAFileBelowItIsLocked)
{
    StdioStream stream = OpenFileStream(m_Base.Write("a/b/file", ""), FileMode::Read);
    EXPECT_FALSE(IsFileOrDirectoryInUse("a"));

    ASSERT_EQ(flock(fileno(stream.get()), LOCK_SH), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse("a"));
    EXPECT_FALSE(IsFileOrDirectoryInUse("absent"));
}
