#include "Core/Files/FileBounds.h"
#include "Platform/PreferencesStore.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PreferencesStoreTests, ValuesSurviveARestartWithTheirKinds)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("Preferences/preferences.txt");
    {
        PreferencesStore store(path);
        store.SetInt("best@score", 41);
        store.SetFloat("volume", 0.25f);
        store.SetString("player name", "A b\\c\nd\te\rf");
        ASSERT_TRUE(store.Save());
    }
    PreferencesStore store(path);
    EXPECT_EQ(store.GetInt("best_score", 0), 41);
    EXPECT_EQ(store.GetFloat("volume", 1.0f), 0.25f);
    EXPECT_EQ(store.GetString("player name", ""), "A b\\c\nd\te\rf");
    // A value of another kind reads as the default.
    EXPECT_EQ(store.GetInt("volume", 7), 7);
    EXPECT_EQ(store.GetFloat("best@score", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("best@score", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // Blanks, tabs, line ends and backslashes are escaped in the file.
    EXPECT_THAT(ReadFile(path), testing::HasSubstr("\ns player\\sname A\\sb\\\\c\\nd\\te\\rf\n"));

    // An at sign reads, finds and deletes the key with an underscore in its place, whatever the kind.
    store.SetFloat("sound_volume", 0.5f);
    store.SetString("last_song", "intro");
    EXPECT_EQ(store.GetInt("best@score", 0), 41);
    EXPECT_EQ(store.GetFloat("sound@volume", 1.0f), 0.5f);
    EXPECT_EQ(store.GetString("last@song", ""), "intro");
    EXPECT_TRUE(store.HasKey("best@score"));
    store.DeleteKey("best@score");
    EXPECT_FALSE(store.HasKey("best_score"));
}

// Each setter alone is enough for the next save to write the file.
TEST(PreferencesStoreTests, EachKindOfValueAloneIsSaved)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    const std::function<void(PreferencesStore&)> setters[] = {
        [](PreferencesStore& store) { store.SetInt("value", 3); },
        [](PreferencesStore& store) { store.SetFloat("value", 3.5f); },
        [](PreferencesStore& store) { store.SetString("value", "three"); },
    };
    for (std::size_t kind = 0; kind < std::size(setters); ++kind)
    {
        {
            PreferencesStore store(path);
            store.DeleteAll();
            ASSERT_TRUE(store.Save());
        }
        {
            PreferencesStore store(path);
            setters[kind](store);
            ASSERT_TRUE(store.Save());
        }
        EXPECT_TRUE(PreferencesStore(path).HasKey("value")) << kind;
    }
}

TEST(PreferencesStoreTests, ReadsAFileWrittenByHand)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    WriteFile(path, "velto preferences 1\ni lives 3\nf speed -1.5\ns greeting hello\\sthere\n");
    PreferencesStore store(path);
    EXPECT_EQ(store.GetInt("lives", 0), 3);
    EXPECT_EQ(store.GetFloat("speed", 0.0f), -1.5f);
    EXPECT_EQ(store.GetString("greeting", ""), "hello there");

    // A save writes only what changed since the file was read or last written.
    const std::string handWritten = ReadFile(path);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path), handWritten);
    store.SetInt("lives", 4);
    ASSERT_TRUE(store.Save());
    WriteFile(path, handWritten);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFile(path), handWritten);
}

