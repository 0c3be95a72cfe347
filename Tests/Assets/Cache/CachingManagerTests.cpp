#include "Assets/Cache/CachingManager.h"

#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/File.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Text/Format.h"
#include "Tests/Assets/Bundles/HandMadeBundle.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"
#include "Web/WWWCached.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

using namespace testing;

namespace
{
class CachingManagerThreadTest : public HandMadeFileTest
{
protected:
    void SetUp() override
    {
        HandMadeFileTest::SetUp();
        setenv("VELTO_HOME", m_Folder.Path().c_str(), 1);
    }

    // Lays an entry on disk by hand, with one serialized file.
    void Store(const std::string& url, std::int64_t age, const std::string& countAndNames)
    {
        const std::string folder = "Caches/VeltoCache/Shared/" + GetCacheFolderName(url, 0);
        m_Folder.Write(folder + "/__info", "-1\n" + std::to_string(GetCacheTime() - age) + '\n' + countAndNames);
        m_Folder.Write(folder + "/CAB-" + url, HandMadeFile{{{1, StoredLink(url)}}}.Assemble());
    }

    static Cache& Scan(std::int64_t maximumSize = 1'000'000)
    {
        GetCachingManager().SetCache("Shared", maximumSize);
        while (!GetCachingManager().IsReady())
            std::this_thread::yield();
        return *GetCachingManager().GetCurrentCache();
    }

    static auto LoadCached(const std::string& url, std::uint32_t crc = 0)
    {
        auto operation = GetCachingManager().LoadCached(url, 0, crc);
        GetPreloadManager().WaitForAllOperations();
        return operation;
    }

    static bool IsCached(const std::string& url) { return GetCachingManager().IsVersionCached(url, 0); }
};
} // namespace

