#include "Media/VideoPlayer.h"

#include "Media/VideoPlayerView.h"
#include "Platform/Displays/SurfaceBlitter.h"
#include "Platform/Displays/VideoTextures.h"
#include "Tests/Media/TestMovies.h"
#include "Tests/Support/GraphicsTest.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
constexpr int kFps = 4;

class RecordingDelegate final : public VideoPlayerDelegate
{
public:
    void OnPlayerReady() override { ++readyCount; }
    void OnPlayerDidFinishPlayingVideo() override { ++finishCount; }
    int readyCount = 0;
    int finishCount = 0;
};

class VideoPlayerTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Movie = MakeColorMovie(m_Folder, "colors", 16, 16, kFps);
        m_Player.SetDelegate(&m_Delegate);
        m_Player.SetTimeSource([this] { return m_Now; });
    }
    void TearDown() override
    {
        m_Player.UnloadPlayer();
        SurfaceBlitter::Release();
        GraphicsTest::TearDown();
    }

    // The colour the texture shows, drawn over the window and read back from its middle.
    std::array<std::uint8_t, 4> Shown(unsigned texture)
    {
        SurfaceBlitter::DrawTexture(texture, 0);
        return ReadPixel(kWidth / 2, kHeight / 2);
    }
    static std::array<int, 4> FrameColor(int frame)
    {
        const Rgb& rgb = TestMovieColors()[static_cast<std::size_t>(frame)];
        return {rgb[0], rgb[1], rgb[2], 255};
    }

    TemporaryFolder m_Folder;
    std::string m_Movie;
    RecordingDelegate m_Delegate;
    VideoPlayer m_Player;
    double m_Now = 100;
};

TEST_F(VideoPlayerTest, ShowsTheFrameDueNextInTwoTexturesInTurnAndAfterSeeksBothWays)
{
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    ASSERT_TRUE(m_Player.IsReadyToPlay());
    EXPECT_EQ(m_Delegate.readyCount, 1);
    EXPECT_EQ(m_Player.GetVideoWidth(), 16);
    EXPECT_FLOAT_EQ(m_Player.GetDurationSeconds(), 2.0f);
    EXPECT_TRUE(VideoPlayer::CanPlayToTexture(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    EXPECT_TRUE(m_Player.IsPlaying());

    // The texture holds the first frame stamped after the player's time.
    m_Now += 0.1;
    const unsigned first = m_Player.CurFrameTexture();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(IsNearColor(Shown(first), FrameColor(1)));
    EXPECT_EQ(m_Player.CurFrameTexture(), first) << "a second query at the same time reads nothing";

    m_Now += 0.25;
    const unsigned second = m_Player.CurFrameTexture();
    EXPECT_NE(second, first);
    EXPECT_TRUE(IsNearColor(Shown(second), FrameColor(2)));
    m_Now += 0.25;
    EXPECT_EQ(m_Player.CurFrameTexture(), first) << "the two textures take turns";
    EXPECT_TRUE(IsNearColor(Shown(first), FrameColor(3)));

    m_Player.SeekTo(1.1f);
    EXPECT_TRUE(IsNearColor(Shown(m_Player.CurFrameTexture()), FrameColor(5)));
    m_Player.SeekTo(0.3f);
    EXPECT_TRUE(IsNearColor(Shown(m_Player.CurFrameTexture()), FrameColor(2))) << "a seek back reads from the start";
    m_Player.Rewind();
    m_Now += 0.05;
    EXPECT_TRUE(IsNearColor(Shown(m_Player.CurFrameTexture()), FrameColor(1)));
    SavePng("video-player-frame");
}

TEST_F(VideoPlayerTest, PausesResumesAndTellsTheEndOnce)
{
    ASSERT_TRUE(m_Player.LoadVideo("file://" + m_Movie));
    EXPECT_FALSE(m_Player.IsPlaying());
    EXPECT_TRUE(m_Player.SetAudioVolume(0.5f));
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Now += 0.5;
    m_Player.Pause();
    m_Now += 10;
    EXPECT_DOUBLE_EQ(m_Player.GetCurrentSeconds(), 0.5);
    m_Player.Update();
    EXPECT_EQ(m_Delegate.finishCount, 0);
    m_Player.Resume();
    m_Now += 1.6;
    m_Player.Update();
    m_Player.Update();
    EXPECT_EQ(m_Delegate.finishCount, 1);
    // Past the last frame the reader is spent.
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    EXPECT_EQ(m_Player.GetReaderStatus(), VideoPlayer::ReaderStatus::Completed);
    // Rewound and played through again, the end is told again.
    m_Player.Rewind();
    m_Player.Resume();
    m_Now += 2.5;
    m_Player.Update();
    m_Player.Update();
    EXPECT_EQ(m_Delegate.finishCount, 2);
    m_Player.UnloadPlayer();
    EXPECT_FALSE(m_Player.IsReadyToPlay());
    EXPECT_EQ(m_Player.GetVideoWidth(), 0);
}

TEST_F(VideoPlayerTest, AMovieThatCannotBeOpenedLeavesThePlayerNotReady)
{
    const std::string broken = m_Folder.Write("broken.mkv", "not a movie");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_Player.LoadVideo(broken));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("[prepareAsset]Error: ", 0), 0u) << printed;
    EXPECT_FALSE(m_Player.IsReadyToPlay());
    EXPECT_FALSE(m_Player.PlayToTexture());
    EXPECT_FALSE(m_Player.SetAudioVolume(1));
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
    EXPECT_EQ(m_Delegate.readyCount, 0);
    EXPECT_FALSE(m_Player.LoadVideo(""));
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture("http://127.0.0.1/movie.mkv"));
}