// One bad line costs that line alone: the others are read, the damaged original is kept beside the file, and the
// next save writes the file anew without the bad line.
TEST(PreferencesStoreTests, BadLinesAreSkippedAndTheDamagedFileIsKeptBeside)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    for (const std::string bad :
         {"i lives three", "x key value", "s key bad\\q", "s key bad\\", "s\\skey", "", "f speed 1.5.5"})
    {
        std::filesystem::remove(path + ".damaged");
        const std::string damaged = "velto preferences 1\ns player ab\\sc\n" + bad + "\ni coins 30\n";
        WriteFile(path, damaged);
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_EQ(store.GetString("player", ""), "ab c") << bad;
        EXPECT_EQ(store.GetInt("coins", 0), 30) << bad;
        EXPECT_FALSE(store.HasKey("lives")) << bad;
        EXPECT_EQ(ReadFile(path + ".damaged"), damaged) << bad;
        EXPECT_TRUE(log.Contains("was damaged (1 line skipped, the rest kept)")) << bad;
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(path), "velto preferences 1\ni coins 30\ns player ab\\sc\n") << bad;
        EXPECT_EQ(ReadFile(path + ".damaged"), damaged) << bad;
    }

    // A damaged or missing header counts as a bad line; the preferences after it are still read. A second damaged
    // file finds the first copy taken and is kept under a numbered name.
    for (const std::string header : {"velto preferenc", "s first 1"})
    {
        WriteFile(path, header + "\ni lives 3\n");
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_EQ(store.GetInt("lives", 0), 3) << header;
        EXPECT_EQ(store.HasKey("first"), header == "s first 1") << header;
        EXPECT_TRUE(std::filesystem::exists(path)) << header;
    }
    EXPECT_EQ(ReadFile(path + ".damaged2"), "velto preferenc\ni lives 3\n");
    EXPECT_EQ(ReadFile(path + ".damaged3"), "s first 1\ni lives 3\n");
}

// A write cut short leaves a last line without its end, whose value may be cut too: it is a bad line, even when what
// is left of it still reads, and the lines before it are kept.
TEST(PreferencesStoreTests, ALastLineWithoutItsEndIsDamaged)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    for (const std::string cut : {"s player 0123456789ab", "i coins 3", "s player"})
    {
        std::filesystem::remove(path + ".damaged");
        const std::string damaged = "velto preferences 1\ni lives 3\n" + cut;
        WriteFile(path, damaged);
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_EQ(store.GetInt("lives", 0), 3) << cut;
        EXPECT_FALSE(store.HasKey("player")) << cut;
        EXPECT_FALSE(store.HasKey("coins")) << cut;
        EXPECT_TRUE(log.Contains("was damaged (1 line skipped, the rest kept)")) << cut;
        EXPECT_EQ(ReadFile(path + ".damaged"), damaged) << cut;
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadFile(path), "velto preferences 1\ni lives 3\n") << cut;
    }
    // A header cut short is the same: nothing after it was written.
    std::filesystem::remove(path + ".damaged");
    WriteFile(path, "velto preferences 1");
    LogCapture log;
    PreferencesStore store(path);
    EXPECT_TRUE(log.Contains("was damaged (1 line skipped, the rest kept)"));
}

// A file that cannot be read at all is renamed aside, logged, and never overwritten; a link that leads nowhere is one.
TEST(PreferencesStoreTests, AnUnreadableFileIsSetAsideAndNotOverwritten)
{
    const std::pair<void (*)(const std::string&), std::filesystem::file_type> damages[] = {
        {[](const std::string& path) { std::filesystem::create_directory(path); },
         std::filesystem::file_type::directory},
        {[](const std::string& path) { std::filesystem::create_symlink(path + "-gone", path); },
         std::filesystem::file_type::symlink},
    };
    for (const auto& [damage, type] : damages)
    {
        TemporaryFolder folder;
        const std::string path = folder.Path("preferences.txt");
        damage(path);
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_TRUE(log.Contains("The preferences file " + path + " was damaged; it is kept as " + path + ".damaged"));
        EXPECT_EQ(std::filesystem::symlink_status(path + ".damaged").type(), type);
        store.SetInt("lives", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(std::filesystem::symlink_status(path + ".damaged").type(), type);
        EXPECT_EQ(PreferencesStore(path).GetInt("lives", 0), 1);
    }
}

TEST(PreferencesStoreTests, AFailedWriteIsLoggedAndKeepsTheOldFile)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    WriteFile(path, "velto preferences 1\ni lives 3\n");
    PreferencesStore store(path);
    store.SetInt("lives", 4);
    // The temporary file cannot be made where a folder of its name stands.
    std::filesystem::create_directory(path + ".part");
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("could not be written to " + path + ": Is a directory"));
    EXPECT_EQ(store.GetSaveError(), "The preferences could not be written to " + path + ": Is a directory");
    EXPECT_EQ(ReadFile(path), "velto preferences 1\ni lives 3\n");

    // The next save that succeeds writes the value and forgets the error.
    std::filesystem::remove(path + ".part");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.GetSaveError(), "");
    EXPECT_EQ(ReadFile(path), "velto preferences 1\ni lives 4\n");
}

