/*
 * Checks which folders the path functions pick from the environment, that the folders are made,
 * and what is returned when they cannot be. The environment belongs to the whole process, so the
 * fixture clears the variables for each test and puts them back; a test sets those it needs before
 * it asks for a path.
 */
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/FileSystem.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace
{
// Starts with no folder named in the environment, and puts the environment back afterwards.
class ApplicationPathsTest : public testing::Test
{
protected:
    ApplicationPathsTest()
    {
        for (const char* name : {"VELTO_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        {
            const char* value = std::getenv(name);
            // An empty optional marks a variable that was not set, as opposed to one set to empty
            // text, so that it can be unset again. The value is copied before unsetenv, which may
            // leave the pointer invalid.
            m_Saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }

    ~ApplicationPathsTest() override
    {
        for (const auto& [name, value] : m_Saved)
            value ? Set(name.c_str(), *value) : unsetenv(name.c_str());
    }

    // Returns the int of setenv so that it can stand beside unsetenv in the destructor's
    // conditional expression.
    static int Set(const char* name, const std::string& value) { return setenv(name, value.c_str(), true); }

    TemporaryFolder m_Folder;
    std::map<std::string, std::optional<std::string>> m_Saved;
};
} // namespace

TEST_F(ApplicationPathsTest, DataLiesBesideTheExecutable)
{
    const std::string data = GetAppDataPath();
    ASSERT_TRUE(data.ends_with("/Data"));
    EXPECT_TRUE(IsFileCreated(data.substr(0, data.rfind('/')) + "/CoreTests"));
    EXPECT_EQ(GetStreamingAssetsPath(), data + "/Raw");
}

TEST_F(ApplicationPathsTest, VeltoHomeWinsOverXdgWhichWinsOverHome)
{
    Set("HOME", m_Folder.Path("home"));
    // A relative path is passed over, and the data folder falls back to the one under HOME.
    Set("XDG_DATA_HOME", "relative");
    EXPECT_EQ(GetPersistentDataPath(), m_Folder.Path("home/.local/share/CoreTests/Documents"));
    EXPECT_EQ(GetTemporaryCachePath(), m_Folder.Path("home/.cache/CoreTests/Caches"));

    Set("XDG_DATA_HOME", m_Folder.Path("data"));
    EXPECT_EQ(GetPersistentDataPath(), m_Folder.Path("data/CoreTests/Documents"));

    // Both folders now lie directly in the named one, without the program's name between.
    Set("VELTO_HOME", m_Folder.Path("velto"));
    EXPECT_EQ(GetPersistentDataPath(), m_Folder.Path("velto/Documents"));
    EXPECT_EQ(GetTemporaryCachePath(), m_Folder.Path("velto/Caches"));
    for (const char* folder : {"velto/Documents", "velto/Caches"})
        EXPECT_TRUE(IsDirectoryCreated(m_Folder.Path(folder))) << folder;
}

TEST_F(ApplicationPathsTest, AFolderThatCannotBeMadeIsEmpty)
{
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
    // Names a plain file, in which no folder can be made.
    Set("VELTO_HOME", m_Folder.Write("file", ""));
    EXPECT_EQ(GetPersistentDataPath(), "");
    EXPECT_EQ(GetTemporaryCachePath(), "");
}

TEST_F(ApplicationPathsTest, AFolderThatCannotBeWrittenSaysWhy)
{
    EXPECT_EQ(FindFolderWriteFault(m_Folder.Path("new/folder")), "");
    EXPECT_TRUE(IsDirectoryCreated(m_Folder.Path("new/folder")));
    // The check writes a probe file to find out, and has to take it away again.
    EXPECT_FALSE(IsFileCreated(m_Folder.Path("new/folder/.write-probe")));
    // A probe left behind by a run that was cut short does not make the folder look unwritable.
    m_Folder.Write("new/folder/.write-probe", "left over");
    EXPECT_EQ(FindFolderWriteFault(m_Folder.Path("new/folder")), "");

    m_Folder.Write("file", "");
    EXPECT_EQ(FindFolderWriteFault(m_Folder.Path("file/folder")), "Not a directory");
    EXPECT_EQ(FindFolderWriteFault(""), "no user folder is known");
}
