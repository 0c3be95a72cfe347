using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
public class DebugOverlayTests
{
    [TearDown]
    public void Forget()
    {
        UIDebugOverlay.overlayLines.Clear();
        if (UIDebugOverlay.overlayInstance != null)
            Object.DestroyImmediate(UIDebugOverlay.overlayInstance.gameObject);
    }

    // The overlay keeps the last 21 lines, oldest first, on one object made by the first line; a data file that
    // cannot be written reports why there.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheOverlayKeepsTheLastLinesOnOneObject()
    {
        UIDebugOverlay.overlayLines.Clear();
        for (int i = 1; i <= 25; ++i)
            UIDebugOverlay.AddLine("line " + i);
        Assert.AreEqual(21, UIDebugOverlay.overlayLines.Count);
        Assert.AreEqual("line 5", UIDebugOverlay.overlayLines[0]);
        Assert.AreEqual("line 25", UIDebugOverlay.overlayLines[20]);
        Assert.AreEqual(1, Object.FindObjectsOfType(typeof(UIDebugOverlay)).Length);
        Assert.AreEqual(UIKitLiterals.kDebugOverlayName, UIDebugOverlay.overlayInstance.name);
        yield return null;

        Assert.IsFalse(UIKitTools.WriteDataFile("no-such-folder/kit-note.bin", new byte[] { 1 }));
        StringAssert.Contains("no-such-folder", UIDebugOverlay.overlayLines[20], "the error's message");
        Assert.AreEqual(1, Object.FindObjectsOfType(typeof(UIDebugOverlay)).Length);
    }

    // The GUI pass lists every line from the top, oldest first: a long line above a short one, read back from the
    // screen (y from the top) over a black ground that a GUI script behind the overlay paints.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheOverlayListsItsLinesFromTheTopOldestFirst()
    {
        OffscreenDevice.Open(540, 960);
        GuiScript gui = GuiScript.AddBlackGround();
        try
        {
            UIDebugOverlay.overlayLines.Clear();
            UIDebugOverlay.AddLine("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
            UIDebugOverlay.AddLine("I");
            yield return null;
            yield return null;
            int firstRow = -1;
            int lastRow = -1;
            int firstWideRow = -1;
            int lastWideRow = -1;
            for (int y = 0; y < 80; ++y)
            {
                for (int x = 0; x < 300; x += 2)
                {
                    Color32 c = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
                    if (c.r + c.g + c.b < 240)
                        continue;
                    if (firstRow < 0)
                        firstRow = y;
                    lastRow = y;
                    if (x >= 100)
                    {
                        if (firstWideRow < 0)
                            firstWideRow = y;
                        lastWideRow = y;
                    }
                }
            }
            Assert.GreaterOrEqual(firstWideRow, 0, "the long line is drawn");
            Assert.Less(firstWideRow - firstRow, 3, "the long line, added first, is the top one");
            Assert.Greater(lastRow - lastWideRow, 8, "the short line is drawn below it");
        }
        finally
        {
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
    }

    // The overlay outlives a level that replaces the one it was made in; one destroyed by other code is made again
    // by the next line, which keeps the lines before it.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheOverlayOutlivesALevelAndComesBackWhenDestroyed()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        UIDebugOverlay.overlayLines.Clear();
        UIDebugOverlay.AddLine("before");
        UIDebugOverlay made = UIDebugOverlay.overlayInstance;
        // The level loads on the loading thread, which a loaded machine may hold for many frames: they are waits.
        AsyncOperation load = Application.LoadLevelAsync("LoosePanel");
        foreach (object frame in Wait.Until(() => load.isDone, "the level loaded"))
            yield return frame;
        yield return null;
        Assert.AreEqual("LoosePanel", Application.loadedLevelName);
        Assert.IsTrue(made != null, "kept across the load");
        Object.DestroyImmediate(made.gameObject);
        UIDebugOverlay.AddLine("after");
        Assert.IsTrue(UIDebugOverlay.overlayInstance != null, "made again");
        CollectionAssert.AreEqual(new[] { "before", "after" }, UIDebugOverlay.overlayLines);
    }
}
}
