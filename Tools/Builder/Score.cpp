/*
 * Turns the lines of a text score into one list of notes and tempo changes, timed in beats from
 * the start. ScoreReader takes the lines in order: settings and instruments first, then sections
 * with their parts, then the form. A part is split into atoms, its groups are written out, and the
 * result is played into the current section at beats counted from that section's start. Once all
 * lines are read, the section lengths are checked and the form copies the sections one after
 * another into the score. Mistakes are thrown as errors, so no half-read score gets out.
 */
#include "Tools/Builder/Score.h"

#include "Tools/Builder/SourceNode.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace
{
// Channels count from 0 here, so this is the tenth.
constexpr int kDrumChannel = 9;
constexpr int kChannelCount = 16;
constexpr int kDefaultVelocity = 80;
constexpr double kDefaultNoteBeats = 1;
constexpr double kBeatsPerWhole = 4;
// Beats are sums of fractions written in decimals; sums closer than this are equal.
constexpr double kBeatTolerance = 1e-6;

// The keys of the General MIDI drum kit, by the names a score uses.
const std::map<std::string, int, std::less<>> kDrumKeys = {
    {"kick", 36},    {"kick2", 35},  {"rim", 37},   {"snare", 38}, {"clap", 39},     {"snare2", 40},
    {"lowtom", 45},  {"midtom", 47}, {"hitom", 50}, {"hat", 42},   {"pedal", 44},    {"open", 46},
    {"crash", 49},   {"ride", 51},   {"china", 52}, {"bell", 53},  {"tamb", 54},     {"splash", 55},
    {"cowbell", 56}, {"shaker", 70}, {"clave", 75}, {"block", 76}, {"triangle", 81},
};
// Semitones above C of each letter.
const std::map<char, int> kLetterSemitones = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};

struct Meter
{
    int count = 4;
    int unit = 4;

    // A beat is a quarter note whatever the meter: 6/8 gives 6 * 4 / 8 = 3 beats a bar.
    double GetBarBeats() const { return count * kBeatsPerWhole / unit; }
};

struct Section
{
    double lengthBeats = 0;
    std::vector<TempoChange> tempo;
    // Beats count from the section's start; LayOut shifts a copy for each time the section is
    // played.
    std::vector<ScoreNote> notes;
    // What each instrument's lines add up to, and the first of them.
    std::map<int, std::pair<double, const TextLine*>> playedBeats;
};

// Where an instrument's lines stand in the section that holds them.
struct Voice
{
    double beat = 0;
    // Holds from note to note until another length is given, as the velocity does.
    double noteBeats = kDefaultNoteBeats;
    int velocity = kDefaultVelocity;
};

Meter ParseMeter(const TextLine& line, const std::string& word)
{
    const std::size_t slash = word.find('/');
    if (slash == std::string::npos)
        line.Fail("expected a meter such as 3/4, not \"" + word + '"');
    Meter meter;
    meter.count = line.ParseInteger(word.substr(0, slash), "the beats of a bar", 1, 32);
    // The lower bound of 1 keeps GetBarBeats from dividing by zero.
    meter.unit = line.ParseInteger(word.substr(slash + 1), "the note value of a beat", 1, 32);
    return meter;
}

int ParseKey(const TextLine& line, const std::string& name, bool drums)
{
    // Drum names are tried before pitches. An instrument with drums may use pitches too: c2 is key
    // 36, the same as kick.
    if (const auto drum = kDrumKeys.find(name); drum != kDrumKeys.end())
    {
        if (!drums)
            line.Fail('"' + name + "\" is a drum, and this instrument plays no drums");
        return drum->second;
    }
    const auto letter = name.empty() ? kLetterSemitones.end() : kLetterSemitones.find(name[0]);
    if (letter == kLetterSemitones.end())
        line.Fail('"' + name + "\" is no pitch, such as c4 or f#3, nor a drum");
    // The first character is the letter and the sharps and flats follow it, so "bb3" is B flat: 11
    // - 1 = 10 semitones, and (3 + 1) * 12 + 10 = key 58.
    int semitones = letter->second;
    std::size_t position = 1;
    for (; position < name.size() && (name[position] == '#' || name[position] == 'b'); ++position)
        semitones += name[position] == '#' ? 1 : -1;
    const int octave = line.ParseInteger(name.substr(position), "an octave", -1, 9);
    const int key = (octave + 1) * 12 + semitones;
    // The octave's range alone does not ensure this: g9 is 127, but g#9 would be 128 and cb-1
    // would be -1.
    if (key < 0 || key > 127)
        line.Fail('"' + name + "\" lies outside the keys 0 to 127");
    return key;
}

