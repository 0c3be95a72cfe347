/*
 * Drives the full-screen movie player through its static calls, with a clock that moves only when
 * a test adds to it and a host that records what the player asks of the engine. A test starts a
 * movie, gives the run loop a turn so that it comes up, steps the clock and ticks, then checks
 * pixels and recorded pauses. The orientation tests play no movie. Host, clock and screen manager
 * are reached globally, so a test's own are taken away again at its end.
 */
#include "Media/MoviePlayerContext.h"

#include "Platform/Displays/SurfaceBlitter.h"
#include "Platform/PlayerPreferences.h"
#include "Platform/PreferencesStore.h"
#include "Platform/ScreenManager.h"
#include "Tests/Media/TestMovies.h"
#include "Tests/Support/GraphicsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
class RecordingHost final : public MovieHost
{
public:
    void SetEnginePaused(bool isPaused) override { pauses.push_back(isPaused); }
    void SetCurrentOrientation(ScreenOrientation orientation) override { this->orientation = orientation; }
    // Kept in call order over the whole test, true for a pause and false for a resume, so a
    // missing or doubled call shows.
    std::vector<bool> pauses;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
};

class MoviePlayerTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Movie = MakeColorMovie(m_Folder, "colors", 16, 16, 4);
        SetMovieHost(&m_Host);
        MoviePlayerContext::SetTimeSource([this] { return m_Now; });
    }
    void TearDown() override
    {
        StopCurrentMovie();
        // A replaced movie goes only at a turn of the run loop, so one more turn is given while
        // the host and the clock are still set.
        MoviePlayerContext::RunLoopTurn();
        // The time source captures this fixture, so it is dropped before the fixture is destroyed.
        MoviePlayerContext::SetTimeSource({});
        SetMovieHost(nullptr);
        SurfaceBlitter::Release();
        GraphicsTest::TearDown();
    }

    void Play(const std::string& address, bool cancelOnTouch)
    {
        // Opaque black background, control style 0 and scaling mode 1. The returned context is
        // dropped, so tests that start here reach the movie through the static calls.
        MoviePlayerContext::InitAndPlay(address, {0, 0, 0, 1}, 0, 1, cancelOnTouch);
    }

    TemporaryFolder m_Folder;
    std::string m_Movie;
    RecordingHost m_Host;
    // Starts well away from zero: a player that took the clock itself for the movie's time would
    // find 50 s, far past the end of a movie of eight frames at 4 a second, which lasts 2 s.
    double m_Now = 50;
};

TEST_F(MoviePlayerTest, PlaysFullScreenWithTheEnginePausedUntilTheEnd)
{
    Play(m_Movie, false);
    EXPECT_TRUE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(m_Host.pauses, std::vector<bool>{true});
    EXPECT_FALSE(MoviePlayerContext::TickPresentedMovie()) << "the movie comes up at the next turn of the run loop";

    MoviePlayerContext::RunLoopTurn();
    // At 0.6 s the frame shown is the next one stamped, at 0.75 s: index 3, yellow, which the
    // pixels below expect.
    m_Now += 0.6;
    ASSERT_TRUE(MoviePlayerContext::TickPresentedMovie());
    SavePng("movie-full-screen");
    EXPECT_TRUE(IsNearColor(ReadPixel(1, 1), {255, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(kWidth - 2, kHeight - 2), {255, 255, 0, 255}));
    EXPECT_EQ(m_Host.pauses, std::vector<bool>{true});

    m_Now += 2;
    MoviePlayerContext::TickPresentedMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces; a list of one element needs none.
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(MoviePlayerContext::TickPresentedMovie());
}

TEST_F(MoviePlayerTest, AMovieThatCannotBeOpenedLetsTheGameRunOn)
{
    testing::internal::CaptureStdout();
    Play(m_Folder.Path("missing.mkv"), true);
    MoviePlayerContext::RunLoopTurn();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(MoviePlayerContext::CurrentPlayingContext(), nullptr);
    // The engine is paused before the movie is known to fail, so the failure has to give that
    // pause back.
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, false}));
}

TEST_F(MoviePlayerTest, ATouchOrResigningActiveEndsTheMovie)
{
    EXPECT_FALSE(MoviePlayerContext::TouchEndedInWindow());
    StopCurrentMovie();
    EXPECT_TRUE(m_Host.pauses.empty()) << "stopping with no movie does nothing";

    Play(m_Movie, true);
    MoviePlayerContext::RunLoopTurn();
    ASSERT_NE(MoviePlayerContext::CurrentPlayingContext()->GetAuxView(), nullptr);
    EXPECT_TRUE(MoviePlayerContext::TouchEndedInWindow());
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, false}));

    Play(m_Movie, false);
    MoviePlayerContext::RunLoopTurn();
    EXPECT_FALSE(MoviePlayerContext::TouchEndedInWindow()) << "without the cancel view touches go to the movie";
    StopCurrentMovie();
    EXPECT_FALSE(MoviePlayerContext::IsPlaying());
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, false, true, false}));
}

