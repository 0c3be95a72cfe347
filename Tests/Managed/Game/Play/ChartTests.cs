using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// Reading chart texts: the test song's compiled chart, and texts written here by hand that break each rule once.
public class ChartTests
{
    SimpleMainUpdate controller;

    [SetUp]
    public void SetUp()
    {
        controller = new GameObject(SimpleMainUpdate.ObjectName).AddComponent<SimpleMainUpdate>();
        controller.laneCount = 3;
        controller.laneX = new float[3];
        controller.laneAreas = new LaneArea[3];
        VeltoEngine.Testing.Play.CaptureLog();
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(controller.gameObject);
    }

    const string Header = "HEADER\nTITLE Test\nBPM 90\nARTIST Someone\nLEVEL 3\nNOTES {0}\nTEMPOS {1}\nEND\nBODY\n";

    static string Note(int id, string kind, int lane, string time, string length, int link)
    {
        return string.Format("EVENT 1 id {0} kind {1} lane {2} time {3} length {4} link {5}\n", id, kind, lane, time,
                             length, link);
    }

    bool Load(string text)
    {
        controller.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(Encoding.UTF8.GetBytes(text));
        return controller.LoadChart();
    }

    bool ChartErrorLogged()
    {
        return System.Array.Exists(VeltoEngine.Testing.Play.LoggedMessages(), line => line.StartsWith("chart error"));
    }

    [Test]
    public void TheCompiledChartGivesEveryKindItsTypeDirectionAndChain()
    {
        controller.songId = "allkinds";
        controller.difficulty = 2;
        Assert.IsTrue(controller.LoadChart());
        Assert.AreEqual(12, controller.noteCount);
        Assert.AreEqual(12, controller.notes.Length);
        Assert.AreEqual(1, controller.tempoCount);
        Assert.AreEqual(120.0f, controller.bpm);
        Assert.AreEqual(-0.2f, controller.tempoList[0].time, 1e-6f);
        Assert.AreEqual(5.0f, controller.chartHeaderValue, "the chart's level");
        Assert.AreEqual(19, controller.comboUnits);
        int[] types = { 1, 1, 1, 1, 4, 4, 4, 7, 7, 7, 4, 1 };
        int[] directions = { 0, 0, -1, 1, 0, -1, 1, 0, -1, 1, 0, 0 };
        int[] lanes = { 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 0, 1 };
        float[] beats = { 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 19 };
        for (int i = 0; i < 12; i++)
        {
            ChartNote note = controller.notes[i];
            Assert.AreEqual(i + 1, note.id);
            Assert.AreEqual(types[i], note.type, "type of note " + note.id);
            Assert.AreEqual(directions[i], note.direction, "direction of note " + note.id);
            Assert.AreEqual(lanes[i], note.lane);
            Assert.AreEqual(PlayStage.Due(beats[i]), note.time, 1e-5f, "time of note " + note.id);
            Assert.AreEqual(note.type == 1 ? 0.0f : 0.5f, note.duration, 1e-5f);
            Assert.AreEqual(i == 10 ? 11 : -1, note.next);
            Assert.AreEqual(i == 11 ? 10 : -1, note.prev);
            Assert.AreEqual(5, note.parts.Count, "a slot for every part");
        }
    }

    [Test]
    public void LinksRunForwardOnly()
    {
        string text = string.Format(Header, 5, 0) + Note(1, "Hold", 0, "1.0", "0.5", 2) + Note(2, "Tap", 1, "1.5", "0", 0) +
                      Note(3, "Tap", 2, "2.0", "0", 1) + Note(4, "Rub", 0, "2.5", "0.5", 4) +
                      Note(5, "None", 1, "3.0", "0", 0) + "END\n";
        Assert.IsTrue(Load(text));
        Assert.IsFalse(ChartErrorLogged());
        Assert.AreEqual(5, controller.noteCount);
        Assert.AreEqual(1, controller.notes[0].next);
        Assert.AreEqual(0, controller.notes[1].prev);
        Assert.AreEqual(-1, controller.notes[2].next, "a link to an earlier note is not made");
        Assert.AreEqual(-1, controller.notes[3].next, "a note that names itself stays unlinked");
        Assert.AreEqual(-1, controller.notes[3].prev);
        Assert.AreEqual(0, controller.notes[4].type);
        Assert.AreEqual(2 + 1 + 1 + 2 + 0, controller.comboUnits);
        Assert.AreEqual(90.0f, controller.bpm);
        controller.MarkChainDone(3);
        Assert.IsTrue(controller.notes[3].chainDone, "a chain walk over a self-named note ends");
    }