TEST(CacheFiles, AFolderIsNamedByTheHashOfFileNameAndVersion)
{
    // The SHA-1 of "abc".
    EXPECT_EQ(GetCacheFolderName("http://host/path/abc?x=1", 0), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(GetCacheFolderName("abc", 3), GetCacheFolderName("abc@3", 0));
    EXPECT_EQ(GetCacheFolderName("abc", -2), GetCacheFolderName("abc@-2", 0));
    EXPECT_NE(GetCacheFolderName("abc", -2), GetCacheFolderName("abc", 0));
    // Only the file name counts, not the host, the path before it or the query.
    EXPECT_EQ(GetCacheFolderName("http://one/a/abc", 2), GetCacheFolderName("https://two/b/c/abc?v=9", 2));
}

TEST_F(CachingManagerThreadTest, ExpiredEntriesGoAndTheOldestThatIsNotInUseIsEvicted)
{
    const std::int64_t storedAt = GetCacheTime();
    Store("x", Cache::kExpirationPeriod + 1, "1\nCAB-x\n");
    Store("a", 30, "1\nCAB-a\n");
    Store("b", 20, "1\nCAB-b\n");
    Store("c", 10, "1\nCAB-c\n");
    const std::int64_t used = Scan().GetUsedSize();
    EXPECT_FALSE(IsCached("x"));

    // The cache's own record: when it expires, and the last use of its oldest entry.
    long long expiry = 0;
    long long oldest = 0;
    int kind = 0;
    ASSERT_EQ(std::sscanf(m_Folder.Read("Caches/VeltoCache/Shared/__info").c_str(), "%lld\n%d\n%lld\n", &expiry, &kind,
                          &oldest),
              3);
    EXPECT_EQ(kind, 1);
    EXPECT_NEAR(static_cast<double>(oldest), static_cast<double>(storedAt - 30), 2.0);
    EXPECT_NEAR(static_cast<double>(expiry), static_cast<double>(GetCacheTime() + Cache::kExpirationPeriod), 5.0);

    Cache& cache = Scan(used);
    const auto operation = LoadCached("a");
    EXPECT_STREQ(Load("CAB-a", 1)->GetName(), "a");
    EXPECT_TRUE(cache.FreeSpace(1));
    EXPECT_THAT((std::array{IsCached("a"), IsCached("b"), IsCached("c")}), ElementsAre(true, false, true));
    EXPECT_FALSE(cache.FreeSpace(used));
    EXPECT_FALSE(cache.CleanCache());
    EXPECT_TRUE(IsCached("a"));
    EXPECT_TRUE(LoadCached("a")->FailedOnSameName());

    UnloadAssetBundleFiles(*operation->GetAssetBundle(), true);
    EXPECT_TRUE(cache.CleanCache());
    EXPECT_FALSE(IsCached("a"));
    EXPECT_EQ(cache.GetUsedSize(), 0);
    // Nothing of the cleaned entries is left to evict.
    EXPECT_FALSE(cache.FreeSpace(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(cache.GetUsedSize(), 0);
}

// A bundle loaded from the cache counts as just used, room that fits exactly evicts nothing, and an entry cached again
// counts once.
TEST_F(CachingManagerThreadTest, ALoadedEntryIsEvictedLastAndRoomThatFitsExactlyEvictsNothing)
{
    Store("a", 30, "1\nCAB-a\n");
    Store("b", 20, "1\nCAB-b\n");
    const std::int64_t used = Scan().GetUsedSize();
    Cache& cache = Scan(used + 5);
    const auto operation = LoadCached("a");
    ASSERT_NE(operation->GetAssetBundle(), nullptr);
    UnloadAssetBundleFiles(*operation->GetAssetBundle(), true);

    EXPECT_TRUE(cache.FreeSpace(5));
    EXPECT_THAT((std::array{IsCached("a"), IsCached("b")}), ElementsAre(true, true));
    EXPECT_TRUE(cache.FreeSpace(6));
    EXPECT_THAT((std::array{IsCached("a"), IsCached("b")}), ElementsAre(true, false));

    // The use is kept on disk too, for the next start's scan to order by.
    const std::int64_t left = cache.GetUsedSize();
    const std::string folderOfA = cache.GetPath(GetCacheFolderName("a", 0), false);
    EXPECT_NEAR(static_cast<double>(ReadBundleInfo(folderOfA).value().lastUseTime), static_cast<double>(GetCacheTime()),
                5.0);
    cache.AddCachedFolder(folderOfA, GetFolderSize(folderOfA));
    EXPECT_EQ(cache.GetUsedSize(), left);
}

// Setting a cache starts a scan of its folder while the replaced cache may still scan the same one. Each deletes the
// expired entries it finds, so the other may measure an entry half deleted: neither may count what it did not keep.
TEST_F(CachingManagerThreadTest, TwoCachesScanningOneFolderCountOnlyTheEntriesThatStay)
{
    constexpr int kRounds = 20;
    constexpr int kExpired = 40;
    // The caching manager's own cache has scanned the empty folder before the entries are laid by hand, which no scan
    // may see half written.
    Scan();
    for (int round = 0; round < kRounds; ++round)
    {
        for (int entry = 0; entry < kExpired; ++entry)
            Store(Format("old%d", entry), Cache::kExpirationPeriod + 1, Format("1\nCAB-old%d\n", entry));
        Store("kept", 10, "1\nCAB-kept\n");
        const auto kept = static_cast<std::int64_t>(
            GetFolderSize(m_Folder.Path() + "/Caches/VeltoCache/Shared/" + GetCacheFolderName("kept", 0)));

        std::array<std::unique_ptr<Cache>, 2> caches;
        std::thread other([&] { caches[1] = std::make_unique<Cache>("Shared", 1'000'000); });
        caches[0] = std::make_unique<Cache>("Shared", 1'000'000);
        other.join();
        for (const auto& cache : caches)
        {
            while (!cache->IsScanDone())
                std::this_thread::yield();
            ASSERT_EQ(cache->GetUsedSize(), kept) << "round " << round;
        }
        EXPECT_TRUE(IsCached("kept"));
        EXPECT_FALSE(IsCached("old0"));
    }
}

TEST_F(CachingManagerThreadTest, ADamagedEntryGivesItsErrorAndLeavesNothingOpen)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2\nCAB-a\n", "Could not read __info file."},
        {"1\n../../secret\n", "Could not read __info file."},
        {"1\n__info\n", "Could not read __info file."},
        {"1\n__lock\n", "Could not read __info file."},
        {"1\n\n", "Could not read __info file."},
        // An entry of no file has no bundle to load, whatever follows its count.
        {"0\n00000001\n", "Could not read __info file."},
        {"2\nCAB-a\nmissing\n", "Cannot load cached AssetBundle."},
        {"1\nCAB-a\n00000001\n", "CRC Mismatch. Expected 1, got "},
    };
    Scan();
    for (const auto& [countAndNames, error] : cases)
    {
        SCOPED_TRACE(countAndNames);
        Store("a", 0, countAndNames);
        const auto operation = LoadCached("a");
        EXPECT_THAT(operation->GetError(), StartsWith(error));
        EXPECT_EQ(operation->GetAssetBundle(), nullptr);
        EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-a"));
        // Dropped, or never a cached version: the request downloads it again.
        EXPECT_FALSE(IsCached("a"));
    }

    // An "__info" is a bundle's only when its first line is negative.
    for (const char* kind : {"0", "1"})
    {
        SCOPED_TRACE(kind);
        Store("a", 0, "1\nCAB-a\n");
        m_Folder.Write("Caches/VeltoCache/Shared/" + GetCacheFolderName("a", 0) + "/__info",
                       Format("%s\n%lld\n1\nCAB-a\n", kind, static_cast<long long>(GetCacheTime())));
        EXPECT_FALSE(IsCached("a"));
        EXPECT_EQ(LoadCached("a")->GetError(), "Could not read __info file.");
    }

    // The CRC kept at download, of the bytes as they are.
    Store("a", 0, "1\nCAB-a\n");
    std::string stored;
    ASSERT_EQ(ReadStringFromFile(stored, GetCachingManager().GetBundleFolder("a", 0) + "/CAB-a", kMegabyte),
              WholeFileRead::Read);
    const auto crc = crc32_z(0, reinterpret_cast<const Bytef*>(stored.data()), stored.size());
    Store("a", 0, Format("1\nCAB-a\n%08lx\n", crc));
    const auto whole = LoadCached("a");
    ASSERT_NE(whole->GetAssetBundle(), nullptr);
    UnloadAssetBundleFiles(*whole->GetAssetBundle(), true);
    // A CRC the caller expects is checked in place of the kept one.
    EXPECT_THAT(LoadCached("a", crc ^ 1u)->GetError(), StartsWith("CRC Mismatch."));
    EXPECT_FALSE(IsCached("a"));

    // A line after the names that is not a CRC is no CRC: the entry loads as one kept before CRCs were.
    for (const char* line : {"not a crc", "-1", "0x1f", " 1f", "1234567890", "12345678x"})
    {
        SCOPED_TRACE(line);
        Store("a", 0, Format("1\nCAB-a\n%s\n", line));
        const auto kept = LoadCached("a");
        ASSERT_NE(kept->GetAssetBundle(), nullptr) << kept->GetError();
        UnloadAssetBundleFiles(*kept->GetAssetBundle(), true);
    }

    Store("a", 0, "1\nCAB-a\n");
    EXPECT_THAT(LoadCached("a", 0x1234)->GetError(), StartsWith("CRC Mismatch. Expected 1234, got "));
    EXPECT_FALSE(IsCached("a"));
}

// An entry of two files, and a folder inside it: the scan counts every byte, the bundle is the one at the head of the
// first file, and a load is refused while a file of either name is open.
TEST_F(CachingManagerThreadTest, AnEntryOfSeveralFilesIsTheBundleOfItsFirstAndRefusedWhileAnyNameIsOpen)
{
    const std::string folder = "Caches/VeltoCache/Shared/" + GetCacheFolderName("pair", 0);
    m_Folder.Write(folder + "/__info",
                   Format("-1\n%lld\n2\nCAB-first\nCAB-second\n", static_cast<long long>(GetCacheTime())));
    m_Folder.Write(
        folder + "/CAB-first",
        HandMadeFile{{{1, StoredAssetBundle("link"), int(ClassID::AssetBundle)}, {2, StoredLink("first")}}}.Assemble());
    m_Folder.Write(folder + "/CAB-second", HandMadeFile{{{1, StoredLink("second")}}}.Assemble());
    m_Folder.Write(folder + "/parts/left", std::string(100, 'x'));
    std::int64_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folder.Path() + "/" + folder))
        bytes += entry.is_regular_file() ? static_cast<std::int64_t>(entry.file_size()) : 0;
    EXPECT_EQ(Scan().GetUsedSize(), bytes);

    Store("second", 0, "1\nCAB-second\n");
    const auto other = LoadCached("second");
    ASSERT_NE(other->GetAssetBundle(), nullptr) << other->GetError();
    EXPECT_TRUE(LoadCached("pair")->FailedOnSameName());
    UnloadAssetBundleFiles(*other->GetAssetBundle(), true);

    const auto pair = LoadCached("pair");
    ASSERT_NE(pair->GetAssetBundle(), nullptr) << pair->GetError();
    ASSERT_NE(pair->GetAssetBundle()->GetMainAsset(), nullptr);
    EXPECT_STREQ(pair->GetAssetBundle()->GetMainAsset()->GetName(), "first");
    UnloadAssetBundleFiles(*pair->GetAssetBundle(), true);
    EXPECT_FALSE(GetPersistentManager().IsFileOpen("CAB-second"));
}

