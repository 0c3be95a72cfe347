// Web requests against a real HTTP server on the loopback address: what arrives, how every kind of failure ends, and
// that the frame's pump never waits for the network.
#include "Assets/Bundles/VeltoWebStream.h"
#include "Core/Threads/Thread.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/ProcessorWitness.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Web/WWW.h"
#include "Web/WebRequestPump.h"
#include "Web/iPhoneWWW.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

using namespace testing;
using Clock = std::chrono::steady_clock;
using Server = LoopbackHttpServer;

namespace
{
struct Releaser
{
    void operator()(WWW* request) const { request->Release(); }
};
using Request = std::unique_ptr<WWW, Releaser>;

Request Get(const std::string& url)
{
    return Request(WWW::Create(url, nullptr, 0, {}, false, 0, 0));
}

Request Post(const std::string& url, std::string_view body, const WWW::Headers& headers = {})
{
    return Request(WWW::Create(url, reinterpret_cast<const std::uint8_t*>(body.data()), static_cast<int>(body.size()),
                               headers, false, 0, 0));
}

// Pumps as a blocking wait does, for at most 20 seconds.
bool PumpUntilDone(WWW& request)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!request.IsDone() && Clock::now() < deadline)
        WebRequestPump::Pump(10);
    return request.IsDone();
}

std::string Body(WWW& request)
{
    return {reinterpret_cast<const char*>(request.GetData()), request.GetSize()};
}

std::string ErrorOf(WWW& request)
{
    return request.GetError().value_or("(no error)");
}