// A file past its bound is set aside unread, however large it has grown (sparse, it costs no disk), and the store
// starts empty; no save writes a file that the next start would refuse so.
TEST(PreferencesStoreTests, AFilePastItsBoundIsSetAsideUnreadAndNoSaveWritesOne)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    WriteFile(path, "velto preferences 1\ni lives 3\n");
    std::filesystem::resize_file(path, 3 * 1024 * kMegabyte);
    {
        LogCapture log;
        PreferencesStore store(path);
        EXPECT_TRUE(log.Contains("The preferences file " + path +
                                 " holds 3 GB, more than the 16 MB it may hold; it is kept as " + path + ".damaged"));
        EXPECT_FALSE(store.HasKey("lives"));
    }
    EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), 3 * 1024 * kMegabyte);
    EXPECT_FALSE(std::filesystem::exists(path));

    PreferencesStore store(path);
    store.SetInt("lives", 4);
    ASSERT_TRUE(store.Save());
    store.SetString("notes", std::string(kPreferencesFileBound, 'n'));
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("The preferences could not be written to " + path +
                             ": they would hold 16.0 MB, more than the 16 MB the file may hold"));
    EXPECT_EQ(ReadFile(path), "velto preferences 1\ni lives 4\n");
}

// Each save writes a count and a text made from it, so a file holding parts of two saves shows.
std::string TextForCount(int count)
{
    return std::string(static_cast<std::size_t>(200 + count % 7 * 300), static_cast<char>('a' + count % 26));
}

TEST(PreferencesStoreTests, KillingTheProcessDuringSavesLeavesTheOldOrTheNewFile)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("Preferences/preferences.txt");
    std::mt19937 random(5);
    int lastCount = 0;
    for (int round = 0; round < 40; ++round)
    {
        // The child says when its first save of the round is done, so a slow start cannot leave a round without one.
        int firstSave[2];
        ASSERT_EQ(pipe(firstSave), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            close(firstSave[0]);
            PreferencesStore store(path);
            for (int count = store.GetInt("count", 0) + 1;; ++count)
            {
                store.SetInt("count", count);
                store.SetString("text", TextForCount(count));
                if (!store.Save())
                    _exit(1);
                if (firstSave[1] != -1 && write(firstSave[1], "s", 1) == 1)
                {
                    close(firstSave[1]);
                    firstSave[1] = -1;
                }
            }
        }
        close(firstSave[1]);
        char signal = 0;
        ASSERT_EQ(read(firstSave[0], &signal, 1), 1) << "the saving process gave up in round " << round;
        close(firstSave[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself in round " << round;

        if (!std::filesystem::exists(path))
            continue;
        const std::string bytes = ReadFile(path);
        ASSERT_TRUE(bytes.starts_with("velto preferences 1\n") && bytes.ends_with("\n")) << bytes;
        PreferencesStore store(path);
        ASSERT_FALSE(std::filesystem::exists(path + ".damaged")) << "round " << round;
        const int count = store.GetInt("count", -1);
        ASSERT_GE(count, lastCount) << "round " << round;
        ASSERT_EQ(store.GetString("text", ""), TextForCount(count)) << "round " << round;
        lastCount = count;
    }
    EXPECT_GT(lastCount, 40) << "too few saves happened to test anything";
}

TEST(PreferencesStoreTests, DeletedKeysStayDeletedAfterARestart)
{
    TemporaryFolder folder;
    const std::string path = folder.Path("preferences.txt");
    {
        PreferencesStore store(path);
        store.SetInt("a", 1);
        store.SetString("b", "2");
        ASSERT_TRUE(store.Save());
    }
    {
        PreferencesStore store(path);
        store.DeleteKey("a");
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.Save());
    }
    {
        PreferencesStore store(path);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
    }
    EXPECT_FALSE(PreferencesStore(path).HasKey("b"));
}
} // namespace
