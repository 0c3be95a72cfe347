/*
 * Creates a uniquely named folder under the test framework's temporary directory and deletes it by
 * its path on destruction. Write and Read resolve names through Path and report failures as
 * non-fatal expectations.
 */
#include "Tests/Support/TemporaryFolder.h"

#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"

#include <gtest/gtest.h>

#include <cstdlib>

TemporaryFolder::TemporaryFolder() : m_Path(AppendPathName(testing::TempDir(), "velto-test-XXXXXX"))
{
    // mkdtemp overwrites the six X's in place, so m_Path holds the real name afterwards; the
    // template must end with them.
    EXPECT_NE(mkdtemp(m_Path.data()), nullptr) << m_Path;
}

TemporaryFolder::~TemporaryFolder()
{
    DeleteFileOrDirectory(m_Path);
}

std::string TemporaryFolder::Path(std::string_view name) const
{
    return AppendPathName(m_Path, name);
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view contents) const
{
    std::string path = Path(name);
    EXPECT_TRUE(CreateDirectoryRecursive(DeleteLastPathNameComponent(path))) << path;
    EXPECT_TRUE(WriteBytesToFile(contents.data(), contents.size(), path)) << path;
    return path;
}

std::string TemporaryFolder::Read(std::string_view name) const
{
    std::string contents;
    EXPECT_EQ(ReadStringFromFile(contents, Path(name), 64 * kMegabyte), WholeFileRead::Read) << name;
    return contents;
}