std::string BigEndianWord(std::size_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The whole header of an uncompressed bundle stream of one level, which declares `completeSize` bytes in all.
std::string BundleStreamHeader(std::size_t completeSize)
{
    constexpr std::size_t kHeaderSize = 48;
    std::string header = std::string("VeltoRaw") + '\0' + BigEndianWord(2) + "1" + '\0' + "2" + '\0';
    header += BigEndianWord(completeSize) + BigEndianWord(kHeaderSize) + BigEndianWord(1) + BigEndianWord(1) +
              BigEndianWord(completeSize - kHeaderSize) + BigEndianWord(completeSize - kHeaderSize) +
              BigEndianWord(completeSize);
    header.resize(kHeaderSize);
    return header;
}

class WWWTest : public GameManagersTest
{
protected:
    void SetUp() override
    {
        GameManagersTest::SetUp();
        m_Server.SetRoute("/text",
                          [](const auto&) { return Server::Ok("hello, player", "text/plain", "X-Song: 7\r\n"); });
    }

    void TearDown() override
    {
        WebRequestPump::SetStallTimeout(WebRequestPump::kDefaultStallTimeout);
        m_Server.Stop();
        GameManagersTest::TearDown();
    }

    Server m_Server;
};

TEST_F(WWWTest, ATextReplyArrivesWithTheFinalStatusLineFirstInItsHeaders)
{
    m_Server.SetRoute("/hop", [this](const auto&) { return Server::Redirect(m_Server.GetUrl("/text")); });
    Request request = Get(m_Server.GetUrl("/hop"));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(0.0f, request->GetProgress());

    ASSERT_TRUE(PumpUntilDone(*request));

    EXPECT_EQ(std::nullopt, request->GetError());
    EXPECT_EQ("hello, player", Body(*request));
    EXPECT_THAT(request->GetResponseHeaders(), StartsWith("HTTP/1.1 200 OK\n"));
    EXPECT_THAT(request->GetResponseHeaders(), HasSubstr("\nX-Song: 7\n"));
    EXPECT_THAT(request->GetResponseHeaders(), Not(HasSubstr("Location")));
    EXPECT_EQ(1.0f, request->GetProgress());
    EXPECT_EQ(1.0f, request->GetUploadProgress());
    EXPECT_EQ(0.0, request->GetETA());
    EXPECT_EQ(nullptr, request->GetWebStream());
    EXPECT_EQ(WWWType::Plain, request->GetType());
    EXPECT_FALSE(request->IsCached());
    EXPECT_EQ(0u, request->GetDeclaredStreamSize());

    // A request meant for the cache says so while no stream has taken its bytes.
    Request cached(WWW::Create(m_Server.GetUrl("/text"), nullptr, 0, {}, true, 3, 0));
    EXPECT_TRUE(cached->IsCached());
    ASSERT_TRUE(PumpUntilDone(*cached));
    EXPECT_EQ(nullptr, cached->GetWebStream());
    EXPECT_TRUE(cached->IsCached());
}

// A reply that opens with a bundle stream's header feeds a stream from the arrival that completes the header: the
// stream takes the request's thread priority, set before or after, and declares its size; a cancel ends the request
// at once with the cancel's error, the stream failing behind it.
TEST_F(WWWTest, ABundleReplyFeedsAStreamThatTakesTheRequestsPriority)
{
    // The stream's thread reads what it is fed a piece at a time, the header with the first whole piece.
    constexpr std::size_t kCompleteSize = 1 << 20;
    const std::string header = BundleStreamHeader(kCompleteSize);
    const std::string firstPiece = std::string(131072, '\0');
    m_Server.SetRoute("/stalled.bundle", [&](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kCompleteSize) +
                                 "\r\nConnection: close\r\n",
                             {header.substr(0, 20), header.substr(20) + firstPiece},
                             std::chrono::milliseconds(30),
                             true};
    });
    // A request left at its first priority gives its stream the normal one.
    Request plain = Get(m_Server.GetUrl("/stalled.bundle"));
    Request request = Get(m_Server.GetUrl("/stalled.bundle"));
    request->SetThreadPriority(static_cast<int>(ThreadPriority::Low));
    const std::size_t fed = header.size() + firstPiece.size();
    for (int pump = 0; pump < 4000 && (request->GetPartialSize() < fed || plain->GetPartialSize() < fed); ++pump)
        WebRequestPump::Pump(5);
    ASSERT_EQ(fed, request->GetPartialSize());
    ASSERT_NE(nullptr, plain->GetWebStream());
    EXPECT_EQ(ThreadPriority::Normal, plain->GetWebStream()->GetPriority());
    VeltoWebStream* stream = request->GetWebStream();
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(ThreadPriority::Low, stream->GetPriority());
    for (int wait = 0; wait < 20000 && !stream->IsHeaderParsed(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(kCompleteSize, request->GetDeclaredStreamSize());
    EXPECT_FALSE(request->IsCached());
    request->SetThreadPriority(static_cast<int>(ThreadPriority::High));
    EXPECT_EQ(ThreadPriority::High, stream->GetPriority());
    EXPECT_FALSE(request->IsDone());

    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ("The request was cancelled.", ErrorOf(*request));
    stream->WaitForCompletion();
    EXPECT_TRUE(stream->HasFailed());
}

TEST_F(WWWTest, EveryFailureEndsDoneWithAClearError)
{
    m_Server.SetRoute("/loop", [this](const auto&) { return Server::Redirect(m_Server.GetUrl("/loop")); });
    m_Server.SetRoute("/cut", [](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n", {"only ten.."}};
    });
    m_Server.SetRoute("/huge", [](const auto&) {
        return Server::Reply{
            "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000\r\nConnection: close\r\n", {"x"}, {}, true};
    });
    m_Server.SetRoute("/to-file", [](const auto&) { return Server::Redirect("file:///etc/hostname"); });
    m_Server.SetRoute("/teapot", [](const auto&) { return Server::Status(418, "I'm a teapot"); });
    m_Server.SetRoute("/choices", [](const auto&) { return Server::Status(300, "Multiple Choices", "a or b"); });
    Server closed;
    const std::string refused = closed.GetUrl("/text");
    closed.Stop();

    struct Case
    {
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {m_Server.GetUrl("/missing"), "404 Not Found"},
        {m_Server.GetUrl("/teapot"), "418 Unknown status"},
        {m_Server.GetUrl("/choices"), "300 Multiple Choices"},
        {m_Server.GetUrl("/loop"), "Maximum (10) redirects followed"},
        {m_Server.GetUrl("/cut"), "transfer closed with 90 bytes remaining"},
        {m_Server.GetUrl("/huge"), "The reply of 1000000000000 bytes is larger than a request can hold."},
        {m_Server.GetUrl("/to-file"), "not supported"},
        {refused, "Couldn't connect to server"},
    };
    for (const Case& failure : cases)
    {
        SCOPED_TRACE(failure.url);
        Request request = Get(failure.url);
        ASSERT_TRUE(PumpUntilDone(*request));
        EXPECT_THAT(ErrorOf(*request), HasSubstr(failure.error));
        EXPECT_TRUE(request->IsDataReady());
        // An ended request has no time left, whatever it got.
        EXPECT_EQ(0.0, request->GetETA());
    }

    // A refused reply keeps what it said, and its headers.
    Request choices = Get(m_Server.GetUrl("/choices"));
    ASSERT_TRUE(PumpUntilDone(*choices));
    EXPECT_EQ("a or b", Body(*choices));
    EXPECT_THAT(choices->GetResponseHeaders(), StartsWith("HTTP/1.1 300 Multiple Choices\n"));
}

// A request bounded to what its reply may hold: an endless body, and bodies of 64 MiB with and without their length
// announced, fail with the bound in their error once they pass it; the transfer stops there, within a few pumps, and
// holds no more than the bound. A body of exactly the bound arrives whole.
TEST_F(WWWTest, AReplyPastItsRequestsMaximumSizeFailsThereAndStopsItsTransfer)
{
    constexpr std::size_t kMaximum = 1 << 20;
    const std::string piece(64 << 10, 'x');
    const auto serve = [&](const std::string& path, std::size_t repeats, bool announced) {
        Server::Reply reply{
            "HTTP/1.1 200 OK\r\n" +
                (announced ? "Content-Length: " + std::to_string(piece.size() * repeats) + "\r\n" : std::string()) +
                "Connection: close\r\n",
            {piece}};
        reply.repeats = repeats;
        m_Server.SetRoute(path, [reply](const auto&) { return reply; });
    };
    // The endless body stops at 4 GiB, or when the request lets the connection go.
    serve("/endless", std::size_t{1} << 16, false);
    serve("/huge-announced", 1024, true);
    serve("/huge", 1024, false);
    serve("/whole", kMaximum / piece.size(), true);

    struct Case
    {
        const char* path;
        const char* error;
    };
    for (const Case failure : {Case{"/endless", "The reply is larger than the 1048576 bytes that this request takes."},
                               Case{"/huge-announced", "The reply of 67108864 bytes is larger than the 1048576 bytes"},
                               Case{"/huge", "The reply is larger than the 1048576 bytes that this request takes."}})
    {
        SCOPED_TRACE(failure.path);
        Request request = Get(m_Server.GetUrl(failure.path));
        request->SetMaximumSize(kMaximum);
        // Each pump takes what has come; the bound ends the transfer within a few, as frames would run them.
        const auto start = Clock::now();
        int pumps = 0;
        while (!request->IsDone() && Clock::now() - start < std::chrono::seconds(20))
        {
            WebRequestPump::Pump(10);
            ++pumps;
        }
        ASSERT_TRUE(request->IsDone());
        EXPECT_LE(pumps, 100);
        EXPECT_EQ(ErrorOf(*request).rfind(failure.error, 0), 0u) << ErrorOf(*request);
        EXPECT_LE(request->GetSize(), kMaximum);
    }

    Request whole = Get(m_Server.GetUrl("/whole"));
    whole->SetMaximumSize(kMaximum);
    ASSERT_TRUE(PumpUntilDone(*whole));
    EXPECT_EQ(whole->GetError(), std::nullopt);
    EXPECT_EQ(whole->GetSize(), kMaximum);
}

TEST_F(WWWTest, AnAddressThatCannotBeFetchedIsDoneAtOnce)
{
    for (const char* url : {"http://", "no address at all", "ftp://127.0.0.1/song.ogg", "gopher://127.0.0.1/"})
    {
        SCOPED_TRACE(url);
        Request request = Get(url);
        EXPECT_TRUE(request->IsDone());
        EXPECT_THAT(ErrorOf(*request), StartsWith("The address"));
    }
}

TEST_F(WWWTest, AStalledConnectionEndsAfterItsTimeoutAndNoPumpWaitsForIt)
{
    WebRequestPump::SetStallTimeout(1);
    m_Server.SetRoute("/stall", [](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n", {}, {}, true};
    });
    Request request = Get(m_Server.GetUrl("/stall"));

    // A pump that waited would give the witness beside it its time; one held up by a busy machine gives it none.
    const ProcessorWitness witness;
    const auto start = Clock::now();
    int pumps = 0;
    auto longestPump = std::chrono::nanoseconds::zero();
    while (!request->IsDone() && Clock::now() - start < std::chrono::seconds(60))
    {
        const auto before = witness.Used();
        WebRequestPump::Pump();
        longestPump = std::max(longestPump, witness.Used() - before);
        ++pumps;
        std::this_thread::yield();
    }

    EXPECT_TRUE(request->IsDone());
    EXPECT_THAT(ErrorOf(*request), HasSubstr("too slow"));
    // A pump that waited for the silent server would take the whole timeout and end the request in one go; these came
    // back while it stalled.
    EXPECT_GT(pumps, 2);
    EXPECT_LT(longestPump, std::chrono::seconds(1));
}

TEST_F(WWWTest, CancellingOrReleasingAStalledRequestEndsItAtOnce)
{
    m_Server.SetRoute("/stall", [](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n", {"12345"}, {}, true};
    });
    Request cancelled = Get(m_Server.GetUrl("/stall"));
    WWW* released = WWW::Create(m_Server.GetUrl("/stall"), nullptr, 0, {}, false, 0, 0);
    while (cancelled->GetPartialSize() == 0)
        WebRequestPump::Pump(10);

    cancelled->Cancel();
    released->Release();

    EXPECT_TRUE(cancelled->IsDone());
    EXPECT_EQ("The request was cancelled.", ErrorOf(*cancelled));
    EXPECT_EQ("12345", Body(*cancelled));
    WebRequestPump::Pump(10);
}

TEST_F(WWWTest, APostSendsItsBodyAndHeadersWhereAGetSendsNoHeaders)
{
    m_Server.SetRoute("/echo", [](const auto& request) { return Server::Ok(request.body); });
    const WWW::Headers headers{{"X-Player", "17"}, {"Content-Type", "application/json"}, {"X-Note", ""}};
    Request post = Post(m_Server.GetUrl("/echo"), R"({"score":1})", headers);
    Request get = Request(WWW::Create(m_Server.GetUrl("/echo"), nullptr, 0, headers, false, 0, 0));
    Request empty = Post(m_Server.GetUrl("/echo?empty"), "", headers);
    ASSERT_TRUE(PumpUntilDone(*post) && PumpUntilDone(*get) && PumpUntilDone(*empty));

    EXPECT_EQ(R"({"score":1})", Body(*post));
    std::map<std::string, Server::Request> seen;
    for (const Server::Request& request : m_Server.GetRequests())
        seen[request.method + " " + request.target] = request;
    ASSERT_EQ(3u, seen.size());
    const Server::Request& posted = seen.at("POST /echo");
    EXPECT_EQ("17", posted.headers.at("x-player"));
    EXPECT_EQ("application/json", posted.headers.at("content-type"));
    EXPECT_EQ("11", posted.headers.at("content-length"));
    ASSERT_TRUE(posted.headers.contains("x-note"));
    EXPECT_EQ("", posted.headers.at("x-note"));
    EXPECT_FALSE(posted.headers.contains("expect"));
    EXPECT_FALSE(seen.at("GET /echo").headers.contains("x-player"));
    EXPECT_FALSE(seen.at("GET /echo?empty").headers.contains("x-player"));
}

TEST_F(WWWTest, AHeaderWithALineBreakIsRefusedBeforeAnythingIsSent)
{
    m_Server.SetRoute("/echo", [](const auto& request) { return Server::Ok(request.body); });
    for (const WWW::Headers& headers :
         {WWW::Headers{{"X-Player", "17\r\nX-Admin: 1"}}, WWW::Headers{{"X-Player\nX-Admin", "1"}}})
    {
        Request request = Post(m_Server.GetUrl("/echo"), "body", headers);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ("A request header holds a line break: refused.", ErrorOf(*request));
    }
    WebRequestPump::Pump(50);
    EXPECT_THAT(m_Server.GetRequests(), IsEmpty());
}

TEST_F(WWWTest, CredentialsOfTheAddressAnswerOneChallengeOfItsOwnHost)
{
    // "player:secret" in base 64.
    m_Server.SetRoute("/private", [](const Server::Request& request) {
        const auto authorization = request.headers.find("authorization");
        if (authorization != request.headers.end() && authorization->second == "Basic cGxheWVyOnNlY3JldA==")
            return Server::Ok("welcome");
        Server::Reply refusal = Server::Status(401, "Unauthorized");
        refusal.head += "WWW-Authenticate: Basic realm=\"morik\"\r\n";
        return refusal;
    });
    const std::string port = m_Server.GetUrl("").substr(std::string("http://127.0.0.1").size());
    m_Server.SetRoute("/elsewhere",
                      [&](const auto&) { return Server::Redirect("http://localhost" + port + "/private"); });

    Request good = Get("http://player:secret@127.0.0.1" + port + "/private");
    ASSERT_TRUE(PumpUntilDone(*good));
    EXPECT_EQ(std::nullopt, good->GetError());
    EXPECT_EQ("welcome", Body(*good));
    EXPECT_EQ("http://127.0.0.1" + port + "/private", good->GetUrl());

    Request wrong = Get("http://player:guess@127.0.0.1" + port + "/private");
    ASSERT_TRUE(PumpUntilDone(*wrong));
    EXPECT_EQ("401 Unauthorized", ErrorOf(*wrong));

    Request redirected = Get("http://player:secret@127.0.0.1" + port + "/elsewhere");
    ASSERT_TRUE(PumpUntilDone(*redirected));
    EXPECT_EQ("401 Unauthorized", ErrorOf(*redirected));

    // One answer for each challenge from the address's own host, none for the other host.
    std::map<std::string, int> answers;
    for (const Server::Request& request : m_Server.GetRequests())
    {
        if (request.headers.contains("authorization"))
            ++answers[request.headers.at("host").substr(0, request.headers.at("host").find(':'))];
    }
    EXPECT_THAT(answers, ElementsAre(Pair("127.0.0.1", 2)));
}

TEST_F(WWWTest, UserInformationIsCutFromTheAddress)
{
    struct Case
    {
        const char* url;
        const char* kept;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"http://ann:pw@host/a", "http://host/a", "ann", "pw"},
        {"http://ann@host/a", "http://host/a", "ann", ""},
        {"http://host/a?mail=ann@host", "http://host/a?mail=ann@host", "", ""},
        {"https://a:b@c@host#x@y", "https://host#x@y", "a", "b@c"},
        {"file:///tmp/a@b", "file:///tmp/a@b", "", ""},
        {"http://host?mail=ann@host", "http://host?mail=ann@host", "", ""},
        {"mailto:ann@host", "mailto:ann@host", "", ""},
    };
    for (const Case& address : cases)
    {
        const iPhoneWWW::SplitAddress split = iPhoneWWW::SplitUserInformation(address.url);
        EXPECT_EQ(address.kept, split.url);
        EXPECT_EQ(address.user, split.user);
        EXPECT_EQ(address.password, split.password);
    }
    EXPECT_EQ(std::string(255, 'u'), iPhoneWWW::SplitUserInformation("http://" + std::string(300, 'u') + "@h/").user);
    EXPECT_EQ(std::string(255, 'p'),
              iPhoneWWW::SplitUserInformation("http://u:" + std::string(300, 'p') + "@h/").password);
}

