/*
 * Compiles the lines of a chart into the text form with a header and a body of tempo and note
 * events. ChartReader reads all lines, sorts the notes by beat and lane, checks them and only then
 * writes; the checks and the chain links both depend on that order. Positions stay in beats until
 * writing, when the score's tempo map turns them into seconds. Mistakes are reported at the line a
 * note came from.
 */
#include "Tools/Builder/ChartCompiler.h"

#include "Tools/Builder/SourceNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace
{
// The words of the chart text.
constexpr std::string_view kHeaderWord = "HEADER";
constexpr std::string_view kBodyWord = "BODY";
constexpr std::string_view kEndWord = "END";
constexpr std::string_view kTitleWord = "TITLE";
constexpr std::string_view kTempoWord = "BPM";
constexpr std::string_view kMakerWord = "ARTIST";
constexpr std::string_view kLevelWord = "LEVEL";
constexpr std::string_view kNoteCountWord = "NOTES";
constexpr std::string_view kTempoCountWord = "TEMPOS";
constexpr std::string_view kEventWord = "EVENT";
constexpr std::string_view kTempoKind = "Tempo";
constexpr std::string_view kMaker = "Morik";
// Beats are sums of parsed numbers, so ends and starts that should meet may differ in the last
// digits, as 0.1 + 0.2 and 0.3 do.
constexpr double kBeatTolerance = 1e-6;

struct NoteKind
{
    std::string_view name;
    // The name the chart text gives it.
    std::string_view textName;
    // Whether a note of this kind must give a length.
    bool lasts;
};

const NoteKind kKinds[] = {
    {"tap", "Tap", false},  {"flick-left", "FlickLeft", false},   {"flick-right", "FlickRight", false},
    {"hold", "Hold", true}, {"hold-left", "HoldFlickLeft", true}, {"hold-right", "HoldFlickRight", true},
    {"rub", "Rub", true},   {"rub-left", "RubFlickLeft", true},   {"rub-right", "RubFlickRight", true},
};

struct SourceNote
{
    // Counted from the pattern's start while the note sits in a pattern, and from the song's start
    // once it is placed.
    double beat = 0;
    const NoteKind* kind = nullptr;
    int lane = 0;
    double length = 0;
    // Empty when the note is in no chain; else unique to one placing of a pattern.
    std::string chain;
    // Points into the caller's lines, which must outlive the note. For a note from a pattern this
    // is the line inside the pattern, not the "play" line that placed it.
    const TextLine* line = nullptr;

    double GetEnd() const { return beat + length; }
};

// The line "4 hold 2 1.5 chain a" gives beat 4, lane 2, length 1.5 and chain "a". A kind that does
// not last has no length word, so its chain follows the lane directly.
SourceNote ParseNote(const TextLine& line)
{
    SourceNote note;
    note.line = &line;
    note.beat = line.ParseNumber(line.words[0], "a beat");
    if (line.words.size() < 3)
        line.Fail("expected \"BEAT KIND LANE\", a length for a hold or rub, and \"chain NAME\" for a chain");
    const auto kind = std::ranges::find(kKinds, line.words[1], &NoteKind::name);
    if (kind == std::end(kKinds))
        line.Fail("unknown kind \"" + line.words[1] +
                  "\": tap, flick-left, flick-right, hold, hold-left, hold-right, rub, rub-left or rub-right");
    note.kind = kind;
    note.lane = line.ParseInteger(line.words[2], "a lane", 0, kChartLaneCount - 1);
    // The index of the first word not yet read; it moves to 4 when a length is taken.
    std::size_t next = 3;
    if (kind->lasts)
    {
        if (line.words.size() <= next)
            line.Fail("a " + line.words[1] + " needs its length in beats");
        note.length = line.ParseNumber(line.words[next++], "a length in beats");
        if (note.length <= 0)
            line.Fail("a " + line.words[1] + " lasts longer than 0 beats");
    }
    if (next < line.words.size())
    {
        // Exactly two words must be left, so a chain without a name and stray words at the end
        // both fail.
        if (line.words[next] != "chain" || next + 2 != line.words.size())
            line.Fail("expected \"chain NAME\" after the " + std::string(kind->lasts ? "length" : "lane"));
        note.chain = line.words[next + 1];
    }
    return note;
}

std::string FormatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.6f", value);
    return text;
}

