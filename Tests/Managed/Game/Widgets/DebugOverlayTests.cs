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

    // The overlay outlives a level that replaces the one it was made in; one destroyed by other code is made again
    // by the next line, which keeps the lines before it.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator TheOverlayOutlivesALevelAndComesBackWhenDestroyed()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        UIDebugOverlay.overlayLines.Clear();
        UIDebugOverlay.AddLine("before");
        UIDebugOverlay made = UIDebugOverlay.overlayInstance;
        yield return Application.LoadLevelAsync("LoosePanel");
        Assert.AreEqual("LoosePanel", Application.loadedLevelName);
        Assert.IsTrue(made != null, "kept across the load");
        Object.DestroyImmediate(made.gameObject);
        UIDebugOverlay.AddLine("after");
        Assert.IsTrue(UIDebugOverlay.overlayInstance != null, "made again");
        CollectionAssert.AreEqual(new[] { "before", "after" }, UIDebugOverlay.overlayLines);
    }
}
}