// Splits the words of a part into atoms: "[", "]", "]*N" and notes, so that groups may touch their notes.
std::vector<std::string> SplitAtoms(const std::vector<std::string>& words)
{
    std::vector<std::string> atoms;
    for (std::string word : words)
    {
        while (word.starts_with('['))
        {
            atoms.emplace_back("[");
            word.erase(0, 1);
        }
        const std::size_t close = word.find(']');
        // A close at 0 means that no note stands before it, and the word is empty if it held
        // nothing but "[". The word "e4]*2" becomes "e4" and "]*2".
        if (close != 0 && !word.empty())
            atoms.push_back(word.substr(0, close));
        // The rest stays one atom, so two groups that end together need a space between their
        // brackets: "]]" is refused by ExpandGroups.
        if (close != std::string::npos)
            atoms.push_back(word.substr(close));
    }
    return atoms;
}

// Writes out every group "[ ... ]*N" as its N copies.
std::vector<std::string> ExpandGroups(const TextLine& line, const std::vector<std::string>& atoms, std::size_t& next,
                                      bool inGroup)
{
    // `next` is shared by all levels of the recursion. A nested call starts just after its "[" and
    // returns just after its "]", and the caller goes on from there.
    std::vector<std::string> played;
    while (next < atoms.size())
    {
        const std::string atom = atoms[next++];
        if (atom == "[")
        {
            const std::vector<std::string> group = ExpandGroups(line, atoms, next, true);
            // The nested call returns only after taking a closing atom, so that atom is the one
            // before `next`. The caller reads it, because the repeat count is written there.
            const std::string& close = atoms[next - 1];
            if (close != "]" && !close.starts_with("]*"))
                line.Fail("a group ends in \"]\" or \"]*N\", not \"" + close + '"');
            const int times = close == "]" ? 1 : line.ParseInteger(close.substr(2), "a repeat count", 1, 256);
            // Inner groups are already written out here: "[ c4 [ e4 ]*2 ]*3" becomes three times
            // c4 e4 e4, nine notes. The copies are text and are played in turn, so a length set
            // late in a group carries into the next copy. After a length of 1, "[ c4 e4:2 ]*2"
            // lasts 1 + 2 + 2 + 2 = 7 beats.
            for (int time = 0; time < times; ++time)
                played.insert(played.end(), group.begin(), group.end());
        }
        else if (atom.starts_with(']'))
        {
            if (!inGroup)
                line.Fail("\"]\" closes no group");
            return played;
        }
        else
        {
            played.push_back(atom);
        }
    }
    if (inGroup)
        line.Fail("a group \"[\" is not closed on its line");
    return played;
}

void PlayPart(const TextLine& line, const std::vector<std::string>& words, const ScoreInstrument& instrument,
              int instrumentIndex, Voice& voice, Section& section)
{
    std::size_t next = 0;
    for (const std::string& atom : ExpandGroups(line, SplitAtoms(words), next, false))
    {
        // A velocity standing alone changes the voice for the notes that follow, while one
        // attached to a note holds for that note.
        if (atom.starts_with('@'))
        {
            voice.velocity = line.ParseInteger(atom.substr(1), "a velocity", 1, 127);
            continue;
        }
        std::string pitches = atom;
        int velocity = voice.velocity;
        // The parts are cut off from the end, so a note is written pitches, length, velocity:
        // "c4+e4:2@90" loses "@90" first, then ":2", and leaves "c4+e4".
        if (const std::size_t at = pitches.find('@'); at != std::string::npos)
        {
            velocity = line.ParseInteger(pitches.substr(at + 1), "a velocity", 1, 127);
            pitches.resize(at);
        }
        if (const std::size_t colon = pitches.find(':'); colon != std::string::npos)
        {
            // The length is kept in the voice, so a rest such as "r:2" also sets it for the notes
            // after it.
            voice.noteBeats = line.ParseNumber(pitches.substr(colon + 1), "a length in beats");
            if (voice.noteBeats <= 0)
                line.Fail("a note lasts longer than 0 beats");
            pitches.resize(colon);
        }
        if (pitches != "r")
        {
            // The comparison includes the end, so that an empty name, as in "c4+" or ":2", reaches
            // ParseKey and fails there instead of being passed over.
            for (std::size_t start = 0; start <= pitches.size();)
            {
                const std::size_t plus = std::min(pitches.find('+', start), pitches.size());
                const int key = ParseKey(line, pitches.substr(start, plus - start), instrument.drums);
                section.notes.push_back({instrumentIndex, voice.beat, voice.noteBeats, key, velocity});
                start = plus + 1;
            }
        }
        // This moves on once for the whole chord, whose notes share one beat and one length. A
        // rest moves on without adding a note.
        voice.beat += voice.noteBeats;
    }
}