// At a start, a download folder of a minute or more ago is kept only while it is a download's, with its lock file,
// and a file of it is in use; every other one goes.
TEST_F(CachingManagerThreadTest, AStartKeepsOnlyTheOldDownloadsThatAreLockedAndInUse)
{
    struct Case
    {
        const char* folder;
        bool hasLock;
        bool inUse;
        bool kept;
    };
    const Case cases[] = {
        {"0000000000000000000000000000000a", true, true, true},
        {"0000000000000000000000000000000b", false, true, false},
        {"0000000000000000000000000000000c", true, false, false},
    };
    std::vector<std::unique_ptr<File>> held;
    for (const Case& c : cases)
    {
        const std::string folder = "Caches/VeltoCache/Temp/" + std::string(c.folder);
        m_Folder.Write(folder + "/CAB-part", "part");
        if (c.hasLock)
            m_Folder.Write(folder + "/__lock", "");
        if (c.inUse)
        {
            held.push_back(std::make_unique<File>());
            ASSERT_TRUE(held.back()->Open(m_Folder.Path() + "/" + folder + "/CAB-part", FileMode::Read));
            held.back()->LockShared();
        }
        std::filesystem::last_write_time(m_Folder.Path() + "/" + folder,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    }
    CleanTempCachingFolders();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(IsDirectoryCreated(GetCachingPath("Temp/" + std::string(c.folder), false)), c.kept);
    }
}