TEST_F(WWWTest, ProgressFollowsTheAnnouncedLengthAndStaysZeroWithoutOne)
{
    const std::vector<std::string> pieces(4, std::string(1000, 'n'));
    m_Server.SetRoute("/slow", [&](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nConnection: close\r\n", pieces,
                             std::chrono::milliseconds(60)};
    });
    m_Server.SetRoute("/unannounced", [&](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nConnection: close\r\n", pieces, std::chrono::milliseconds(20)};
    });

    Request announced = Get(m_Server.GetUrl("/slow"));
    std::vector<float> seen;
    bool estimated = false;
    while (!announced->IsDone())
    {
        EXPECT_EQ(announced->GetPartialSize() == 0, std::isinf(announced->GetETA()));
        estimated |= std::isfinite(announced->GetETA()) && announced->GetETA() > 0.0;
        WebRequestPump::Pump(5);
        if (seen.empty() || seen.back() != announced->GetProgress())
            seen.push_back(announced->GetProgress());
    }
    // Once the first bytes have come, the time left is estimated from them.
    EXPECT_TRUE(estimated);
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(seen));
    EXPECT_EQ(1.0f, seen.back());

    // The length a redirect announced for its own body is not the reply's.
    m_Server.SetRoute("/moved", [&](const auto&) {
        return Server::Reply{"HTTP/1.1 302 Found\r\nLocation: " + m_Server.GetUrl("/unannounced") +
                                 "\r\nContent-Length: 5\r\n",
                             {"moved"}};
    });
    for (const char* path : {"/unannounced", "/moved"})
    {
        SCOPED_TRACE(path);
        Request unannounced = Get(m_Server.GetUrl(path));
        while (!unannounced->IsDone())
        {
            WebRequestPump::Pump(5);
            EXPECT_EQ(0.0f, unannounced->GetProgress());
        }
        EXPECT_EQ(4000u, unannounced->GetSize());
        EXPECT_EQ(std::nullopt, unannounced->GetError());
    }
}

