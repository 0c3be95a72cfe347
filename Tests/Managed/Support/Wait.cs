using System;
using System.Collections;
using System.Diagnostics;
using System.Threading;
using NUnit.Framework;

namespace VeltoEngine.Testing
{
// Waits for what another thread or process does: the loopback server's replies, a level loading on the loading
// thread, a downloaded file. The engine's clock in a test, realtime included, moves on by exactly Play.frameSeconds a
// frame however long the frame took, so a wait counted on it is a count of frames, and a loaded machine runs many more
// frames before the other side answers. These waits run frames until the condition holds, for at most Seconds of the
// wall clock and at most MaxFrames frames, sleeping a little between frames so that they do not race the other side.
// Frames spent here do not count towards a [PlayTest]'s MaxFrames, which is about the test's own frames.
public static class Wait
{
    public const double Seconds = 60.0;
    public const int MaxFrames = 100000;
    static int framesWaited;

    // The frames until `done`; fails, saying `what` did not happen, past the limits.
    public static IEnumerable Until(Func<bool> done, string what)
    {
        Stopwatch clock = Stopwatch.StartNew();
        for (int frame = 0; !done(); ++frame)
        {
            if (clock.Elapsed.TotalSeconds > Seconds || frame >= MaxFrames)
                Assert.Fail(what + ": not after " + frame + " frames and " + (int)clock.Elapsed.TotalSeconds + " s");
            Thread.Sleep(1);
            ++framesWaited;
            yield return null;
        }
    }

    // Loads the level `name`, keeping the running test's host through the load, and runs frames until that level is
    // the loaded one and one frame more, so that its objects have woken. Fails if the level never comes.
    public static IEnumerable LevelLoaded(string name)
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        Application.LoadLevel(name);
        foreach (object frame in Until(() => Application.loadedLevelName == name, "the level " + name))
            yield return frame;
        yield return null;
    }

    // How many of the frames since the last call were waits here; the test runner leaves them out of its count.
    internal static int TakeFramesWaited()
    {
        int taken = framesWaited;
        framesWaited = 0;
        return taken;
    }
}
}
