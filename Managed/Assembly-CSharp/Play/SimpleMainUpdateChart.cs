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
    public const string MusicMissingText = "This song's music could not be played.";

    public static readonly string[] ChartSuffixes = { "_easy", "_normal", "_hard" };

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
        int section = 0;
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
                if (section == 0)
                {
                    if (t[0] == HeaderKeyword)
                        section = 1;
                    else if (t[0] == BodyKeyword)
                        section = 2;
                }
                else if (section == 1)
                {
                    error = ReadHeaderLine(t, ref section, noteCounter, tempoCounter);
                }
                else if (t[0] == EndKeyword)
                {
                    section = 0;
                }
                else if (t[0] == EventKeyword)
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

    string ReadHeaderLine(string[] t, ref int section, int notesRead, int temposRead)
    {
        string keyword = t[0];
        if (keyword == EndKeyword)
        {
            section = 0;
            return null;
        }
        bool known = keyword == TitleKeyword || keyword == TempoKeyword || keyword == ValueKeyword ||
            keyword == NoteCountKeyword || keyword == TempoCountKeyword;
        if (!known)
            return null;
        if (t.Length < 2)
            return "no value after " + keyword;
        if (keyword == TitleKeyword)
        {
            DebugLog.Log("title " + t[1]);
            return null;
        }
        if (keyword == TempoKeyword || keyword == ValueKeyword)
        {
            float value;
            if (!ParseDecimal(t[1], out value))
                return "not a number: " + t[1];
            if (keyword == TempoKeyword)
            {
                DebugLog.Log("tempo " + t[1]);
                bpm = value;
            }
            else
            {
                chartHeaderValue = value;
            }
            return null;
        }
        int count;
        if (!ParseInteger(t[1], out count) || count < 0 || count > MaxChartEntries)
            return "not a count: " + t[1];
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
        if (t.Length < 6)
            return "no kind";
        ChartEventKind kind;
        if (!ParseKind(t[5], out kind))
            return "unknown kind " + t[5];
        if (kind == ChartEventKind.Tempo)
        {
            if (t.Length < 12)
                return "short tempo line";
            float time;
            double tempo;
            if (!ParseDecimal(t[7], out time) ||
                !double.TryParse(t[11], NumberStyles.Float, CultureInfo.InvariantCulture, out tempo))
                return "tempo line numbers";
            if (!(tempo > 0.0) || double.IsInfinity(tempo))
                return "tempo " + t[11];
            if (tempoCounter >= tempoList.Length)
                return "more tempo changes than announced";
            tempoList[tempoCounter].time = time;
            tempoList[tempoCounter].bpm = (float)tempo;
            DebugLog.Log("tempo change " + t[7] + " / " + t[11]);
            tempoCounter++;
            return null;
        }
        if (t.Length < 14)
            return "short note line";
        int id;
        int lane;
        float noteTime;
        float duration;
        int linkId;
        if (!ParseInteger(t[3], out id) || !ParseInteger(t[7], out lane) || !ParseDecimal(t[9], out noteTime) ||
            !ParseDecimal(t[11], out duration) || !ParseInteger(t[13], out linkId))
            return "note line numbers";
        if (duration < 0.0f)
            return "negative length " + t[11];
        if (noteCounter >= notes.Length)
            return "more notes than announced";
        if (lane < 0 || lane >= laneCount || (laneX != null && lane >= laneX.Length) ||
            (laneAreas != null && lane >= laneAreas.Length))
        {
            DebugLog.LogError("note " + t[3] + " on lane " + t[7] + " dropped");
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
        int type = kind;
        int direction = 0;
        if (kind >= 2 && kind <= 9)
        {
            type = kind <= 3 ? 1 : kind <= 6 ? 4 : 7;
            int step = (kind - 1) % 3;
            direction = step == 1 ? -1 : step == 2 ? 1 : 0;
        }
        if (type == 1)
            comboUnits += 1;
        else if (type == 4 || type == 7)
            comboUnits += 2;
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

    public void ResetNote(ChartNote[] table, int index)
    {
        table[index] = new ChartNote();
        table[index].next = -1;
        table[index].prev = -1;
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
        return -1;
    }
}
