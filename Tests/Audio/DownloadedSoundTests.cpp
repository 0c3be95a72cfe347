// Clips fed by web requests against a real HTTP server on the loopback address: a reply cut off in transfer plays
// what arrived and ends, a clip outlives the request it was made from, and a whole clip of a failed reply is silent.
#include "Audio/AudioSource.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Web/WWW.h"
#include "Web/WWWSoundDownload.h"
#include "Web/WebRequestPump.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

using namespace testing;
using Server = LoopbackHttpServer;

namespace
{
class DownloadedSoundThreadTest : public AudioTest
{
protected:
    void TearDown() override
    {
        m_Server.Stop();
        AudioTest::TearDown();
    }

    // A 40000-frame mono WAV with clicks at 1000 and 30000, of which only the first `sent` bytes are sent before the
    // connection closes, though all are announced.
    void ServeCutWav(const std::string& path, std::size_t sent)
    {
        std::vector<std::int16_t> samples(40000, 0);
        samples[1000] = 16384;
        samples[30000] = 16384;
        const std::vector<std::uint8_t> wav = MakeWav(1, kRate, samples);
        const std::string body(wav.begin(), wav.end());
        m_Server.SetRoute(path, [body, sent](const auto&) {
            return Server::Reply{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nConnection: close\r\n",
                                 {body.substr(0, sent)}};
        });
    }

    static void PumpUntilDone(WWW& request)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline)
            WebRequestPump::Pump(10);
    }

    Server m_Server;
};
} // namespace

TEST_F(DownloadedSoundThreadTest, AStreamCutOffInTransferPlaysWhatArrivedAndEndsAndOutlivesItsRequest)
{
    ServeCutWav("/cut.wav", 44 + 2 * 20000);
    WWW* request = WWW::Create(m_Server.GetUrl("/cut.wav"), nullptr, 0, {}, false, 0, 0);
    AudioClip& clip = *CreateObject<AudioClip>();
    clip.SetName("Cut");
    ASSERT_TRUE(InitFromWWW(clip, *request, true, AudioType::Unknown));
    PumpUntilDone(*request);
    EXPECT_THAT(request->GetError().value_or(""), HasSubstr("transfer closed"));
    // The clip keeps the request it reads.
    request->Release();

    // The clip's first stream reads the header on its own thread, as a script would see by polling.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!clip.IsReadyToPlay() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(clip.IsReadyToPlay());
    // The announced length when the stream opened while the reply was arriving, else what arrived.
    EXPECT_THAT(clip.GetSampleCount(), AnyOf(40000, 20000));
    AudioSource& source = *CreateObject<AudioSource>();
    source.SetClip(&clip);
    source.Play();
    EXPECT_THAT(FindSound(Render(40960)), ElementsAre(1000));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(DownloadedSoundThreadTest, AWholeClipOfAFailedReplyIsLoggedAndSilent)
{
    ServeCutWav("/cut", 1000);
    WWW* request = WWW::Create(m_Server.GetUrl("/cut"), nullptr, 0, {}, false, 0, 0);
    AudioClip& clip = *CreateObject<AudioClip>();
    clip.SetName("Cut");
    ASSERT_TRUE(InitFromWWW(clip, *request, false, AudioType::Wav));
    EXPECT_FALSE(clip.IsReadyToPlay());
    PumpUntilDone(*request);
    request->Release();
    LogCapture log;
    EXPECT_FALSE(clip.IsReadyToPlay());
    EXPECT_THAT(log.Errors(), ElementsAre(StartsWith("The sound 'Cut' did not arrive whole")));
    AudioSource& source = *CreateObject<AudioSource>();
    source.SetClip(&clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_THAT(FindSound(Render(2048)), IsEmpty());
}
