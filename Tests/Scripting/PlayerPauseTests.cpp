#include "Audio/AudioManager.h"
#include "Input/InputManager.h"
#include "Objects/Managers/TimeManager.h"
#include "Platform/ScreenManager.h"
#include "Player/PlayerStartup.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

// The screen's record of the cursor: each frame says whether the mouse the fingers make is on the screen, and the
// system's pause takes the cursor away, as a player paused by scripts does not. Either pause stops the sound.
TEST(PlayerPauseTests, FramesFindTheMouseOnTheScreenAPauseStopsTheSoundAndTheSystemsTakesTheCursorAway)
{
    CreateScreenManager();
    ScreenManager& screen = *GetScreenManager();
    screen.SetNativeSize(100, 200);
    InputManager& input = *GetInputManager();
    const struct
    {
        float x;
        float y;
        bool isInside;
    } cases[] = {{100.0f, 0.0f, true}, {100.5f, 10.0f, false}, {50.0f, -0.5f, false}, {0.0f, 200.0f, true}};
    for (const auto& mouse : cases)
    {
        input.SetMousePosition({mouse.x, mouse.y});
        ScriptingTestEngine::PlayFrame();
        EXPECT_EQ(screen.GetCursorInside(), mouse.isInside) << mouse.x << ", " << mouse.y;
    }

    const AudioManager& audio = *GetAudioManager();
    SetPlayerPause(PlayerPause::ByPlayer);
    EXPECT_TRUE(screen.GetCursorInside());
    EXPECT_TRUE(audio.IsPaused());
    SetPlayerPause(PlayerPause::Running);
    EXPECT_FALSE(audio.IsPaused());
    SetPlayerPause(PlayerPause::BySystem);
    EXPECT_FALSE(screen.GetCursorInside());
    EXPECT_TRUE(audio.IsPaused());
    // A system pause does not turn into one of the player's.
    SetPlayerPause(PlayerPause::ByPlayer);
    EXPECT_EQ(GetPlayerPause(), PlayerPause::BySystem);
    SetPlayerPause(PlayerPause::Running);
    EXPECT_EQ(GetPlayerPause(), PlayerPause::Running);
    DestroyScreenManager();
}

// The shell's step runs a frame only while the player runs: either pause holds the frames back.
TEST(PlayerPauseTests, TheStepRunsAFrameOnlyWhileThePlayerRuns)
{
    const struct
    {
        PlayerPause pause;
        int frames;
    } cases[] = {{PlayerPause::ByPlayer, 0}, {PlayerPause::BySystem, 0}, {PlayerPause::Running, 1}};
    const TimeManager& time = *GetTimeManager();
    for (const auto& [pause, frames] : cases)
    {
        SetPlayerPause(pause);
        const int before = time.GetFrameCount();
        EXPECT_FALSE(PlayerLoopStep()) << static_cast<int>(pause);
        EXPECT_EQ(time.GetFrameCount() - before, frames) << static_cast<int>(pause);
        SetPlayerPause(PlayerPause::Running);
    }
}
