// The download cache as two processes share it. The parent tests run this program again as a child, which runs one
// test of CacheChildProcess; the test programs' main leaves those out of every other run.
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/FileSystem.h"
#include "Core/Files/PathName.h"
#include "Tests/Assets/Bundles/HandMadeBundle.h"
#include "Tests/Support/BuiltContentTest.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>

using namespace testing;

namespace
{
constexpr const char* kChildVariable = "VELTO_TEST_CHILD";
constexpr const char* kURL = "http://example.test/Notes.bundle";
constexpr const char* kStaleDownload = "stale";

using Stream = std::unique_ptr<VeltoWebStream, decltype([](VeltoWebStream* stream) { stream->Release(); })>;

// Without isComplete the stream comes back still waiting for the end of its data, and the caller
// keeps the unfinished download alive by holding it. The slice size never becomes 0, as 7 and
// 100'003 share no factor.
Stream StartDownload(std::string_view url, std::string_view bytes, bool isComplete)
{
    Stream stream(new VeltoWebStream(url, 1));
    stream->Retain();
    for (std::size_t slice = 1; !bytes.empty(); slice = slice * 7 % 100'003)
    {
        stream->FeedData(AsBytes(bytes.substr(0, slice)), false);
        bytes.remove_prefix(std::min(slice, bytes.size()));
    }
    if (isComplete)
    {
        stream->FeedData({}, true);
        stream->WaitForCompletion();
    }
    return stream;
}

// Returns bare folder names, so that they compare with kStaleDownload wherever the cache lies.
std::set<std::string> ListTemporaryFolders()
{
    std::set<std::string> names;
    std::set<std::string> paths;
    GetFolderContentsAtPath(GetCachingPath("Temp", true), paths);
    for (const std::string& path : paths)
        names.insert(GetLastPathNameComponent(path));
    return names;
}

// Waits until the cache manager is ready. By then the start has dealt with old download folders,
// which is what the child tests look at.
Cache& Scan()
{
    while (!GetCachingManager().IsReady())
        std::this_thread::yield();
    return *GetCachingManager().GetCurrentCache();
}

AssetBundle* LoadCachedBundle()
{
    const auto operation = GetCachingManager().LoadCached(kURL, 1, 0);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_EQ(operation->GetError(), "");
    return operation->GetAssetBundle();
}

class CacheProcessTest : public BuiltContentTest
{
protected:
    void SetUp() override
    {
        BuiltContentTest::SetUp();
        setenv("VELTO_HOME", m_Folder.Path().c_str(), 1);
        // The largest possible limit keeps a lack of space from evicting anything, so an entry
        // goes only when a test takes it.
        GetCachingManager().SetCache("Shared", std::numeric_limits<std::int64_t>::max());
        StartDownload(kURL, m_Folder.Read("Bundles/Notes.bundle"), true);
        ASSERT_TRUE(GetCachingManager().IsVersionCached(kURL, 1));
    }

    void TearDown() override
    {
        BuiltContentTest::TearDown();
        unsetenv("VELTO_HOME");
    }

    // Runs one test of CacheChildProcess in another process, on the same cache.
    static void RunChild(const std::string& test)
    {
        // The link is resolved here, in the test program: inside the command, /proc/self would
        // mean the shell.
        const std::string command = std::string(kChildVariable) + "=1 '" +
                                    std::filesystem::read_symlink("/proc/self/exe").string() +
                                    "' --gtest_filter=CacheChildProcess." + test + " 2>&1";
        std::FILE* child = popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        std::string output;
        char buffer[4096];
        // The output is read to its end before pclose, because a child that fills the pipe would
        // otherwise block while the parent waits for it.
        while (const std::size_t size = std::fread(buffer, 1, sizeof(buffer), child))
            output.append(buffer, size);
        const int status = pclose(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        // The exit status is not enough: a filter that matches no test can end with 0 as well, so
        // the output must show that one test ran.
        EXPECT_THAT(output, HasSubstr("[  PASSED  ] 1 test.")) << output;
    }
};

// Runs only in the child, on the cache folder that the parent made.
class CacheChildProcess : public BuiltContentTest
{
protected:
    // Goes past BuiltContentTest::SetUp, whose content the parent has made already. The cache is
    // the parent's through VELTO_HOME, which the child inherits.
    void SetUp() override { AssetTest::SetUp(); }
};
} // namespace

TEST_F(CacheProcessTest, ABundleCachedByOneProcessLoadsInTheNext)
{
    RunChild("LoadsWhatTheFirstCached");
}

TEST_F(CacheChildProcess, LoadsWhatTheFirstCached)
{
    const AssetBundle* bundle = LoadCachedBundle();
    ASSERT_NE(bundle, nullptr);
    const Object* note = bundle->LoadNamed("note", [](Object& asset) { return std::vector{&asset}; });
    ASSERT_NE(ObjectCast<GameObject>(note), nullptr);
    // The name is read through a reference of the loaded object, so the objects it depends on must
    // have come out of the cache too.
    EXPECT_STREQ(ObjectCast<GameObject>(note)->QueryComponent<Holder>()->m_Swatch->GetName(), "Blue");
}

// The parent holds two things at once, an open cached bundle and an unfinished download, while
// children try to remove them. Then it lets go of both, and a last child may take everything.
TEST_F(CacheProcessTest, WhatOneProcessUsesTheOtherLeavesAlone)
{
    AssetBundle* bundle = LoadCachedBundle();
    ASSERT_NE(bundle, nullptr);
    const std::string big = RawContainer({{"CAB-big", std::string(400'000, 'b')}});
    Stream download = StartDownload("http://example.test/Big.bundle", big.substr(0, 300'000), false);
    // The stream makes its folder on its own thread, so the children must not start before it is
    // there.
    while (ListTemporaryFolders().empty())
        std::this_thread::yield();
    // A lock file that no process holds marks a download left behind.
    m_Folder.Write("Caches/VeltoCache/Temp/" + std::string(kStaleDownload) + "/__lock", "");
    // A download folder that changed in the last minute may be another process's between its steps: a fresh one
    // is kept by every start, an old one is taken.
    const std::string stale = GetCachingPath("Temp/" + std::string(kStaleDownload), false);
    RunChild("KeepsAFreshUnlockedDownload");
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));

    RunChild("CannotTakeWhatTheFirstUses");
    EXPECT_TRUE(GetCachingManager().IsVersionCached(kURL, 1));

    // Both must be released before the child starts, or it would still find them in use.
    download.reset();
    UnloadAssetBundleFiles(*bundle, true);
    RunChild("TakesWhatNoProcessUses");
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
}

TEST_F(CacheChildProcess, KeepsAFreshUnlockedDownload)
{
    Scan();
    EXPECT_THAT(ListTemporaryFolders(), Contains(kStaleDownload));
}

TEST_F(CacheChildProcess, CannotTakeWhatTheFirstUses)
{
    // Listed before Scan, because the start is what removes the old folder.
    EXPECT_THAT(ListTemporaryFolders(), Contains(kStaleDownload));
    Cache& cache = Scan();
    // Exactly one folder is left, that of the parent's running download.
    EXPECT_THAT(ListTemporaryFolders(), ElementsAre(Not(kStaleDownload)));
    // Freeing the full size of the cache would mean evicting every entry, and the parent still has
    // one open.
    EXPECT_FALSE(cache.FreeSpace(cache.GetMaximumSize()));
    EXPECT_FALSE(cache.CleanCache());
    EXPECT_TRUE(GetCachingManager().IsVersionCached(kURL, 1));
}

TEST_F(CacheChildProcess, TakesWhatNoProcessUses)
{
    Cache& cache = Scan();
    // The parent's own folder went with its stream, and the stale one was taken by the child
    // before.
    EXPECT_THAT(ListTemporaryFolders(), IsEmpty());
    EXPECT_TRUE(cache.CleanCache());
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
}
