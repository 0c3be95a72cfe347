// Cached bundle downloads end to end against a real HTTP server on the loopback address, stepped as the player loop
// steps them: the request misses the cache, downloads the bundle into it on the stream's thread, lets that download go
// and opens the fresh copy on the loading thread. The finished download is released in the same step as the open is
// queued, which is where a stream or buffer still in use on another thread would be freed under it; the sanitised
// build sees that.
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Log/Console.h"
#include "Tests/Assets/Bundles/HandMadeBundle.h"
#include "Tests/Assets/Files/HandMadeFile.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Web/WWWCached.h"
#include "Web/WebRequestPump.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

using namespace testing;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int kDownloads = 25;
constexpr auto kLongestRun = std::chrono::seconds(90);
constexpr auto kLongestDownload = std::chrono::seconds(20);
constexpr std::size_t kPieceSize = 50'000;

struct Releaser
{
    void operator()(WWW* request) const { request->Release(); }
};

// What the console printed while the capture lived, from any thread. One capture at a time.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        const std::lock_guard lock(s_Mutex);
        s_Printed.clear();
        SetLogPrinter(Print);
    }
    ~ConsoleCapture() { SetLogPrinter(nullptr); }

    // The lines in which a cached request says where it takes its bundle from.
    std::string Steps() const
    {
        const std::lock_guard lock(s_Mutex);
        std::string steps;
        std::size_t start = 0;
        for (std::size_t end = s_Printed.find('\n'); end != std::string::npos; end = s_Printed.find('\n', start))
        {
            const std::string_view line = std::string_view(s_Printed).substr(start, end + 1 - start);
            if (line.starts_with("starting www download: ") || line.starts_with("loading from cache: "))
                steps += line;
            start = end + 1;
        }
        return steps;
    }

private:
    static void Print(PrintChannel, const char* format, va_list arguments)
    {
        char text[4096];
        std::vsnprintf(text, sizeof text, format, arguments);
        const std::lock_guard lock(s_Mutex);
        s_Printed += text;
    }

    static inline std::mutex s_Mutex;
    static inline std::string s_Printed;
};

// No folder of the user's, and so no download cache, while it lives.
class WithoutUserFolders
{
public:
    WithoutUserFolders()
    {
        for (const char* name : {"VELTO_HOME", "XDG_CACHE_HOME", "HOME"})
        {
            if (const char* value = std::getenv(name))
                m_Kept.emplace_back(name, value);
            unsetenv(name);
        }
    }
    ~WithoutUserFolders()
    {
        for (const auto& [name, value] : m_Kept)
            setenv(name, value.c_str(), 1);
    }

private:
    std::vector<std::pair<const char*, std::string>> m_Kept;
};

class CachedDownloadTest : public HandMadeFileTest
{
protected:
    void SetUp() override
    {
        HandMadeFileTest::SetUp();
        setenv("VELTO_HOME", m_Folder.Path().c_str(), 1);
    }

    void TearDown() override
    {
        m_Server.Stop();
        HandMadeFileTest::TearDown();
        unsetenv("VELTO_HOME");
    }

    std::string Compressed(const std::string& payload) const
    {
        const std::string command = "xz -f --format=lzma '" + m_Folder.Write("payload", payload) + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Container("VeltoWeb", m_Folder.Read("payload.lzma"), payload.size());
    }

    // A bundle whose file holds a link named "first" and one named with `noiseBytes` of noise, which does not
    // compress, so that a large one spans several of the stream's pieces and pumps.
    std::string NoiseBundle(std::size_t noiseBytes) const
    {
        std::string noise(noiseBytes, '\0');
        std::mt19937 random;
        std::ranges::generate(noise, [&] { return char(random()); });
        const std::string file = HandMadeFile{
            {{1, StoredAssetBundle("link"), int(ClassID::AssetBundle)},
             {2, StoredLink("first")},
             {3, StoredLink(noise)}}}.Assemble();
        return Compressed(Payload({{"CAB-hand", file}}));
    }

    static void StepUntilTheCacheIsReady(Clock::time_point deadline)
    {
        while (!GetCachingManager().IsReady() && Clock::now() < deadline)
            Step();
    }

    static Object* LoadLink(AssetBundle& bundle)
    {
        return bundle.LoadNamed("LINK", [](Object& asset) { return std::vector<Object*>{&asset}; });
    }

    // One frame's share of the work, in the player loop's order.
    static void Step()
    {
        WebRequestPump::Pump(1);
        UpdateAllVeltoWebStreams();
        GetPreloadManager().UpdatePreloading();
    }

    // Asked once a frame, as a script asks; the frame's other work takes `frame`. Notes the largest fall of the
    // request's progress from one frame to the next, as a progress bar would show it.
    bool StepUntilDone(WWW& request, std::chrono::microseconds frame)
    {
        const auto deadline = Clock::now() + kLongestDownload;
        float last = request.GetProgress();
        m_LargestProgressFall = 0.0f;
        while (!request.IsDone() && Clock::now() < deadline)
        {
            Step();
            const float progress = request.GetProgress();
            m_LargestProgressFall = std::max(m_LargestProgressFall, last - progress);
            last = progress;
            std::this_thread::sleep_for(frame);
        }
        return request.IsDone();
    }

