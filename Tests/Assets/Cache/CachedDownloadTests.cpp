// Cached bundle downloads end to end against a real HTTP server on the loopback address, stepped as the player loop
// steps them: the request misses the cache, downloads the bundle into it on the stream's thread, lets that download go
// and opens the fresh copy on the loading thread. The finished download is released in the same step as the open is
// queued, which is where a stream or buffer still in use on another thread would be freed under it; the sanitised
// build sees that.
#include "Assets/Bundles/AssetBundleLoading.h"
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Loading/PreloadManager.h"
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
#include <memory>
#include <random>
#include <thread>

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
        // A new version is not in the cache yet.
        const int version = downloads + 1;
        const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(url, version, 0));
        ASSERT_TRUE(StepUntilDone(*request, std::chrono::microseconds(downloads % 4 * 700)))
            << "download " << downloads;
        EXPECT_EQ(request->GetError(), std::nullopt) << "download " << downloads;
        EXPECT_EQ(m_LargestProgressFall, 0.0f) << "the progress stays full while the cached copy opens";
        AssetBundle* opened = request->GetAssetBundle();
        ASSERT_NE(opened, nullptr) << "download " << downloads;
        const auto* link = ObjectCast<Link>(LoadLink(*opened));
        ASSERT_NE(link, nullptr) << "download " << downloads;
        EXPECT_STREQ(link->GetName(), "first");
        EXPECT_TRUE(GetCachingManager().IsVersionCached(url, version));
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

    const std::unique_ptr<WWWCached, Releaser> request(new WWWCached(url, 1, 0));
    ASSERT_TRUE(StepUntilDone(*request, std::chrono::microseconds(0)));
    EXPECT_EQ(request->GetError(), std::nullopt);
    AssetBundle* opened = request->GetAssetBundle();
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(LoadLink(*opened), nullptr);
    EXPECT_EQ(replies, 1);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(url, 1));
    UnloadAssetBundleFiles(*opened, true);
}