TEST_F(WWWTest, TheEstimateCountsAtLeastATenthOfASecondAndNothingLeftAsNone)
{
    const double now = GetRealtimeSinceStartup();
    EXPECT_DOUBLE_EQ(0.9, WWW::ComputeETA(1000, 10000, now - 0.05));
    EXPECT_DOUBLE_EQ(4.0, WWW::ComputeETA(1000, 5000, now - 1.0));
    EXPECT_EQ(0.0, WWW::ComputeETA(6000, 5000, now - 1.0));
    EXPECT_TRUE(std::isinf(WWW::ComputeETA(0, 5000, now - 1.0)));
}

TEST_F(WWWTest, AFileAddressIsReadWithoutAStatus)
{
    TemporaryFolder folder;
    const std::string path = folder.Write("chart.txt", "bpm 120");
    Request request = Get("file://" + path);
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ(std::nullopt, request->GetError());
    EXPECT_EQ("bpm 120", Body(*request));
}

TEST_F(WWWTest, AWaitRunsItsContinuationOnceInTheFirstUpdatePassAfterTheRequestIsDone)
{
    struct Record
    {
        int continued = 0;
        int cleaned = 0;
    };
    Record kept;
    Record dropped;
    GameObject* owner = &CreateGameObjectWithTransform();
    GameObject* gone = &CreateGameObjectWithTransform();
    WWW* request = WWW::Create(m_Server.GetUrl("/text"), nullptr, 0, {}, false, 0, 0);
    const auto continuation = [](Object*, void* record) { ++static_cast<Record*>(record)->continued; };
    const auto cleanup = [](void* record) { ++static_cast<Record*>(record)->cleaned; };
    request->CallWhenDone(continuation, owner, &kept, cleanup);
    request->CallWhenDone(continuation, gone, &dropped, cleanup);
    // The waits keep the request.
    request->Release();
    DestroyObjectImmediate(gone);

    RunOpeningFrames();
    // A request done before the wait began still waits for the next frame's pass.
    Record early;
    Request failed = Get("no address at all");
    ASSERT_TRUE(failed->IsDone());
    failed->CallWhenDone(continuation, owner, &early, cleanup);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    EXPECT_EQ(0, early.continued);
    BeginFrameAfter(0.02);
    GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    EXPECT_EQ(1, early.continued);
    EXPECT_EQ(1, early.cleaned);

    for (int frame = 0; frame < 2000 && kept.cleaned == 0; ++frame)
    {
        WebRequestPump::Pump(5);
        BeginFrameAfter(0.02);
        GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    }

    EXPECT_EQ(1, kept.continued);
    EXPECT_EQ(1, kept.cleaned);
    EXPECT_EQ(0, dropped.continued);
    EXPECT_EQ(1, dropped.cleaned);
}