// A script may set the cache while downloads write into the current one on their streams' threads and a load reads from
// it on the loading thread; each of those goes on with the cache it holds, which lives until the last one lets go.
TEST_F(CachingManagerThreadTest, ACacheSetWhileThreadsUseTheCurrentOneLastsUntilTheyLetItGo)
{
    constexpr int kRounds = 100;
    constexpr int kDownloads = 3;
    const std::string bundle = RawContainer({{"CAB-a", HandMadeFile{{{1, StoredLink("a")}}}.Assemble()}});
    Scan();
    const LogCapture log;
    for (int round = 1; round <= kRounds; ++round)
    {
        std::vector<std::shared_ptr<VeltoWebStream>> downloads;
        for (int download = 0; download < kDownloads; ++download)
        {
            auto* stream = new VeltoWebStream(Format("http://host/a%d", download), round, 0);
            stream->Retain();
            downloads.emplace_back(stream, std::mem_fn(&VeltoWebStream::Release));
            stream->FeedData(AsBytes(bundle), true);
        }
        // The entry that the last round cached, whichever cache it went into.
        const auto load = GetCachingManager().LoadCached("http://host/a0", round - 1, 0);
        GetCachingManager().SetCache(round % 2 == 0 ? "Shared" : "Other", std::numeric_limits<std::int64_t>::max());
        for (const std::shared_ptr<VeltoWebStream>& stream : downloads)
        {
            stream->WaitForCompletion();
            EXPECT_EQ(stream->GetError(), "") << "round " << round;
            EXPECT_TRUE(stream->HasCacheURL()) << "round " << round;
        }
        GetPreloadManager().WaitForAllOperations();
        if (AssetBundle* opened = load->GetAssetBundle())
            UnloadAssetBundleFiles(*opened, true);
    }
    EXPECT_THAT(log.Errors(), IsEmpty());
    GetCachingManager().SetCache("Shared", std::numeric_limits<std::int64_t>::max());
}