// Trims what FormatNumber wrote: "2.500000" becomes "2.5", and "4.000000" becomes "4." and then
// "4". The point stops the trimming, so the zeros of "100" survive.
std::string FormatBeat(double beat)
{
    std::string text = FormatNumber(beat);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

// Serves a single chart: notes, patterns and the score gather in the members and are never reset.
class ChartReader
{
public:
    explicit ChartReader(const ScoreFinder& findScore) : m_FindScore(findScore) {}

    std::string Compile(const std::vector<TextLine>& lines)
    {
        Read(lines);
        // Both CheckNotes and Write use the score without testing it, so a chart without one has
        // to stop here.
        if (m_Score == nullptr)
            throw BuildError((lines.empty() ? std::string("a chart") : lines.front().file) +
                             ": the chart names no score");
        // The order decides the notes' ids and lets CheckNotes compare each note with just the one
        // before it in its lane or chain.
        std::stable_sort(m_Notes.begin(), m_Notes.end(), [](const SourceNote& a, const SourceNote& b) {
            return a.beat != b.beat ? a.beat < b.beat : a.lane < b.lane;
        });
        CheckNotes();
        return Write();
    }

private:
    // Collects notes either into the open pattern or into the chart itself. A known word with the
    // wrong number of words, or in the wrong place, such as "play" inside a pattern, falls through
    // to the error at the end.
    void Read(const std::vector<TextLine>& lines)
    {
        // The pattern being filled, or null outside one. It points at a value in a std::map, which
        // stays in place when other entries are added.
        std::vector<SourceNote>* pattern = nullptr;
        for (const TextLine& line : lines)
        {
            // Each line must hold at least one word.
            const std::string& keyword = line.words[0];
            if (keyword == "score" && line.words.size() == 2)
                m_Score = &NameScore(line);
            else if (keyword == "level" && line.words.size() == 2)
                m_Level = line.ParseInteger(line.words[1], "a level", 0, 99);
            else if (keyword == "pattern" && line.words.size() == 2 && pattern == nullptr)
                pattern = &AddPattern(line);
            else if (keyword == "end" && line.words.size() == 1 && pattern != nullptr)
                pattern = nullptr;
            else if (keyword == "play" && pattern == nullptr)
                PlayPattern(line);
            else if (std::isdigit(static_cast<unsigned char>(keyword[0])) || keyword[0] == '-' || keyword[0] == '.')
                (pattern != nullptr ? *pattern : m_Notes).push_back(ParseNote(line));
            else
                line.Fail("unknown line \"" + keyword + "\" here");
        }
        // An open pattern proves that there was at least one line, so back() is valid here.
        if (pattern != nullptr)
            throw BuildError(lines.back().file + ": the last pattern has no \"end\"");
    }

    const Score& NameScore(const TextLine& line)
    {
        if (m_Score != nullptr)
            line.Fail("the chart names its score twice");
        // Only the address of the result is kept, so the score must live until the chart is
        // written.
        return m_FindScore(line.words[1], line);
    }

    std::vector<SourceNote>& AddPattern(const TextLine& line)
    {
        // try_emplace leaves an existing pattern untouched and reports it, so a second one of that
        // name is refused rather than merged into the first.
        const auto [pattern, added] = m_Patterns.try_emplace(line.words[1]);
        if (!added)
            line.Fail("the pattern " + line.words[1] + " is given twice");
        return pattern->second;
    }

    // Copies a pattern's notes into the chart once per beat given. As "play" is refused while a
    // pattern is open, the pattern is complete by now, and later lines cannot add to it.
    void PlayPattern(const TextLine& line)
    {
        if (line.words.size() < 4 || line.words[2] != "at")
            line.Fail("expected \"play PATTERN at BEAT...\"");
        const auto pattern = m_Patterns.find(line.words[1]);
        if (pattern == m_Patterns.end())
            line.Fail("no pattern before this line is named \"" + line.words[1] + '"');
        for (std::size_t index = 3; index < line.words.size(); ++index)
        {
            const double start = line.ParseNumber(line.words[index], "a beat");
            // The number runs on over all placings in the chart. If the first play line is "play p
            // at 0 8", chain "a" becomes "a/0" and "a/1"; without this the second placing would be
            // taken as a continuation of the first.
            const std::string placing = '/' + std::to_string(m_Placings++);
            // Each note is taken by value, so shifting it leaves the pattern as it was for the
            // next placing.
            for (SourceNote note : pattern->second)
            {
                note.beat += start;
                if (!note.chain.empty())
                    note.chain += placing;
                m_Notes.push_back(note);
            }
        }
    }

    // Needs sorted notes and a score. The first pass checks the song's bounds and overlaps within
    // a lane, the second how chains go on.
    void CheckNotes() const
    {
        std::map<int, const SourceNote*> lastInLane;
        for (const SourceNote& note : m_Notes)
        {
            // Bounds are tested only after placing, so a pattern may hold negative beats: a note
            // at -1 in a pattern played at 4 lands on beat 3.
            if (note.beat < 0 || note.GetEnd() > m_Score->lengthBeats + kBeatTolerance)
                note.line->Fail("beat " + FormatBeat(note.beat) +
                                (note.length > 0 ? " to " + FormatBeat(note.GetEnd()) : "") +
                                " lies outside the song, which has " + FormatBeat(m_Score->lengthBeats) + " beats");
            // A lane met for the first time gets a null pointer here; the reference lets the line
            // at the end of the loop update the map directly.
            const SourceNote*& last = lastInLane[note.lane];
            // The next note must start later than the end, not on it: after a hold at beat 4 with
            // length 2, a note at 6 in the same lane fails and one at 6.5 passes.
            if (last != nullptr && note.beat <= last->GetEnd() + kBeatTolerance)
                note.line->Fail("beat " + FormatBeat(note.beat) + " in lane " + std::to_string(note.lane) +
                                " comes before the note at beat " + FormatBeat(last->beat) + " in that lane is over");
            last = &note;
        }
        std::map<std::string, const SourceNote*> lastInChain;
        for (const SourceNote& note : m_Notes)
        {
            if (note.chain.empty())
                continue;
            // Play ends a chain's note when the finger reaches the next lane and judges it at the note's own end,
            // so the next note starts just as the one before ends: a tap goes on only to a note on its beat.
            const SourceNote*& last = lastInChain[note.chain];
            // The first note of a chain has nothing to match. After a hold at beat 4 with length
            // 1.5, the next must start at 5.5 in another lane; after a tap at 4, at 4.
            if (last != nullptr && (note.lane == last->lane || note.beat < last->GetEnd() - kBeatTolerance ||
                                    note.beat > last->GetEnd() + kBeatTolerance))
                note.line->Fail("a chain goes on in another lane, just as its note before ends");
            last = &note;
        }
    }

    std::string Write() const
    {
        std::map<std::string, std::size_t> nextInChain;
        std::vector<int> links(m_Notes.size(), 0);
        // Going backwards, the map always holds the nearest later note of each chain, which is the
        // one to link to.
        for (std::size_t index = m_Notes.size(); index-- > 0;)
        {
            const std::string& chain = m_Notes[index].chain;
            if (chain.empty())
                continue;
            // Links use the ids written below, which start at 1, so 0 means that no note follows.
            // If notes 0 and 2 of the vector form a chain, the first gets link 3 and the second
            // link 0.
            if (const auto next = nextInChain.find(chain); next != nextInChain.end())
                links[index] = static_cast<int>(next->second) + 1;
            nextInChain[chain] = index;
        }

        const TempoMap& tempo = m_Score->tempo;
        const auto timeOf = [&](double beat) { return FormatNumber(tempo.GetSeconds(beat) - kChartLeadSeconds); };
        std::string title = m_Score->title.empty() ? "-" : m_Score->title;
        // Spaces separate the words of a line, so the title must not contain any; an empty one is
        // written as "-" to keep its place.
        std::ranges::replace(title, ' ', '_');
        std::string text;
        // Puts a space after each word and turns the last one into the line's end, so it needs at
        // least one word. The views may refer to temporary strings, which live until the call is
        // over.
        const auto line = [&text](std::initializer_list<std::string_view> words) {
            for (const std::string_view word : words)
                (text += word) += ' ';
            text.back() = '\n';
        };
        line({kHeaderWord});
        line({kTitleWord, title});
        // The header names the tempo of the first change, so the tempo map must hold at least one.
        line({kTempoWord, FormatBeat(tempo.GetChanges().front().bpm)});
        line({kMakerWord, kMaker});
        line({kLevelWord, std::to_string(m_Level)});
        line({kNoteCountWord, std::to_string(m_Notes.size())});
        line({kTempoCountWord, std::to_string(tempo.GetChanges().size())});
        line({kEndWord});
        line({kBodyWord});
        // Tempo events precede all notes and share id 0, which no note uses.
        for (const TempoChange& change : tempo.GetChanges())
            line({kEventWord, FormatBeat(change.beat), "id", "0", "kind", kTempoKind, "time", timeOf(change.beat),
                  "length", "0", "bpm", FormatBeat(change.bpm)});
        for (std::size_t index = 0; index < m_Notes.size(); ++index)
        {
            const SourceNote& note = m_Notes[index];
            // Taking the difference of two times counts tempo changes inside a note: two beats,
            // the first at 120 bpm and the second at 60, last 0.5 + 1 = 1.5 seconds.
            const double length = tempo.GetSeconds(note.GetEnd()) - tempo.GetSeconds(note.beat);
            line({kEventWord, FormatBeat(note.beat), "id", std::to_string(index + 1), "kind", note.kind->textName,
                  "lane", std::to_string(note.lane), "time", timeOf(note.beat), "length", FormatNumber(length), "link",
                  std::to_string(links[index])});
        }
        line({kEndWord});
        return text;
    }

    // Held by reference, so the finder must outlive the reader.
    const ScoreFinder& m_FindScore;
    const Score* m_Score = nullptr;
    int m_Level = 0;
    std::vector<SourceNote> m_Notes;
    std::map<std::string, std::vector<SourceNote>, std::less<>> m_Patterns;
    // Counts the placings of all patterns together, which keeps the chain names unique.
    int m_Placings = 0;
};
} // namespace

std::string CompileChart(const std::vector<TextLine>& lines, const ScoreFinder& findScore)
{
    return ChartReader(findScore).Compile(lines);
}