// The movie's settings reach its controller; a finish lets go of the cancel view and the controller, and the view's
// going writes the preferences.
TEST_F(MoviePlayerTest, TheSettingsReachTheControllerAndAFinishLetsGoOfEverything)
{
    OpenPlayerPreferencesAt(m_Folder.Path("preferences"));
    GetPlayerPreferences()->SetInt("movie seen", 1);
    // Holding the pointer keeps the context alive past Stop, so its getters can still be asked
    // what was let go. The colour's parts differ from one another, as do the modes 2 and 3, so a
    // swapped pair would show.
    std::shared_ptr<MoviePlayerContext> context =
        MoviePlayerContext::InitAndPlay(m_Movie, {0.25f, 0.5f, 0.75f, 1}, 2, 3, true);
    MoviePlayerContext::RunLoopTurn();
    VeltoVideoViewController* controller = context->GetMovieController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetView().GetBackgroundColor(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(controller->GetControlStyle(), 2);
    EXPECT_EQ(controller->GetScalingMode(), 3);
    ASSERT_NE(context->GetAuxView(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_Folder.Path("preferences")));

    context->Stop();
    EXPECT_EQ(context->GetAuxView(), nullptr);
    EXPECT_EQ(context->GetMovieController(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path("preferences"))) << "written as the movie's view went";
    ClosePlayerPreferences();
}

// A movie begun while one plays replaces it: the first goes at the next turn, taking its view and the pause with it.
TEST_F(MoviePlayerTest, ANewMovieReplacesThePlayingOne)
{
    Play(m_Movie, false);
    MoviePlayerContext::RunLoopTurn();
    Play(m_Movie, false);
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, true}));
    MoviePlayerContext::RunLoopTurn();
    EXPECT_EQ(m_Host.pauses, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(MoviePlayerContext::TickPresentedMovie()) << "the second movie is up";
}

TEST(MovieOrientationTest, ConvertsInterfaceOrientations)
{
    struct Case
    {
        int interfaceOrientation;
        ScreenOrientation orientation;
        // For 1 to 4 the flag is one bit, 1 shifted left by the orientation less one: 3 gives 4.
        // The numbers outside that range, 0 and 9, fall back to portrait with flag 1.
        int flag;
    };
    for (const Case& test :
         {Case{1, ScreenOrientation::Portrait, 1}, Case{2, ScreenOrientation::PortraitUpsideDown, 2},
          Case{3, ScreenOrientation::LandscapeRight, 4}, Case{4, ScreenOrientation::LandscapeLeft, 8},
          Case{0, ScreenOrientation::Portrait, 1}, Case{9, ScreenOrientation::Portrait, 1}})
    {
        // Zeroed each round, so that a flag left by the round before cannot pass; no case expects
        // 0.
        int flag = 0;
        EXPECT_EQ(VeltoVideoViewController::ConvertOrientation(test.interfaceOrientation, flag), test.orientation);
        EXPECT_EQ(flag, test.flag) << test.interfaceOrientation;
    }
}
// The movie turns as the engine asks: to the one orientation it requests, or to those automatic rotation allows.
TEST(MovieOrientationTest, TheMovieTurnsAsTheEngineAsks)
{
    // There is no fixture here: the test creates the manager itself and destroys it at the end, so
    // none may exist before.
    ASSERT_EQ(GetScreenManager(), nullptr);
    CreateScreenManager();
    ScreenManager& screen = *GetScreenManager();
    RecordingHost host;
    SetMovieHost(&host);

    struct Case
    {
        ScreenOrientation requested;
        // Here the bit is 1 shifted left by the interface orientation itself, not by one less:
        // portrait is 2 and landscape right 8, so automatic rotation with those two gives 10. An
        // unknown request still reports portrait, though it allows no turn.
        std::int32_t supported;
        bool autorotates;
        std::vector<bool> turnsTo; // to interface orientations 1 to 4
    };
    // Automatic rotation allows portrait and landscape right only.
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::Portrait), true);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::PortraitUpsideDown), false);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::LandscapeRight), true);
    screen.SetAllowedAutorotation(RotationBit(ScreenOrientation::LandscapeLeft), false);
    const Case cases[] = {
        {ScreenOrientation::AutoRotation, 2 | 8, true, {true, false, true, false}},
        {ScreenOrientation::Portrait, 2, false, {true, false, false, false}},
        {ScreenOrientation::PortraitUpsideDown, 4, false, {false, true, false, false}},
        {ScreenOrientation::LandscapeRight, 8, false, {false, false, true, false}},
        {ScreenOrientation::LandscapeLeft, 16, false, {false, false, false, true}},
        {ScreenOrientation::Unknown, 2, false, {false, false, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.requested));
        screen.SetRequestedOrientation(c.requested);
        EXPECT_EQ(VeltoVideoViewController::SupportedInterfaceOrientations(), c.supported);
        EXPECT_EQ(VeltoVideoViewController::ShouldAutorotate(), c.autorotates);
        for (std::int32_t to = 1; to <= 4; ++to)
            EXPECT_EQ(VeltoVideoViewController::ShouldAutorotateToInterfaceOrientation(to),
                      c.turnsTo[static_cast<std::size_t>(to - 1)])
                << to;
    }

    // Once turned, the movie tells the engine where the screen now stands.
    VeltoVideoViewController::DidRotateFromInterfaceOrientation(4);
    EXPECT_EQ(host.orientation, ScreenOrientation::LandscapeLeft);
    // The host is a local of this test, so the global pointer to it is cleared before it goes out
    // of scope.
    SetMovieHost(nullptr);
    DestroyScreenManager();
}
} // namespace
