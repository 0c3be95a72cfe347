using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// Every chart the game ships, played through the real controller by a player who hits each note as its kind asks:
// taps on time, flicks across the lane, holds let go at their end, rubs stroked, chains slid to their next lane.
// None may be missed.
public class ShippedChartTests
{
    PlayStage stage;

    [TearDown]
    public void TearDown()
    {
        if (stage != null)
            stage.Close();
    }

    readonly List<string> problems = new List<string>();

    // The songs the game ships: every score of the content's song folder, whose charts the test data holds.
    static List<string> ShippedSongs([CallerFilePath] string source = "")
    {
        string project = Path.GetFullPath(Path.Combine(Path.GetDirectoryName(source), "../../../.."));
        var songs = new List<string>();
        foreach (string score in Directory.GetFiles(Path.Combine(project, "Content/Resources/Songs"), "*.score"))
            songs.Add(Path.GetFileNameWithoutExtension(score));
        songs.Sort(System.StringComparer.Ordinal);
        return songs;
    }

    // The notes of a chart, read by a controller of their own.
    internal static ChartNote[] Notes(string song, int difficulty)
    {
        SimpleMainUpdate reader = new GameObject("Reader").AddComponent<SimpleMainUpdate>();
        reader.laneCount = 3;
        reader.laneX = new float[3];
        reader.laneAreas = new LaneArea[3];
        reader.songId = song;
        reader.difficulty = difficulty;
        Assert.IsTrue(reader.LoadChart(), song);
        ChartNote[] notes = reader.notes;
        Object.DestroyImmediate(reader.gameObject);
        return notes;
    }

    static int Frames(float seconds)
    {
        return Mathf.RoundToInt(seconds / PlayStage.FrameSeconds);
    }

    // A script that plays every note; fingers are handed out so that none is reused while it may still be down.
    static TouchScript Player(ChartNote[] notes)
    {
        var script = new TouchScript();
        var freeAt = new float[PlayStage.FingerCount + 1];
        for (int finger = 0; finger < freeAt.Length; finger++)
            freeAt[finger] = float.MinValue;
        for (int i = 0; i < notes.Length; i++)
        {
            if (notes[i].prev != -1)
                continue;
            int last = i;
            while (notes[last].next != -1)
                last = notes[last].next;
            float start = notes[i].time - 0.1f;
            float end = notes[last].time + notes[last].duration + 0.15f;
            int finger = 1;
            while (finger <= PlayStage.FingerCount && freeAt[finger] > start)
                finger++;
            Assert.LessOrEqual(finger, PlayStage.FingerCount, "enough fingers");
            freeAt[finger] = end;
            Play(script, notes, i, finger);
        }
        return script;
    }

    static void Play(TouchScript script, ChartNote[] notes, int first, int finger)
    {
        ChartNote note = notes[first];
        float due = note.time;
        float x = PlayStage.LaneX(note.lane);
        if (note.type == 1 && note.next == -1)
        {
            if (note.direction == 0)
            {
                script.Tap(due, 0, finger, note.lane);
                return;
            }
            script.Down(due, -2, finger, x);
            script.Move(due, 0, finger, x, x + 0.4f * note.direction);
            script.Up(due, 1, finger, x + 0.4f * note.direction);
            return;
        }
        script.Down(due, 0, finger, x);
        int i = first;
        while (true)
        {
            note = notes[i];
            due = note.time;
            x = PlayStage.LaneX(note.lane);
            int length = Frames(note.duration);
            if (note.type == 7)
            {
                // Strokes of 30 pixels every five frames, ending well before a flick is due.
                float offset = 0.3f;
                for (int frame = 5; frame < length - 12 || (note.direction == 0 && frame < length); frame += 5)
                {
                    script.Move(due, frame, finger, x - offset, x + offset);
                    offset = -offset;
                }
            }
            if (note.next == -1)
            {
                if (note.type == 1)
                {
                    script.Up(due, 2, finger, x);
                    return;
                }
                if (note.direction == 0)
                {
                    script.Up(due, length, finger, x);
                    return;
                }
                script.Move(due, length, finger, x, x + 0.4f * note.direction);
                script.Up(due, length + 1, finger, x + 0.4f * note.direction);
                return;
            }
            ChartNote next = notes[note.next];
            script.Move(next.time, 0, finger, x, PlayStage.LaneX(next.lane));
            i = note.next;
        }
    }

    IEnumerator PlayChart(string song, int difficulty)
    {
        ChartNote[] notes = Notes(song, difficulty);
        stage = PlayStage.Open();
        stage.carrier.songId = song;
        stage.carrier.difficulty = difficulty;
        TouchScript script = Player(notes);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(script.Run(stage.controller, 5000)))
            yield return frame;
        SimpleMainUpdate controller = stage.controller;
        string name = song + " " + difficulty;
        if (controller.grade2Count != 0 || controller.failed)
            problems.Add(name + ": " + controller.grade2Count + " missed");
        foreach (ChartNote note in controller.notes)
        {
            if (!note.done)
                problems.Add(name + ": note " + note.id + " (type " + note.type + ", at " + note.time + ") not hit");
        }
        stage.Close();
        stage = null;
    }

    // Every song's chart of one difficulty, played in turn; one test a difficulty, so that the frames of a test hold
    // the charts of many more songs than the game ships.
    IEnumerator PlayEverySong(int difficulty)
    {
        List<string> songs = ShippedSongs();
        Assert.GreaterOrEqual(songs.Count, 4, "the shipped songs");
        foreach (string song in songs)
        {
            foreach (object frame in PlayStage.Frames(PlayChart(song, difficulty)))
                yield return frame;
        }
        Assert.IsEmpty(problems, string.Join("\n", problems.ToArray()));
    }

    [PlayTest(MaxFrames = 60000)]
    public IEnumerator EveryShippedEasyChartCanBePlayedWithoutAMiss()
    {
        return PlayEverySong(0);
    }

    [PlayTest(MaxFrames = 60000)]
    public IEnumerator EveryShippedNormalChartCanBePlayedWithoutAMiss()
    {
        return PlayEverySong(1);
    }

    [PlayTest(MaxFrames = 60000)]
    public IEnumerator EveryShippedHardChartCanBePlayedWithoutAMiss()
    {
        return PlayEverySong(2);
    }
}
}