    // Each text breaks one rule; reading stops at the bad line and keeps the notes before it.
    [Test]
    public void ABrokenChartKeepsTheNotesReadBeforeTheBadLine()
    {
        string two = Note(1, "Tap", 0, "1.0", "0", 0) + Note(2, "Tap", 1, "1.5", "0", 0);
        // Three notes announced, two good ones read, then the line under test.
        System.Func<string, string> afterTwo = line => string.Format(Header, 3, 0) + two + line;
        var cases = new[] {
            new { name = "more notes than announced", text = string.Format(Header, 2, 0) + two + Note(3, "Tap", 2, "2", "0", 0), notes = 2, error = true },
            new { name = "fewer notes than announced", text = string.Format(Header, 7, 0) + two, notes = 2, error = false },
            new { name = "a note before the count", text = "BODY\n" + two, notes = 0, error = true },
            new { name = "a negative count", text = string.Format(Header, -1, 0) + two, notes = 0, error = true },
            new { name = "a huge count", text = string.Format(Header, 2000000000, 0) + two, notes = 0, error = true },
            new { name = "a lane that is no number", text = afterTwo(Note(3, "Tap", 0, "2", "0", 0).Replace("lane 0", "lane x")), notes = 2, error = true },
            new { name = "a comma for the decimal point", text = afterTwo(Note(3, "Tap", 0, "2,5", "0", 0)), notes = 2, error = true },
            new { name = "an unknown kind", text = afterTwo(Note(3, "Slide", 0, "2", "0", 0)), notes = 2, error = true },
            new { name = "a kind given by number", text = afterTwo(Note(3, "4", 0, "2", "0", 0)), notes = 2, error = true },
            new { name = "two kinds at once", text = afterTwo(Note(3, "Tap,Hold", 0, "2", "0", 0)), notes = 2, error = true },
            new { name = "a short note line", text = afterTwo("EVENT 3 id 3 kind Tap lane 0\n"), notes = 2, error = true },
            new { name = "a negative length", text = afterTwo(Note(3, "Hold", 0, "2", "-1", 0)), notes = 2, error = true },
            new { name = "a tempo of 0",
                  text = string.Format(Header, 3, 1) + two + "EVENT 0 id 0 kind Tempo time 2 length 0 bpm 0\n", notes = 2, error = true },
            new { name = "a tempo before its count", text = afterTwo("EVENT 0 id 0 kind Tempo time 2 length 0 bpm 90\n"), notes = 2, error = true },
            new { name = "a second count after the notes",
                  text = afterTwo("END\nHEADER\nNOTES 5\nEND\nBODY\n" + Note(3, "Tap", 0, "2", "0", 0)), notes = 2, error = true },
            new { name = "no value after a keyword", text = "HEADER\nNOTES\nEND\n", notes = 0, error = true },
            new { name = "a lane the screen does not have",
                  text = string.Format(Header, 3, 0) + Note(1, "Tap", 3, "1", "0", 0) + two, notes = 2, error = false },
            new { name = "an empty body", text = string.Format(Header, 0, 0) + "END\n", notes = 0, error = false },
        };
        foreach (var each in cases)
        {
            VeltoEngine.Testing.Play.CaptureLog();
            Assert.IsTrue(Load(each.text), each.name);
            Assert.AreEqual(each.notes, controller.noteCount, each.name);
            Assert.AreEqual(each.notes, controller.notes.Length, each.name + ": the table holds only notes read");
            Assert.AreEqual(each.error, ChartErrorLogged(), each.name + ": the error is reported");
            for (int i = 0; i < each.notes; i++)
                Assert.IsNotNull(controller.notes[i].parts, each.name);
        }
    }

    [Test]
    public void AMissingChartReadsNothing()
    {
        controller.songId = "nothing";
        Assert.IsFalse(controller.LoadChart());
        Assert.AreEqual(0, controller.noteCount);
        Assert.AreEqual(0, controller.notes.Length);
        Assert.IsTrue(System.Array.Exists(VeltoEngine.Testing.Play.LoggedMessages(), line => line == "no chart at Songs/nothing_easy"));
    }
}
}