// Reads one score and is then spent, since Read moves the result out. The fields hold what the
// lines so far have set up, and m_Section tells whether the sections have begun.
class ScoreReader
{
public:
    Score Read(const std::vector<TextLine>& lines)
    {
        const TextLine* form = nullptr;
        for (const TextLine& line : lines)
        {
            // A line has at least one word; an empty one must not be passed in.
            const std::string& keyword = line.words[0];
            // The order of these tests matters. Most settings are taken only while no section is
            // open, so "tempo" sets the starting tempo before the first section and falls through
            // to AddSectionTempo after it. The form is only remembered here, and it is laid out
            // when all sections have been checked.
            if (keyword == "form")
                form = &line;
            else if (form != nullptr)
                line.Fail("the form comes last");
            else if (keyword == "title")
                m_Score.title = JoinFrom(line, 1);
            else if (keyword == "tempo" && m_Section == nullptr)
                m_StartTempo = ParseTempo(line, 1);
            else if (keyword == "tail" && m_Section == nullptr && line.words.size() == 2)
                m_Score.tailSeconds = ParseTail(line);
            else if (keyword == "stream" && m_Section == nullptr && line.words.size() == 1)
                m_Score.streamed = true;
            else if (keyword == "meter" && m_Section == nullptr && line.words.size() == 2)
                m_Meter = ParseMeter(line, line.words[1]);
            else if (keyword == "instrument" && m_Section == nullptr)
                AddInstrument(line);
            else if (keyword == "section")
                StartSection(line);
            else if (keyword == "tempo")
                AddSectionTempo(line);
            else if (keyword.ends_with(':') && m_Section != nullptr)
                AddPart(line);
            else
                line.Fail("unknown line \"" + keyword + "\" here");
        }
        // With no form line to blame, the error can name only the file, taken from the last line
        // if there is one.
        if (form == nullptr)
            throw BuildError((lines.empty() ? std::string("a score") : lines.back().file) + ": the score has no form");
        if (!m_StartTempo)
            form->Fail("the score gives no tempo before its sections");
        CheckSectionLengths();
        LayOut(*form);
        return std::move(m_Score);
    }

private:
    static std::string JoinFrom(const TextLine& line, std::size_t first)
    {
        std::string text;
        for (std::size_t index = first; index < line.words.size(); ++index)
            text += (index > first ? " " : "") + line.words[index];
        return text;
    }

    static double ParseTempo(const TextLine& line, std::size_t index)
    {
        if (line.words.size() <= index)
            line.Fail("expected a tempo in beats a minute");
        const double bpm = line.ParseNumber(line.words[index], "a tempo in beats a minute");
        if (bpm < 10 || bpm > 1000)
            line.Fail("a tempo lies between 10 and 1000 beats a minute");
        return bpm;
    }

    static double ParseTail(const TextLine& line)
    {
        const double seconds = line.ParseNumber(line.words[1], "the seconds that notes ring on after the form");
        if (seconds < 0 || seconds > 10)
            line.Fail("notes ring on for 0 to 10 seconds after the form");
        return seconds;
    }