// A coroutine's wait holds the request after the script has let it go, and gives it back once its object is gone: the
// stalled transfer runs on while the wait is there and stops with its last reference.
TEST_F(WWWTest, AWaitKeepsItsRequestUntilItsObjectIsGone)
{
    m_Server.SetRoute("/stall", [](const auto&) {
        return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: 50\r\nConnection: close\r\n", {"12345"}, {}, true};
    });
    GameObject* owner = &CreateGameObjectWithTransform();
    int cleaned = 0;
    WWW* request = WWW::Create(m_Server.GetUrl("/stall"), nullptr, 0, {}, false, 0, 0);
    request->CallWhenDone([](Object*, void*) {}, owner, &cleaned, [](void* count) { ++*static_cast<int*>(count); });
    request->Release();

    RunOpeningFrames();
    for (int pump = 0; pump < 2000 && request->GetPartialSize() == 0; ++pump)
        WebRequestPump::Pump(5);
    EXPECT_EQ(5u, request->GetPartialSize());
    EXPECT_EQ(1, WebRequestPump::GetRunningTransferCount());

    DestroyObjectImmediate(owner);
    for (int frame = 0; frame < 3; ++frame)
    {
        BeginFrameAfter(0.02);
        GetDelayedCallManager()->Update(DelayedCallMode::AfterUpdate);
    }
    WebRequestPump::Pump(5);
    EXPECT_EQ(1, cleaned);
    EXPECT_EQ(0, WebRequestPump::GetRunningTransferCount());
}
} // namespace
