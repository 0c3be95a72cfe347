#include "Media/VideoPlayer.h"

#include "Platform/Displays/SurfaceBlitter.h"
#include "Tests/Media/TestMovies.h"
#include "Tests/Support/GraphicsTest.h"

#include <gtest/gtest.h>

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
} // namespace