// A movie wider than it is tall, shown in a view: each side of its size is its own, every row of the frame is drawn,
// and the view shows its background alone while it has no player.
TEST_F(VideoPlayerTest, PlaysAWideMovieIntoAView)
{
    const std::string wide = MakeColorMovie(m_Folder, "wide", 24, 16, kFps);
    VideoPlayerView view;
    view.SetBackgroundColor({0, 0, 1, 1});
    view.Draw();
    EXPECT_TRUE(IsNearColor(ReadPixel(kWidth / 2, kHeight / 2), {0, 0, 255, 255}));
    ASSERT_TRUE(m_Player.LoadVideo(wide));
    EXPECT_EQ(m_Player.GetVideoWidth(), 24);
    EXPECT_EQ(m_Player.GetVideoHeight(), 16);
    ASSERT_TRUE(m_Player.PlayToView(&view));
    EXPECT_EQ(view.GetPlayer(), &m_Player);
    m_Now += 0.1;
    view.Draw();
    for (const int y : {2, kHeight / 2, kHeight - 3})
        EXPECT_TRUE(IsNearColor(ReadPixel(kWidth / 2, y), FrameColor(1))) << y;
    // Later within the same frame nothing is uploaded again.
    const unsigned texture = m_Player.CurFrameTexture();
    m_Now += 0.05;
    EXPECT_EQ(m_Player.CurFrameTexture(), texture);
}

