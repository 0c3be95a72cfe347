using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using VeltoEngine;

// Reading a song's chart text into the note table and the tempo list, and linking the notes into chains.
//
// A chart is a header and a body of lines split at single spaces. A line that does not read (a missing token, a
// number that does not parse, an unknown kind, a count that is negative or too large or comes after its entries, more
// notes or tempo changes than the header announced, a note before the count, a tempo of 0 or less) ends the reading
// there: the notes and tempo changes read before it stay, and the player is told. A note on a lane the screen does not
// have is dropped.
public partial class SimpleMainUpdate
{
    public const string ChartPrefix = "Songs/";
    public const string HeaderKeyword = "HEADER";
    public const string BodyKeyword = "BODY";
    public const string EndKeyword = "END";
    public const string TitleKeyword = "TITLE";
    public const string TempoKeyword = "BPM";
    public const string IgnoredKeyword = "ARTIST";
    public const string ValueKeyword = "LEVEL";
    public const string NoteCountKeyword = "NOTES";
    public const string TempoCountKeyword = "TEMPOS";
    public const string EventKeyword = "EVENT";
    public const int MaxChartEntries = 100000;
    public const string ChartErrorText = "This song's chart could not be read in full.";
    public const string ChartMissingText = "This song has no chart.";
    const string ChartCheckerName = "Chart check";
    public const string MusicMissingText = "This song's music could not be played.";

    public static readonly string[] ChartSuffixes = { "_easy", "_normal", "_hard" };

    // The tokens of an event line: a note line carries its values at the odd places from 3 on, a tempo line its time
    // and tempo where a note has its lane and length.
    const int KeywordColumn = 0;
    const int KindColumn = 5;
    const int IdColumn = 3;
    const int LaneColumn = 7;
    const int TimeColumn = 9;
    const int DurationColumn = 11;
    const int LinkColumn = 13;
    const int TempoTimeColumn = 7;
    const int TempoColumn = 11;
    const int HeaderValueColumn = 1;

    // The shape and flick direction of each note kind, by the kind's number.
    static readonly NoteShape[] KindShapes =
    {
        NoteShape.None, NoteShape.Tap, NoteShape.Tap, NoteShape.Tap, NoteShape.Hold, NoteShape.Hold, NoteShape.Hold,
        NoteShape.Rub, NoteShape.Rub, NoteShape.Rub,
    };
    static readonly int[] KindDirections =
    {
        0, 0, FlickLeft, FlickRight, 0, FlickLeft, FlickRight, 0, FlickLeft, FlickRight,
    };

    // The sections of a chart text.
    enum ChartSection
    {
        Outside,
        Header,
        Body,
    }

    // False when no chart text was found.
    public bool LoadChart()
    {
        string text;
        if (chartOverride != null)
        {
            text = chartOverride.text;
        }
        else
        {
            int level = difficulty >= 0 && difficulty < ChartSuffixes.Length ? difficulty : 0;
            string path = ChartPrefix + SongKey() + ChartSuffixes[level];
            DebugLog.Log("chart " + path);
            TextAsset asset = Resources.Load(path) as TextAsset;
            if (asset == null)
            {
                DebugLog.LogError("no chart at " + path);
                ResetChart();
                ScreenBase.ShowMessage(ChartMissingText);
                return false;
            }
            text = asset.text;
        }
        ResetChart();
        string error = ReadChart(text ?? string.Empty);
        if (error != null)
        {
            DebugLog.LogError("chart error: " + error);
            ScreenBase.ShowMessage(ChartErrorText);
        }
        DebugLog.Log("combo units " + comboUnits.ToString(CultureInfo.InvariantCulture));
        LinkNotes();
        return true;
    }

    // Why a play would not read the chart text in full, or null: for a caller that can still fetch it again. Read by
    // a reader of its own that keeps every lane.
    public static string FindChartError(string text)
    {
        GameObject checker = new GameObject(ChartCheckerName);
        try
        {
            // Destroyed before its Start, which would size its lanes by the count.
            SimpleMainUpdate reader = checker.AddComponent<SimpleMainUpdate>();
            reader.laneCount = int.MaxValue;
            reader.ResetChart();
            return reader.ReadChart(text ?? string.Empty);
        }
        finally
        {
            VeltoEngine.Object.DestroyImmediate(checker);
        }
    }

