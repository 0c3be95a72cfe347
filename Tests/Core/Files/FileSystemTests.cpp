/*
 * Runs the file functions against real files and checks both what they do and what they refuse.
 * The fixture makes a temporary folder the base folder, so a relative path given to a function
 * meets the file that m_Base.Write put there. Reads, bounds, failed writes, folder creation,
 * deletion, listing and locks each get a test. Some rely on the platform: /dev/full for a disk
 * without room, umask for permissions and flock for locks.
 */
#include "Core/Files/File.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <sys/file.h>
#include <sys/stat.h>

using testing::ElementsAre;

namespace
{
class FileSystemTest : public testing::Test
{
protected:
    // m_Base is built before this body runs and destroyed after the destructor's, so the base
    // folder names a live folder throughout a test. The setting outlasts the fixture, hence the
    // reset.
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
    // Had the refused read of 10 bytes stored the 9 it could get, "456789" would stand here in
    // place of dashes.
    EXPECT_EQ(text, "123-------");

    for (const char* path : {"absent", "folder"})
    {
        // Length 0 alone does not tell an absent path or a folder from an empty file; the result
        // of ReadStringFromFile does.
        EXPECT_EQ(GetFileLength(path), 0);
        EXPECT_EQ(ReadStringFromFile(text, path, kMegabyte), WholeFileRead::Unreadable);
    }
}

// A file past the bound is not read at all, however large: its size is told and the string left empty.
TEST_F(FileSystemTest, AWholeFileIsReadUpToItsBoundAndNoFurther)
{
    m_Base.Write("nine", "123456789");
    std::string text = "earlier";
    std::uint64_t length = 0;

    // The bound is inclusive: 9 bytes are refused at 8 and read at 9. The refusal also clears the
    // "earlier" text.
    EXPECT_EQ(ReadStringFromFile(text, "nine", 8, &length), WholeFileRead::TooLarge);
    EXPECT_EQ(length, 9u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ReadStringFromFile(text, "nine", 9, &length), WholeFileRead::Read);
    EXPECT_EQ(text, "123456789");

    // Sparse, so it costs no disk; read whole it would cost the memory of a phone.
    std::filesystem::resize_file(m_Base.Write("sparse", ""), 3 * 1024 * kMegabyte);
    EXPECT_EQ(ReadStringFromFile(text, "sparse", kPreferencesFileBound, &length), WholeFileRead::TooLarge);
    // 3 GB does not fit a signed 32-bit integer, so the length has to travel in a wider type.
    EXPECT_EQ(length, 3 * 1024 * kMegabyte);
    EXPECT_EQ(text, "");
}

TEST(FileBoundsTest, SizesReadInTheirLargestWholeUnit)
{
    EXPECT_EQ(DescribeByteCount(512), "512 bytes");
    EXPECT_EQ(DescribeByteCount(4 * kKilobyte), "4 KB");
    EXPECT_EQ(DescribeByteCount(3 * kMegabyte / 2), "1.5 MB");
    EXPECT_EQ(DescribeOverBound(3 * 1024 * kMegabyte, kPreferencesFileBound),
              "holds 3 GB, more than the 16 MB it may hold");
}

// A full disk shows when the buffer is flushed, or at once for a write larger than the buffer; either way the log
// says what failed and why.
TEST_F(FileSystemTest, AWriteThatFindsNoRoomFailsAndSaysWhy)
{
    const std::string large(1 << 20, 'a');
    for (const auto& [size, error] : {std::pair<std::size_t, const char*>{1, "Closing file /dev/full failed: "},
                                      {large.size(), "Writing to file /dev/full failed: "}})
    {
        // A fresh capture each round, so that exactly one error is expected every time.
        const LogCapture log;
        EXPECT_FALSE(WriteBytesToFile(large.data(), size, "/dev/full"));
        EXPECT_THAT(log.Errors(), ElementsAre(std::string(error) + "No space left on device"));
    }
}

TEST_F(FileSystemTest, CreatesDirectoriesButNeverOverAFile)
{
    m_Base.Write("file", "");

    // Fails because "a" does not exist yet: only the recursive form makes parents. Once "a/b" is
    // there, asking for it again succeeds, whereas a file of that name is a refusal.
    EXPECT_FALSE(CreateDirectory("a/b"));
    EXPECT_TRUE(CreateDirectoryRecursive("a/b/c/"));
    EXPECT_TRUE(IsDirectoryCreated(m_Base.Path("a/b/c")));
    EXPECT_TRUE(CreateDirectory("a/b"));
    EXPECT_FALSE(CreateDirectory("file"));
    EXPECT_FALSE(CreateDirectoryRecursive("file/a"));

    // Only the owner may change what a new folder holds, whatever the process's mask leaves.
    const mode_t mask = umask(0);
    // Asserted only after the mask is back: a failing ASSERT leaves the test at once and would
    // keep the mask at 0 for the rest of the process.
    const bool isCreated = CreateDirectory("open");
    umask(mask);
    ASSERT_TRUE(isCreated);
    struct stat status = {};
    ASSERT_EQ(stat(m_Base.Path("open").c_str(), &status), 0);
    // With a mask of 0 nothing is filtered out, so 0755 is what the function itself asked for.
    // 07777 drops the file type bits from the mode.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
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
    // An empty relative path would resolve to the base folder itself, and deleting that would take
    // everything in it.
    EXPECT_FALSE(DeleteFileOrDirectory(""));
    // Both links led to "kept", so its file survives only if the links themselves were removed.
    EXPECT_TRUE(IsFileCreated("kept/file"));
}

TEST_F(FileSystemTest, ListingsLeaveOutHiddenAndTemporaryNames)
{
    // "tmp" without a dot and "cvs2" are near misses that stay listed; the other four names are
    // left out.
    for (const char* name : {"d/tmp", "d/cvs2", "d/CVS", "d/notes~", "d/x.TMP", "d/.hidden"})
        m_Base.Write(name, "");

    std::set<std::string> paths;
    EXPECT_TRUE(GetFolderContentsAtPath("d", paths));
    // The failed listing leaves the set as it was, as the next check shows.
    EXPECT_FALSE(GetFolderContentsAtPath("absent", paths));
    EXPECT_THAT(paths, ElementsAre("d/cvs2", "d/tmp"));
    EXPECT_TRUE(IsHiddenOrTemporaryName("")) << "a name no listing can show";
}

TEST_F(FileSystemTest, ADirectoryIsInUseWhileAFileBelowItIsLocked)
{
    StdioStream stream = OpenFileStream(m_Base.Write("a/b/file", ""), FileMode::Read);
    m_Base.Write("a/other", "");
    EXPECT_FALSE(IsFileOrDirectoryInUse("a"));

    // An open stream alone did not count as use above; a shared lock does. flock ties the lock to
    // the open file description, so a second opening in the same process can still find it held.
    ASSERT_EQ(flock(fileno(stream.get()), LOCK_SH), 0);
    EXPECT_TRUE(IsFileOrDirectoryInUse("a"));
    EXPECT_FALSE(IsFileOrDirectoryInUse("absent"));
}