    void AddInstrument(const TextLine& line)
    {
        if (line.words.size() < 3)
            line.Fail("expected \"instrument NAME program N\" or \"instrument NAME drums\"");
        ScoreInstrument instrument;
        instrument.name = line.words[1];
        if (m_InstrumentIndices.contains(instrument.name))
            line.Fail("the instrument " + instrument.name + " is given twice");
        // Settings come in pairs of name and value, from word 2 on, or from word 3 after "drums".
        std::size_t next = 2;
        if (line.words[next] == "drums")
        {
            instrument.drums = true;
            ++next;
        }
        for (; next < line.words.size(); next += 2)
        {
            const std::string& setting = line.words[next];
            if (next + 1 == line.words.size())
                line.Fail("\"" + setting + "\" needs a value");
            const std::string& value = line.words[next + 1];
            // Scores count programs from 1 and the synthesiser from 0, so "program 1" is stored as
            // 0. With drums the test fails, and the setting ends up as an unknown one.
            if (setting == "program" && !instrument.drums)
                instrument.program = line.ParseInteger(value, "a General MIDI program", 1, 128) - 1;
            else if (setting == "volume")
                instrument.volume = line.ParseInteger(value, "a volume", 0, 127);
            else if (setting == "pan")
                instrument.pan = line.ParseInteger(value, "a pan", 0, 127);
            else if (setting == "reverb")
                instrument.reverb = line.ParseInteger(value, "a reverb send", 0, 127);
            else
                line.Fail("unknown instrument setting \"" + setting + '"');
        }
        if (instrument.drums)
        {
            instrument.channel = kDrumChannel;
        }
        else
        {
            // Pitched instruments take channels 0 to 8 and then 10 to 15, because the tenth of
            // them skips the drums' channel. The sixteenth would get 16 and fails. Drum
            // instruments share one channel and use up none of these.
            instrument.channel = m_NextChannel++;
            if (instrument.channel == kDrumChannel)
                instrument.channel = m_NextChannel++;
            if (instrument.channel >= kChannelCount)
                line.Fail("a score has at most 15 instruments besides the drums");
        }
        // The index is taken before the instrument is added, so it is the place that the
        // instrument is about to get.
        m_InstrumentIndices[instrument.name] = static_cast<int>(m_Score.instruments.size());
        m_Score.instruments.push_back(instrument);
    }

    void StartSection(const TextLine& line)
    {
        if (line.words.size() != 3 && line.words.size() != 5)
            line.Fail("expected \"section NAME BARS\", and \"meter N/D\" if it has a meter of its own");
        // A section's own meter holds for that section only; m_Meter stays as it is for the
        // others.
        Meter meter = m_Meter;
        if (line.words.size() == 5)
        {
            if (line.words[3] != "meter")
                line.Fail("expected \"meter N/D\" after the bars");
            meter = ParseMeter(line, line.words[4]);
        }
        const auto [section, added] = m_Sections.try_emplace(line.words[1]);
        if (!added)
            line.Fail("the section " + line.words[1] + " is given twice");
        // Entries of a std::map stay where they are when others are added, so the pointer remains
        // valid.
        m_Section = &section->second;
        // Eight bars of 6/8 are 8 * 3 = 24 beats.
        m_Section->lengthBeats = line.ParseInteger(line.words[2], "a number of bars", 1, 1000) * meter.GetBarBeats();
        // In a new section every instrument starts again at beat 0, with the default length and
        // velocity.
        m_Voices.clear();
    }

    void AddSectionTempo(const TextLine& line)
    {
        double beat = 0;
        if (line.words.size() == 4 && line.words[2] == "at")
            beat = line.ParseNumber(line.words[3], "a beat of the section");
        else if (line.words.size() != 2)
            line.Fail("expected \"tempo BPM\" or \"tempo BPM at BEAT\"");
        // The section's end is excluded, since that beat already belongs to whatever follows in
        // the form.
        if (beat < 0 || beat >= m_Section->lengthBeats)
            line.Fail("the tempo changes outside its section");
        m_Section->tempo.push_back({beat, ParseTempo(line, 1)});
    }

    void AddPart(const TextLine& line)
    {
        const std::string name = line.words[0].substr(0, line.words[0].size() - 1);
        const auto instrument = m_InstrumentIndices.find(name);
        if (instrument == m_InstrumentIndices.end())
            line.Fail("no instrument is named \"" + name + '"');
        // The first line of an instrument in a section creates its voice. Further lines go on
        // where the last one stopped, so they play after it and not along with it.
        Voice& voice = m_Voices[instrument->second];
        const std::vector<std::string> words(line.words.begin() + 1, line.words.end());
        PlayPart(line, words, m_Score.instruments[instrument->second], instrument->second, voice, *m_Section);
        // Adding leaves an existing entry alone, so the first line stays the one to blame while
        // the beats are brought up to date.
        auto& played = m_Section->playedBeats.try_emplace(instrument->second, 0.0, &line).first->second;
        played.first = voice.beat;
    }