    void ResetChart()
    {
        notes = new ChartNote[0];
        tempoList = new BPMData[0];
        noteCount = 0;
        tempoCount = 0;
        comboUnits = 0;
    }

    // Reads the whole text; the error of the line that ended the reading, or null. `notes` and `tempoList` are left
    // holding exactly the records read.
    string ReadChart(string text)
    {
        ChartSection section = ChartSection.Outside;
        int noteCounter = 0;
        int tempoCounter = 0;
        int lineNumber = 0;
        string error = null;
        using (StringReader reader = new StringReader(text))
        {
            string line;
            while (error == null && (line = reader.ReadLine()) != null)
            {
                lineNumber++;
                string[] t = line.Split(' ');
                if (section == ChartSection.Outside)
                {
                    if (t[KeywordColumn] == HeaderKeyword)
                        section = ChartSection.Header;
                    else if (t[KeywordColumn] == BodyKeyword)
                        section = ChartSection.Body;
                }
                else if (section == ChartSection.Header)
                {
                    error = ReadHeaderLine(t, ref section, noteCounter, tempoCounter);
                }
                else if (t[KeywordColumn] == EndKeyword)
                {
                    section = ChartSection.Outside;
                }
                else if (t[KeywordColumn] == EventKeyword)
                {
                    error = ReadEventLine(t, ref noteCounter, ref tempoCounter);
                }
                if (error != null)
                    error = "line " + lineNumber.ToString(CultureInfo.InvariantCulture) + ": " + error;
            }
        }
        if (notes.Length != noteCounter)
            Array.Resize(ref notes, noteCounter);
        if (tempoList.Length != tempoCounter)
            Array.Resize(ref tempoList, tempoCounter);
        noteCount = noteCounter;
        tempoCount = tempoCounter;
        return error;
    }

    string ReadHeaderLine(string[] t, ref ChartSection section, int notesRead, int temposRead)
    {
        string keyword = t[KeywordColumn];
        if (keyword == EndKeyword)
        {
            section = ChartSection.Outside;
            return null;
        }
        bool known = keyword == TitleKeyword || keyword == TempoKeyword || keyword == ValueKeyword ||
            keyword == NoteCountKeyword || keyword == TempoCountKeyword;
        if (!known)
            return null;
        if (t.Length <= HeaderValueColumn)
            return "no value after " + keyword;
        string word = t[HeaderValueColumn];
        if (keyword == TitleKeyword)
        {
            DebugLog.Log("title " + word);
            return null;
        }
        if (keyword == TempoKeyword || keyword == ValueKeyword)
        {
            float value;
            if (!ParseDecimal(word, out value))
                return "not a number: " + word;
            if (keyword == TempoKeyword)
            {
                DebugLog.Log("tempo " + word);
                bpm = value;
            }
            else
            {
                chartHeaderValue = value;
            }
            return null;
        }
        int count;
        if (!ParseInteger(word, out count) || count < 0 || count > MaxChartEntries)
            return "not a count: " + word;
        // A new table would drop what was read into the old one and leave records that were never filled.
        if ((keyword == NoteCountKeyword && notesRead > 0) || (keyword == TempoCountKeyword && temposRead > 0))
            return keyword + " after its entries";
        if (keyword == NoteCountKeyword)
        {
            noteCount = count;
            notes = new ChartNote[count];
        }
        else
        {
            tempoCount = count;
            tempoList = new BPMData[count];
        }
        return null;
    }

