using System.Collections;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
public class DebugConsoleTests : ScreenTest
{
    private static void Sample(DebugConsole console, int collections, long memory, float realTime)
    {
        MethodInfo sample = typeof(DebugConsole).GetMethod("Sample", BindingFlags.Instance | BindingFlags.NonPublic);
        sample.Invoke(console, new object[] { collections, memory, realTime, 0.02f });
    }

    // The panel's text in a frame of that length.
    private static string Describe(DebugConsole console, float frameTime = 0.02f)
    {
        MethodInfo describe = typeof(DebugConsole).GetMethod("Describe", BindingFlags.Instance | BindingFlags.NonPublic);
        return (string)describe.Invoke(console, new object[] { frameTime });
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheFiguresFollowEachPassAndAHiddenConsoleTakesNone()
    {
        // A GUI script of the tests repaints every frame.
        GuiScript.Add(() => { });
        DebugConsole hidden = (DebugConsole)VeltoEngine.Testing.Play.AddScript("Hidden console", typeof(DebugConsole));
        hidden.visible = false;
        yield return null;
        yield return null;
        Assert.AreEqual(0, hidden.usedMemory, "a hidden console draws and measures nothing");
        Assert.AreEqual(-9999.0f, hidden.lastSampleTime);

        DebugConsole console = (DebugConsole)VeltoEngine.Testing.Play.AddScript("Console", typeof(DebugConsole));
        yield return null;
        yield return null;
        Assert.IsTrue(hidden == null, "the newer console replaced the older one");
        Assert.Greater(console.usedMemory, 0);
        Assert.GreaterOrEqual(console.peakMemory, console.usedMemory);
        Assert.Greater(console.lastSampleTime, 0.0f, "the first pass samples at once");
        Assert.Greater(console.allocationRate, 0, "the first sample counts all memory as grown");
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator AShrinkKeepsTheRateAndACollectionIsNoticedOnce()
    {
        DebugConsole console = (DebugConsole)VeltoEngine.Testing.Play.AddScript("Console", typeof(DebugConsole));
        yield return null;
        Sample(console, 0, 40000000, 1.0f);
        Assert.AreEqual(40000000, console.allocationRate);
        Sample(console, 1, 25000000, 1.5f);
        Assert.AreEqual(40000000, console.allocationRate, "memory fell after a collection");
        Assert.AreEqual(40000000, console.collectionMemory, "the memory of the pass before the collection");
        Assert.AreEqual(1.5f, console.collectionInterval);
        Assert.AreEqual(0.02f, console.collectionFrameTime);
        Sample(console, 1, 26000000, 2.0f);
        Assert.AreEqual(1000000, console.allocationRate);
        Assert.AreEqual(1.5f, console.lastCollectionTime, "no new collection");
        Sample(console, 1, 27000000, 2.1f);
        Assert.AreEqual(1000000, console.allocationRate, "within the sample window");
        Assert.AreEqual(40000000, console.peakMemory);
        // The panel gives them in megabytes of a million bytes.
        string[] lines = Describe(console).Split('\n');
        Assert.AreEqual("Memory used: 27.00 MB  peak: 40.00 MB", lines[0]);
        Assert.AreEqual("Before the last collection: 40.00 MB", lines[1]);
        Assert.AreEqual("Allocated: 1.0 MB per sample", lines[2]);
        Assert.AreEqual("Collected every 1.50 s, frame 0.020 s (50.0 fps)", lines[3]);
        Assert.AreEqual(4, lines.Length, "no frame rate unless asked");
        console.showFrameRate = true;
        StringAssert.EndsWith("\nFrame rate: 25.0 fps", Describe(console, 0.04f), "the frame rate of this frame");

        // A second collection is timed from the first.
        Sample(console, 2, 27000000, 2.5f);
        Assert.AreEqual(1.0f, console.collectionInterval);
        // A sample comes only more than 0.3 s after the last: not at 0.3 s, but a little later; memory that stayed
        // the same is a rate of 0.
        console.lastSampleTime = 0f;
        Sample(console, 2, 28000000, 0.3f);
        Assert.AreEqual(0f, console.lastSampleTime, "no sample at exactly 0.3 s");
        Sample(console, 2, 28000000, 0.30005f);
        Assert.AreEqual(0.30005f, console.lastSampleTime);
        Assert.AreEqual(28000000, console.lastSampleMemory);
        Sample(console, 2, 28000000, 1.0f);
        Assert.AreEqual(0, console.allocationRate, "no growth");
    }

    // What of the panel is lit on the test screen (y from the top): the box down the column at x 7, left of the
    // text, and along its first row, above the text; and the first column, inside the box's edge, that the first
    // lines of text light.
    static Rect LitBox(out int textLeft)
    {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < 140; ++y)
        {
            if (Lit(7, y, 24))
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        int left = -1;
        int right = -1;
        for (int x = 0; x < 540; ++x)
        {
            if (Lit(x, top + 1, 24))
            {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        textLeft = -1;
        for (int x = left + 2; x < 100 && textLeft < 0; ++x)
        {
            for (int y = top + 4; y < top + 40 && textLeft < 0; ++y)
            {
                if (Lit(x, y, 600))
                    textLeft = x;
            }
        }
        return Rect.MinMaxRect(left, top, right + 1, bottom + 1);
    }

    static bool Lit(int x, int y, int brightness)
    {
        Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
        return c.r + c.g + c.b > brightness;
    }

    // The panel is a box at (5, 5), 310 wide and 80 tall, and 16 taller with the frame-rate line, with the text from
    // x 10 (and the style's padding) in it.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator APanelIsABoxInTheTopLeftCornerWithItsTextInIt()
    {
        foreach (DebugConsole other in Object.FindObjectsOfType(typeof(DebugConsole)))
            Object.DestroyImmediate(other.gameObject);
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        // Painted before the console, which draws without the layout system, in the order the scripts came.
        ground.useGUILayout = false;
        try
        {
            DebugConsole console = (DebugConsole)VeltoEngine.Testing.Play.AddScript("Console", typeof(DebugConsole));
            yield return null;
            yield return null;
            int textLeft;
            Rect box = LitBox(out textLeft);
            Assert.AreEqual(5f, box.xMin, 1.5f);
            Assert.AreEqual(5f, box.yMin, 1.5f);
            Assert.AreEqual(310f, box.width, 3f);
            Assert.AreEqual(80f, box.height, 3f);
            Assert.That(textLeft, Is.InRange(10, 16), "the text");

            console.showFrameRate = true;
            yield return null;
            Rect taller = LitBox(out textLeft);
            Assert.AreEqual(box.yMin, taller.yMin);
            Assert.AreEqual(16f, taller.height - box.height, 1f, "the frame-rate line");
            Assert.AreEqual(box.width, taller.width, 1f);
        }
        finally
        {
            VeltoEngine.Testing.Play.DestroyGameObject(ground);
            OffscreenDevice.Close();
        }
    }

    // A persistent console outlives a scene load, one that is not goes with its scene.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator OnlyAPersistentConsoleOutlivesASceneLoad()
    {
        DebugConsole plain = (DebugConsole)VeltoEngine.Testing.Play.AddScript("Plain console", typeof(DebugConsole));
        yield return null;
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(plain == null, "a console that is not persistent goes with its scene");

        var holder = new GameObject("Kept console");
        holder.SetActive(false);
        DebugConsole kept = holder.AddComponent<DebugConsole>();
        kept.persistent = true;
        holder.SetActive(true);
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(kept != null, "a persistent console outlives the load");
        Object.Destroy(holder);
    }
}
}
