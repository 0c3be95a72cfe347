using Game.Tests.Gameplay;
using VeltoEngine;

namespace Game.Benchmarks
{
// The scene of the play benchmarks: the tests' play screen around the real controller, on the densest chart the game
// ships (the rock song's hard chart, about 86 seconds). Nobody touches, so every note runs its whole
// course and is missed; the life never falls, so the song plays to its end. The stamina reply that lets the music
// start is the harness's: there is no server in the benchmark's process.
public static class PlayBenchmark
{
    public const string Song = "sparrow";
    public const int Difficulty = 2;
    static PlayStage stage;

    public static void Build()
    {
        stage = new PlayStage();
        stage.Build();
        stage.carrier.songId = Song;
        stage.carrier.difficulty = Difficulty;
        stage.controller.lifeDamage = 0;
    }

    // After the controller's first frame it has read the chart and waits for the stamina reply, or has had it fail at
    // once, for want of a server's address (with no dialog in the stage, play would leave); true once it was told to
    // start the music.
    public static bool StartMusic()
    {
        int state = stage.controller.state;
        if (state != (int)PlayState.WaitPlayStart && state != (int)PlayState.ServerError &&
            state != (int)PlayState.Abort)
            return false;
        if (stage.controller.notes == null || stage.controller.notes.Length == 0)
            return false;
        stage.controller.state = (int)PlayState.StartMusic;
        return true;
    }

    public static bool Playing()
    {
        return stage.controller.state == (int)PlayState.Playing;
    }
}
}