namespace
{
// An operation whose integration asks a cached request for its bundle, as a script's Awake in an activated level may.
class BundleAskedInIntegration final : public PreloadManagerOperation
{
public:
    void LoadOnLoadingThread() override {}
    void IntegrateOnMainThread() override
    {
        answer = request->GetAssetBundle();
        wasDone = request->IsDone();
        MarkDone();
    }
    bool NeedsMainThreadIntegration() const override { return true; }

    // Made once the operation is queued, so that its open from the cache queues behind.
    WWWCached* request = nullptr;
    AssetBundle* answer = nullptr;
    bool wasDone = true;
};

// Ends the test process when a step that should return at once waits for ever.
class HangWatch
{
public:
    explicit HangWatch(std::chrono::seconds limit)
        : m_Thread([this, limit] {
              std::unique_lock lock(m_Mutex);
              if (!m_Ended.wait_for(lock, limit, [this] { return m_IsOver; }))
              {
                  std::fputs("The step hung.\n", stderr);
                  std::abort();
              }
          })
    {
    }
    ~HangWatch()
    {
        {
            const std::scoped_lock lock(m_Mutex);
            m_IsOver = true;
        }
        m_Ended.notify_one();
        m_Thread.join();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    bool m_IsOver = false;
    std::thread m_Thread;
};
} // namespace

// The open from the cache waits behind the load being integrated, so a wait for it there could never end: the bundle is
// refused then, with a logged reason, and comes once that load is done.
TEST_F(CachingManagerThreadTest, ABundleAskedForDuringAnIntegrationIsRefusedAndComesAfterIt)
{
    Store("a", 0, "1\nCAB-a\n");
    Scan();
    const OperationRef<BundleAskedInIntegration> integration(new BundleAskedInIntegration);
    GetPreloadManager().Enqueue(*integration);
    integration->request = new WWWCached("a", 0, 0);
    const std::unique_ptr<WWWCached, void (*)(WWWCached*)> request(integration->request,
                                                                   [](WWWCached* cached) { cached->Release(); });
    {
        const LogCapture log;
        const HangWatch watch(std::chrono::seconds(30));
        GetPreloadManager().WaitForAllOperations();
        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("cannot be waited for while a load is being integrated")));
    }
    EXPECT_EQ(integration->answer, nullptr);
    EXPECT_FALSE(integration->wasDone);

    const HangWatch watch(std::chrono::seconds(30));
    while (!request->IsDone())
        GetPreloadManager().UpdatePreloading();
    AssetBundle* bundle = request->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    UnloadAssetBundleFiles(*bundle, true);
}