    void CheckSectionLengths() const
    {
        for (const auto& [name, section] : m_Sections)
        {
            // An instrument without lines in a section has no entry here and may rest throughout.
            // One that plays must fill the section, with rests if need be. Three notes of
            // 0.3333333 beats fall short of one beat by 0.0000001, which is tolerated; three of
            // 0.333 fall short by 0.001 and fail.
            for (const auto& [instrument, played] : section.playedBeats)
            {
                if (std::abs(played.first - section.lengthBeats) > kBeatTolerance)
                    played.second->Fail(m_Score.instruments[instrument].name + " plays " + FormatBeats(played.first) +
                                        " beats of the " + FormatBeats(section.lengthBeats) + " in section " + name);
            }
        }
    }

    static std::string FormatBeats(double beats)
    {
        std::string text = std::to_string(beats);
        // There are six decimals to trim: 3.500000 becomes 3.5, and 4.000000 becomes "4." and then
        // 4. The point stops the search, so a whole number such as 10 keeps its own zero.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.ends_with('.'))
            text.pop_back();
        return text;
    }

    void LayOut(const TextLine& form)
    {
        std::vector<TempoChange> tempo = {{0, *m_StartTempo}};
        double start = 0;
        for (std::size_t index = 1; index < form.words.size(); ++index)
        {
            std::string name = form.words[index];
            int times = 1;
            if (const std::size_t star = name.find('*'); star != std::string::npos)
            {
                times = form.ParseInteger(name.substr(star + 1), "a repeat count", 1, 256);
                name.resize(star);
            }
            const auto section = m_Sections.find(name);
            if (section == m_Sections.end())
                form.Fail("no section is named \"" + name + '"');
            for (int time = 0; time < times; ++time)
            {
                // A section's tempo holds on into the sections after it until another change
                // comes, as nothing brings the starting tempo back.
                for (const TempoChange& change : section->second.tempo)
                    tempo.push_back({start + change.beat, change.bpm});
                // The note is copied, because the section may be played again from another start.
                for (ScoreNote note : section->second.notes)
                {
                    note.beat += start;
                    m_Score.notes.push_back(note);
                }
                start += section->second.lengthBeats;
            }
        }
        // Every section is longer than 0 beats, so the start is still 0 only if the form has no
        // words after its keyword.
        if (start == 0)
            form.Fail("the form names no section");
        // A change at the beat of an earlier one replaces it, and one to the tempo that holds is none.
        std::stable_sort(tempo.begin(), tempo.end(), [](const auto& a, const auto& b) { return a.beat < b.beat; });
        // The sort must be stable for this, so that the change added last wins at a shared beat.
        // With a starting tempo of 120 and a first section that sets 90 at its beat 0, one entry
        // remains: 90 at beat 0.
        std::vector<TempoChange> merged;
        for (const TempoChange& change : tempo)
        {
            if (!merged.empty() && std::abs(merged.back().beat - change.beat) < kBeatTolerance)
                merged.back().bpm = change.bpm;
            else if (merged.empty() || merged.back().bpm != change.bpm)
                merged.push_back(change);
        }
        m_Score.tempo = TempoMap(std::move(merged));
        m_Score.lengthBeats = start;
        std::stable_sort(m_Score.notes.begin(), m_Score.notes.end(),
                         [](const ScoreNote& a, const ScoreNote& b) { return a.beat < b.beat; });
    }

    Score m_Score;
    std::optional<double> m_StartTempo;
    Meter m_Meter;
    // The values are indices into m_Score.instruments, as are the keys of m_Voices and of a
    // section's playedBeats.
    std::map<std::string, int, std::less<>> m_InstrumentIndices;
    std::map<std::string, Section, std::less<>> m_Sections;
    Section* m_Section = nullptr;
    std::map<int, Voice> m_Voices;
    int m_NextChannel = 0;
};
} // namespace

Score ParseScore(const std::vector<TextLine>& lines)
{
    return ScoreReader().Read(lines);
}