    float m_LargestProgressFall = 0.0f;

    LoopbackHttpServer m_Server;
};
} // namespace

TEST_F(CachedDownloadTest, EachVersionIsDownloadedIntoTheCacheAndOpenedFromIt)
{
    const std::string bundle = NoiseBundle(600'000);
    // Every other reply comes in pieces with pauses between them, so that the stream's thread and the frames meet at
    // other points.
    std::atomic<int> replies = 0;
    m_Server.SetRoute("/hand.bundle", [&](const auto&) {
        LoopbackHttpServer::Reply reply = LoopbackHttpServer::Ok(bundle, "application/x");
        if (replies++ % 2 == 1)
        {
            reply.pieces.clear();
            for (std::size_t start = 0; start < bundle.size(); start += kPieceSize)
                reply.pieces.push_back(bundle.substr(start, kPieceSize));
            reply.pause = std::chrono::milliseconds(1);
        }
        return reply;
    });
    const std::string url = m_Server.GetUrl("/hand.bundle?platform=2");

    const auto deadline = Clock::now() + kLongestRun;
    StepUntilTheCacheIsReady(deadline);
    int downloads = 0;
    for (; downloads < kDownloads && Clock::now() < deadline; ++downloads)
    {
        const LogCapture log;
        const ConsoleCapture console;
        // A new version is not in the cache yet.
        const int version = downloads + 1;
        const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(url, version, 0));
        ASSERT_TRUE(StepUntilDone(*request, std::chrono::microseconds(downloads % 4 * 700)))
            << "download " << downloads;
        EXPECT_EQ(request->GetError(), std::nullopt) << "download " << downloads;
        EXPECT_EQ(m_LargestProgressFall, 0.0f) << "the progress stays full while the cached copy opens";
        AssetBundle* opened = request->GetAssetBundle();
        ASSERT_NE(opened, nullptr) << "download " << downloads;
        // A bundle handed out stays when its request is cancelled.
        request->Cancel();
        EXPECT_EQ(request->GetError(), "The request was cancelled.");
        const auto* link = ObjectCast<Link>(LoadLink(*opened));
        ASSERT_NE(link, nullptr) << "download " << downloads;
        EXPECT_STREQ(link->GetName(), "first");
        EXPECT_TRUE(GetCachingManager().IsVersionCached(url, version));
        // The fresh copy came from the cache, after one download into it.
        EXPECT_EQ(console.Steps(), "starting www download: " + url + "\nloading from cache: " + url + "\n");
        UnloadAssetBundleFiles(*opened, true);
        EXPECT_THAT(log.Errors(), IsEmpty()) << "download " << downloads;
    }
    EXPECT_GE(downloads, 3);
}

// A bundle larger than the whole cache stays in the memory of its download, which the request then reads it from:
// one download, and nothing opened from the cache.
TEST_F(CachedDownloadTest, ABundleLargerThanTheCacheIsReadFromItsOneDownload)
{
    const std::string bundle = NoiseBundle(20'000);
    std::atomic<int> replies = 0;
    m_Server.SetRoute("/large.bundle", [&](const auto&) {
        ++replies;
        return LoopbackHttpServer::Ok(bundle, "application/x");
    });
    const std::string url = m_Server.GetUrl("/large.bundle?platform=2");
    GetCachingManager().SetCache("Small", 1000);
    StepUntilTheCacheIsReady(Clock::now() + kLongestDownload);

    const ConsoleCapture console;
    const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(url, 1, 0));
    ASSERT_TRUE(StepUntilDone(*request, std::chrono::microseconds(0)));
    EXPECT_EQ(console.Steps(), "starting www download: " + url + "\n");
    EXPECT_EQ(request->GetError(), std::nullopt);
    // The download's headers are its own: the cached request reports none.
    EXPECT_EQ(request->GetResponseHeaders(), "");
    AssetBundle* opened = request->GetAssetBundle();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(LoadLink(*opened), nullptr);
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 1));
    UnloadAssetBundleFiles(*opened, true);
}

