using System.Collections;
using System.Text.RegularExpressions;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Demos
{
// The saved-value store's two demonstrations, in a fresh installation of their own, on a screen that draws.
public class SaveDatabaseDemoTests
{
    [SetUp]
    public void Open()
    {
        Server.GameData.Open();
        OffscreenDevice.Open(540, ScreenHeight);
    }

    [TearDown]
    public void Close()
    {
        OffscreenDevice.Close();
        Server.GameData.Close();
    }

    // The write phase ends with the 2001st batch, entries 100001 to 100050; the middle read is entry 50025.
    [Test]
    public void TheBenchmarksLastFrameWritesPastTheCountAndReportsThreeReads()
    {
        var bench = new GameObject("Benchmark").AddComponent<SaveDatabaseBenchmark>();
        try
        {
            bench.counter = 99950;
            bench.Step();
            Assert.AreEqual(100000, bench.counter);
            bench.Step();
            Assert.AreEqual(100050, bench.counter, "100000 is not past the count yet");
            Assert.AreEqual("Writing: 100050 entries", bench.status);
            Assert.AreEqual("value 100001", SaveDatabaseStore.Instance.GetPlainString("bench100001"));
            Assert.AreEqual("value 100050", SaveDatabaseStore.Instance.GetPlainString("bench100050"));
            Assert.IsFalse(bench.done);
            bench.Step();
            Assert.IsTrue(bench.done);
            StringAssert.StartsWith("Wrote 100050 entries in ", bench.status);
            StringAssert.Contains("Read of a missing entry: ", bench.status);
            StringAssert.Contains("Read of entry 50025: ", bench.status);
            StringAssert.Contains("Read of entry 100050: ", bench.status);
            string report = bench.status;
            bench.Step();
            Assert.AreEqual(report, bench.status, "done once");
        }
        finally
        {
            Object.DestroyImmediate(bench.gameObject);
        }
    }

    // Run by its frames, the first figure is the whole write phase from the start, the frames between batches
    // included: here at least two frames of 100 ms.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheBenchmarksFirstFigureTimesTheWholeWritePhase()
    {
        var bench =
            (SaveDatabaseBenchmark)VeltoEngine.Testing.Play.AddScript("Benchmark", typeof(SaveDatabaseBenchmark));
        bench.counter = 99950;
        while (!bench.done)
        {
            System.Threading.Thread.Sleep(100);
            yield return null;
        }
        Match written = Regex.Match(bench.status, "^Wrote 100050 entries in ([0-9]+) ms\n");
        Assert.IsTrue(written.Success, bench.status);
        Assert.GreaterOrEqual(long.Parse(written.Groups[1].Value), 200L, bench.status);
    }

    // The points of the screen's rectangle (from the top left) that text lights up.
    static int LitPoints(Rect area)
    {
        int lit = 0;
        for (int y = (int)area.yMin; y < (int)area.yMax; ++y)
        {
            for (int x = (int)area.xMin; x < (int)area.xMax; ++x)
            {
                Color32 c = OffscreenDevice.ReadPixel(null, x, ScreenHeight - 1 - y);
                if (c.r > 128 && c.g > 128 && c.b > 128)
                    ++lit;
            }
        }
        return lit;
    }

    // Shown under the four buttons, in its own rectangle.
    static readonly Rect TextArea = new Rect(10, 250, 350, 120);
    const int ScreenHeight = 960;

    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheSampleShowsEachKindFromBothFamiliesOnItsButton()
    {
        GuiScript.Add(() => { });
        var sample = (SaveDatabaseSample)VeltoEngine.Testing.Play.AddScript("Sample", typeof(SaveDatabaseSample));
        yield return null;
        yield return null;
        Assert.AreEqual("", sample.text, "no button, no label");
        Assert.AreEqual(0, LitPoints(TextArea), "no label");

        var buttons = new[] {
            new { y = 150f, shown = "Plain: 12345.67\nEnciphered: 76543.21" },
            new { y = 30f, shown = "Plain: plain words\nEnciphered: hidden words" },
            new { y = 90f, shown = "Plain: 57\nEnciphered: 49" },
            new { y = 210f, shown = "Plain: (10, 20, 30)\nEnciphered: (10, 20, 30)" },
        };
        foreach (var button in buttons)
        {
            Device.Touch(0, TouchPhase.Began, 110, button.y);
            yield return null;
            Device.Touch(0, TouchPhase.Ended, 110, button.y);
            yield return null;
            yield return null;
            Assert.AreEqual(button.shown, sample.text);
        }
        Assert.Greater(LitPoints(TextArea), 0, "the label is drawn in the text rectangle");
        // The enciphered entry is no plain text in storage.
        Assert.AreNotEqual("76543.21", PlayerPrefs.GetString(SaveDatabaseSample.FloatKey));
    }
}
}