    string ReadEventLine(string[] t, ref int noteCounter, ref int tempoCounter)
    {
        if (t.Length <= KindColumn)
            return "no kind";
        ChartEventKind kind;
        if (!ParseKind(t[KindColumn], out kind))
            return "unknown kind " + t[KindColumn];
        if (kind == ChartEventKind.Tempo)
        {
            if (t.Length <= TempoColumn)
                return "short tempo line";
            float time;
            double tempo;
            if (!ParseDecimal(t[TempoTimeColumn], out time) ||
                !double.TryParse(t[TempoColumn], NumberStyles.Float, CultureInfo.InvariantCulture, out tempo))
                return "tempo line numbers";
            if (!(tempo > 0.0) || double.IsInfinity(tempo))
                return "tempo " + t[TempoColumn];
            if (tempoCounter >= tempoList.Length)
                return "more tempo changes than announced";
            tempoList[tempoCounter].time = time;
            tempoList[tempoCounter].bpm = (float)tempo;
            DebugLog.Log("tempo change " + t[TempoTimeColumn] + " / " + t[TempoColumn]);
            tempoCounter++;
            return null;
        }
        if (t.Length <= LinkColumn)
            return "short note line";
        int id;
        int lane;
        float noteTime;
        float duration;
        int linkId;
        if (!ParseInteger(t[IdColumn], out id) || !ParseInteger(t[LaneColumn], out lane) ||
            !ParseDecimal(t[TimeColumn], out noteTime) || !ParseDecimal(t[DurationColumn], out duration) ||
            !ParseInteger(t[LinkColumn], out linkId))
            return "note line numbers";
        if (duration < 0.0f)
            return "negative length " + t[DurationColumn];
        if (noteCounter >= notes.Length)
            return "more notes than announced";
        if (lane < 0 || lane >= laneCount || (laneX != null && lane >= laneX.Length) ||
            (laneAreas != null && lane >= laneAreas.Length))
        {
            DebugLog.LogError("note " + t[IdColumn] + " on lane " + t[LaneColumn] + " dropped");
            return null;
        }
        CreateNote(notes, noteCounter, id, (int)kind, lane, noteTime, duration, linkId);
        noteCounter++;
        return null;
    }

    static bool ParseKind(string word, out ChartEventKind kind)
    {
        kind = ChartEventKind.None;
        if (string.IsNullOrEmpty(word) || !char.IsLetter(word[0]) || word.IndexOf(',') >= 0)
            return false;
        try
        {
            kind = (ChartEventKind)Enum.Parse(typeof(ChartEventKind), word);
            return Enum.IsDefined(typeof(ChartEventKind), kind);
        }
        catch (ArgumentException)
        {
            return false;
        }
    }

    static bool ParseInteger(string word, out int value)
    {
        return int.TryParse(word, NumberStyles.Integer, CultureInfo.InvariantCulture, out value);
    }

    static bool ParseDecimal(string word, out float value)
    {
        if (!float.TryParse(word, NumberStyles.Float, CultureInfo.InvariantCulture, out value))
            return false;
        return !float.IsNaN(value) && !float.IsInfinity(value);
    }

    public void CreateNote(ChartNote[] table, int index, int id, int kind, int lane, float time, float duration,
        int linkId)
    {
        ResetNote(table, index);
        table[index].id = id;
        // A number that names no note kind is kept as the note's type, with no direction.
        bool noteKind = kind >= 0 && kind < KindShapes.Length;
        int type = noteKind ? (int)KindShapes[kind] : kind;
        int direction = noteKind ? KindDirections[kind] : 0;
        comboUnits += ComboUnitsOf((NoteShape)type);
        table[index].type = type;
        table[index].direction = direction;
        table[index].lane = lane;
        table[index].time = time;
        table[index].duration = duration;
        table[index].linkId = linkId;
        table[index].parts = new Dictionary<NoteObjectType, GameObject>(NoteObjectTypeComparer.Instance);
        foreach (NoteObjectType slot in partSlots)
            table[index].parts[slot] = null;
    }

    // The combo a note can add: one for a tap, two for a hold or a rub (its start and its end).
    static int ComboUnitsOf(NoteShape shape)
    {
        switch (shape)
        {
        case NoteShape.Tap:
            return 1;
        case NoteShape.Hold:
        case NoteShape.Rub:
            return 2;
        default:
            return 0;
        }
    }

    public void ResetNote(ChartNote[] table, int index)
    {
        table[index] = new ChartNote();
        table[index].next = NoNote;
        table[index].prev = NoNote;
    }

    // Links each note to the first later note with its link id. A note that names itself stays unlinked, so a
    // chain always runs forward and its walks end.
    public void LinkNotes()
    {
        for (int i = 0; i < notes.Length; i++)
        {
            if (notes[i].id == 0 || notes[i].linkId == 0)
                continue;
            int j = FindNoteById(notes[i].linkId, i);
            if (j == i)
            {
                DebugLog.LogError("note " + notes[i].id.ToString(CultureInfo.InvariantCulture) + " links to itself");
                continue;
            }
            if (j >= 0)
            {
                notes[i].next = j;
                notes[j].prev = i;
            }
        }
    }

    public int FindNoteById(int id, int fromIndex)
    {
        for (int i = Math.Max(fromIndex, 0); i < notes.Length; i++)
        {
            if (notes[i].id == id)
                return i;
        }
        return NoNote;
    }
}