// Without a delegate the player still becomes ready and plays to its end, where it stops. Loading the movie again
// starts it over; unloading forgets it.
TEST_F(VideoPlayerTest, PlaysToItsEndWithoutADelegateAndUnloadsToNothing)
{
    m_Player.SetDelegate(nullptr);
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Now += 2.5;
    m_Player.Update();
    EXPECT_FALSE(m_Player.IsPlaying());
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    EXPECT_TRUE(m_Player.IsReadyToPlay());
    EXPECT_DOUBLE_EQ(m_Player.GetCurrentSeconds(), 0);
    m_Player.UnloadPlayer();
    EXPECT_EQ(m_Player.GetVideoHeight(), 0);
    EXPECT_EQ(m_Player.GetDurationSeconds(), 0.0f);
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

// A movie gone from its file when a seek back reads it again: the error is told and no frame is shown.
TEST_F(VideoPlayerTest, AReaderThatCannotOpenTellsItsErrorAndShowsNoFrame)
{
    ASSERT_TRUE(m_Player.LoadVideo(m_Movie));
    ASSERT_TRUE(m_Player.PlayToTexture());
    m_Now += 0.6;
    ASSERT_NE(m_Player.CurFrameTexture(), 0u);
    std::filesystem::remove(m_Movie);
    testing::internal::CaptureStdout();
    m_Player.SeekTo(0.1f);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("[prepareReader]Error: ", 0), 0u) << printed;
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

// A movie from the network plays, but not into a texture.
TEST_F(VideoPlayerTest, AMovieFromTheNetworkDoesNotPlayToATexture)
{
    std::ifstream file(m_Movie, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    LoopbackHttpServer server;
    server.SetRoute("/colors.mkv", [&](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Ok(bytes, "video/x-matroska");
    });
    const std::string url = server.GetUrl("/colors.mkv");
    EXPECT_FALSE(VideoPlayer::CanPlayToTexture(url));
    ASSERT_TRUE(m_Player.LoadVideo(url));
    ASSERT_TRUE(m_Player.IsReadyToPlay());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(m_Player.PlayToTexture());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[prepareReader]Error: non-file url. no video to texture.\n");
    m_Now += 0.1;
    EXPECT_EQ(m_Player.CurFrameTexture(), 0u);
}

// A frame's texture is smooth between its pixels, enlarged or reduced, and does not wrap at its edges; released, its
// textures are gone. GL errors on the way are told.
TEST_F(VideoPlayerTest, SampledFramesAreSmoothAndClampedAndReleased)
{
    const auto isPure = [](const std::array<std::uint8_t, 4>& pixel) {
        return std::all_of(pixel.begin(), pixel.begin() + 3, [](std::uint8_t c) { return c < 8 || c > 247; });
    };
    VideoSampling sampling;
    InitVideoSampling(sampling);
    // BGRA: red, green / blue, white.
    const PixelBuffer corners{2, 2, 8, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}};
    const unsigned enlarged = UploadVideoSample(sampling, corners, 2, 2);
    ASSERT_NE(enlarged, 0u);
    EXPECT_EQ(LastVideoSampleTexture(sampling), enlarged);
    // Left unbound, so that the device's own record of the bound texture holds.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    SurfaceBlitter::DrawTexture(enlarged, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1}})
        EXPECT_TRUE(isPure(ReadPixel(x, y))) << x << ", " << y;
    EXPECT_TRUE(IsNearColor(ReadPixel(kWidth / 2, kHeight / 2), {128, 128, 128, 255}, 10));

    // Columns of black and white, two to a pixel of the window.
    PixelBuffer stripes{kWidth * 2, 2, kWidth * 8, {}};
    for (int i = 0; i < kWidth * 4; ++i)
        stripes.bytes.insert(stripes.bytes.end(), 4, static_cast<std::uint8_t>(i % 2 == 0 ? 0 : 255));
    const unsigned reduced = UploadVideoSample(sampling, stripes, kWidth * 2, 2);
    ASSERT_NE(reduced, 0u);
    SurfaceBlitter::DrawTexture(reduced, 0);
    EXPECT_TRUE(IsNearColor(ReadPixel(kWidth / 2, kHeight / 2), {128, 128, 128, 255}, 10));

    // A frame too wide for the device: the error is told with where it arose.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    testing::internal::CaptureStdout();
    UploadVideoSample(sampling, PixelBuffer{1, 1, 4, {0, 0, 0, 255}}, maxSize + 1, 1);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("OpenGLES error 0x0501 in Classes/Velto/CMVideoSampling:"), std::string::npos) << printed;

    EXPECT_TRUE(glIsTexture(enlarged) && glIsTexture(reduced));
    ReleaseVideoSampling(sampling);
    EXPECT_FALSE(glIsTexture(enlarged) || glIsTexture(reduced));
}
} // namespace