// Without a cache (no folder of the user's to keep it in) the request makes one plain download and reads the bundle
// from its stream.
TEST_F(CachedDownloadTest, WithoutACacheTheBundleComesFromOnePlainDownload)
{
    const std::string bundle = NoiseBundle(20'000);
    std::atomic<int> replies = 0;
    m_Server.SetRoute("/plain.bundle", [&](const auto&) {
        ++replies;
        return LoopbackHttpServer::Ok(bundle, "application/x");
    });
    const std::string url = m_Server.GetUrl("/plain.bundle?platform=2");
    const ConsoleCapture console;
    const std::unique_ptr<WWWCached, Releaser> request = [&] {
        const WithoutUserFolders uncached;
        EXPECT_FALSE(GetCachingManager().IsEnabled());
        return std::unique_ptr<WWWCached, Releaser>(new WWWCached(url, 1, 0));
    }();
    EXPECT_EQ(request->GetUrl(), url);
    // The download's own estimate and progress, before anything has come.
    EXPECT_TRUE(std::isinf(request->GetETA()));
    EXPECT_EQ(request->GetProgress(), 0.0f);
    // Asked for at once, the bundle is waited for: the transfer and the stream run until it is there.
    AssetBundle* opened = request->GetAssetBundle();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), std::nullopt);
    EXPECT_EQ(request->GetProgress(), 1.0f);
    EXPECT_NE(LoadLink(*opened), nullptr);
    EXPECT_EQ(console.Steps(), "starting www download: " + url + "\n");
    EXPECT_EQ(replies, 1);
    UnloadAssetBundleFiles(*opened, true);

    // Its raw data stays out of reach, each read refused.
    const LogCapture log;
    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0u);
    const std::string refusal = "WWWCached data can only be accessed using the assetBundle property!";
    EXPECT_THAT(log.Errors(), ElementsAre(refusal, refusal));
}

// A cancel stops the download with it.
TEST_F(CachedDownloadTest, CancellingStopsItsDownload)
{
    LoopbackHttpServer::Reply stalled = LoopbackHttpServer::Ok(std::string(100, 'x'));
    stalled.pieces = {"x"};
    stalled.stalls = true;
    m_Server.SetRoute("/stalled.bundle", [stalled](const auto&) { return stalled; });
    const WithoutUserFolders uncached;
    const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(m_Server.GetUrl("/stalled.bundle"), 1, 0));
    for (int pump = 0; pump < 20; ++pump)
        WebRequestPump::Pump(5);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(WebRequestPump::GetRunningTransferCount(), 1);

    request->Cancel();
    WebRequestPump::Pump(5);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "The request was cancelled.");
    EXPECT_EQ(WebRequestPump::GetRunningTransferCount(), 0);
}

// The error of a download that could not start reads at once, before anybody asks whether the request is done.
TEST_F(CachedDownloadTest, TheErrorOfItsDownloadReadsBeforeTheRequestIsAsked)
{
    const WithoutUserFolders uncached;
    const std::unique_ptr<WWWCached, Releaser> request(new WWWCached("no address at all", 1, 0));
    const std::string error = request->GetError().value_or("");
    EXPECT_THAT(error, StartsWith("The address is not valid"));
    // Nor has it data to load, as it says.
    const LogCapture log;
    EXPECT_FALSE(request->IsDataReady());
    EXPECT_THAT(log.Errors(), ElementsAre("You are trying to load data from a www stream which had the following error "
                                          "when downloading.\n" +
                                          error));
}

// A copy in the cache opens once at a time. A download into the cache checks the bundle's CRC as it writes, and an
// open of a cached copy checks it too: a copy asked for with another CRC is dropped and downloaded again, a wrong CRC
// fails the stream, the request tries once more in memory, where the check fails again, and ends with the stream's
// error. Nothing was opened from the cache.
TEST_F(CachedDownloadTest, ACachedCopyOpensOnceAndABundleOfTheWrongCRCFailsInTheCacheAndInMemory)
{
    const std::string bundle = NoiseBundle(20'000);
    std::atomic<int> replies = 0;
    m_Server.SetRoute("/wrong.bundle", [&](const auto&) {
        ++replies;
        return LoopbackHttpServer::Ok(bundle, "application/x");
    });
    const std::string url = m_Server.GetUrl("/wrong.bundle?platform=2");
    StepUntilTheCacheIsReady(Clock::now() + kLongestDownload);
    const std::unique_ptr<WWWCached, Releaser> unchecked(new WWWCached(url, 1, 0));
    ASSERT_TRUE(StepUntilDone(*unchecked, std::chrono::microseconds(0)));
    AssetBundle* first = unchecked->GetAssetBundle();
    ASSERT_NE(first, nullptr);
    {
        // While the copy is open, a second open of it fails with the cache's reason, and nothing is downloaded.
        const std::unique_ptr<WWWCached, Releaser> again(new WWWCached(url, 1, 0));
        ASSERT_TRUE(StepUntilDone(*again, std::chrono::microseconds(0)));
        EXPECT_THAT(again->GetError().value_or(""), StartsWith("Cannot load cached AssetBundle."));
        EXPECT_EQ(replies, 1);
    }
    UnloadAssetBundleFiles(*first, true);
    ASSERT_TRUE(GetCachingManager().IsVersionCached(url, 1));

    const LogCapture log;
    const ConsoleCapture console;
    const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(url, 1, 0x1234));
    ASSERT_TRUE(StepUntilDone(*request, std::chrono::microseconds(0)));
    EXPECT_THAT(request->GetError().value_or(""), StartsWith("CRC Mismatch. Expected 1234"));
    EXPECT_EQ(request->GetAssetBundle(), nullptr);
    EXPECT_EQ(console.Steps(), "starting www download: " + url + "\nstarting www download: " + url + "\n");
    EXPECT_EQ(replies, 3);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 1));
}
