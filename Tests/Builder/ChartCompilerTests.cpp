/*
 * Compiles small scores and charts held in the code and checks the parsed notes, the chart text
 * and the errors. ParseScore turns a score into notes and tempo changes; CompileChart places a
 * chart's beats on that score, which it gets through a callback, and writes EVENT lines. The chart
 * tests share one score of 16 beats with two tempo changes, and ReadEvents turns the output back
 * into labelled values. Expected times come from HandTime, which doesn't use the code under test.
 * Each error case adds one line to a valid beginning, so its line number is known.
 */
#include "Tools/Builder/ChartCompiler.h"
#include "Tools/Builder/SourceNode.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

using namespace testing;

namespace
{
// Two bars at 120 beats a minute, then 90 from beat 8, then 60 from beat 12, 16 beats in all.
constexpr std::string_view kScore = R"(title Tempo Steps
tempo 120
instrument drums drums
section fast 2
  drums: [kick:1 hat]*4
section slow 2
  tempo 90
  tempo 60 at 4
  drums: [kick:2]*4
form fast slow
)";

// The seconds at which a beat of that score falls, worked out by hand.
double HandTime(double beat)
{
    // At 120 beats a minute a beat lasts 0.5 s, so beat 8 falls at 4 s. The next four last 60 / 90
    // s each, which puts beat 12 at about 6.667 s, and from there a beat is one second, so the
    // song ends at about 10.667 s.
    if (beat <= 8)
        return beat * 0.5;
    if (beat <= 12)
        return 4 + (beat - 8) * 60 / 90;
    // The 4.0 keeps the division in floating point; with whole numbers 4 * 60 / 90 would be 2.
    return 4 + 4.0 * 60 / 90 + (beat - 12);
}

// One EVENT line taken apart: each label leads to the text after it, and kind repeats the value of
// that label for short access.
struct ChartLine
{
    std::map<std::string, std::string> values;
    std::string kind;
};

// The event lines of a chart text, by their labels.
std::vector<ChartLine> ReadEvents(const std::string& text)
{
    std::vector<ChartLine> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string> words;
        std::istringstream in(line);
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty() || words[0] != "EVENT")
            continue;
        ChartLine& event = events.emplace_back();
        // The pairs start at the third word, since the word after EVENT has no label. In "EVENT x
        // id 0 kind Tempo" index 2 gives id = 0 and index 4 gives kind = Tempo. A last label
        // without a value is passed over.
        for (std::size_t index = 2; index + 1 < words.size(); index += 2)
            event.values[words[index]] = words[index + 1];
        event.kind = event.values["kind"];
    }
    return events;
}

// Holds the shared score, parsed anew for each test, and compiles chart texts against it under the
// file name that the error cases expect.
class ChartCompilerTest : public Test
{
protected:
    std::string Compile(std::string_view chart)
    {
        // The return type is spelled out because a deduced one would be a copy of the score, not a
        // reference to it. The reference stays valid because m_Score lives as long as the test.
        const ScoreFinder findScore = [this](const std::string& name, const TextLine& where) -> const Score& {
            if (name != "steps")
                where.Fail("no score " + name);
            return m_Score;
        };
        return CompileChart(SplitTextLines(chart, "steps_easy.chart"), findScore);
    }

    Score m_Score = ParseScore(SplitTextLines(kScore, "steps.score"));
};
} // namespace

TEST_F(ChartCompilerTest, BeatsBecomeSongTimesThroughEveryTempoChange)
{
    // Beats may be whole, decimal or fractions: 23/2 is beat 11.5, and the length 3/2 is 1.5
    // beats. What follows "#" is a comment.
    const std::string text = Compile(R"(score steps
level 3
0 tap 0
4.5 tap 1
8 tap 2
10 hold 0 4     # across the change at beat 12
23/2 tap 1
13 rub-right 2 3/2
16 tap 1
)");
    // The space in the title comes out as an underscore, which keeps the value a single word in a
    // format split at spaces. BPM is the tempo at the start; the later ones appear just as events.
    EXPECT_THAT(
        text, StartsWith("HEADER\nTITLE Tempo_Steps\nBPM 120\nARTIST Morik\nLEVEL 3\nNOTES 7\nTEMPOS 3\nEND\nBODY\n"));
    EXPECT_THAT(text, EndsWith("\nEND\n"));

    // Split at each single space, as play reads it: a note's kind, lane, time, length and link, and a tempo's time
    // and tempo, lie at fixed places.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        std::vector<std::string> words;
        // Unlike reading with >>, this keeps an empty word where two spaces meet, so the check
        // below can find it. At the last word find gives npos, substr stops at the end of the
        // line, and the loop ends.
        for (std::size_t start = 0, space = 0; space != std::string::npos; start = space + 1)
            words.push_back(line.substr(start, (space = line.find(' ', start)) - start));
        if (words[0] != "EVENT")
            continue;
        SCOPED_TRACE(line);
        // The sixth word is the value of kind. A tempo has five labelled values and a note six,
        // which with the two leading words makes 12 or 14.
        ASSERT_EQ(words.size(), words[5] == "Tempo" ? 12u : 14u);
        EXPECT_THAT(words, Contains(IsEmpty()).Times(0));
        if (words[5] == "Tempo")
            EXPECT_THAT(words, ElementsAre("EVENT", _, "id", "0", "kind", _, "time", _, "length", "0", "bpm", _));
        else
            EXPECT_THAT(words,
                        ElementsAre("EVENT", _, "id", _, "kind", _, "lane", _, "time", _, "length", _, "link", _));
    }

    std::vector<ChartLine> events = ReadEvents(text);
    // The three tempo events come first, then the seven notes, so note n is at index 3 + n.
    ASSERT_EQ(events.size(), 10u);
    const std::pair<double, double> tempo[] = {{0, 120}, {8, 90}, {12, 60}};
    for (int index = 0; index < 3; ++index)
    {
        EXPECT_EQ(events[index].kind, "Tempo");
        // Event times lie 0.2 s before the times of HandTime: beat 0 is written as -0.2 and beat 8
        // as 3.8.
        EXPECT_NEAR(std::stod(events[index].values["time"]), HandTime(tempo[index].first) - 0.2, 1e-6);
        EXPECT_EQ(std::stod(events[index].values["bpm"]), tempo[index].second);
    }
    const struct
    {
        double beat;
        double length;
        const char* kind;
        int lane;
    } notes[] = {{0, 0, "Tap", 0},   {4.5, 0, "Tap", 1},  {8, 0, "Tap", 2},
                 {10, 4, "Hold", 0}, {11.5, 0, "Tap", 1}, {13, 1.5, "RubFlickRight", 2},
                 {16, 0, "Tap", 1}};
    for (int index = 0; index < 7; ++index)
    {
        ChartLine& event = events[3 + index];
        SCOPED_TRACE(notes[index].beat);
        EXPECT_EQ(event.kind, notes[index].kind);
        // Notes are numbered from 1, which leaves 0 free to mean "no next note" in a link.
        EXPECT_EQ(event.values["id"], std::to_string(index + 1));
        EXPECT_EQ(std::stoi(event.values["lane"]), notes[index].lane);
        EXPECT_NEAR(std::stod(event.values["time"]), HandTime(notes[index].beat) - 0.2, 1e-6);
        // A length in seconds is the end time less the start time, as the tempo may change in
        // between. The hold from beat 10 to 14 runs two beats at 90 and two at 60, so 1.333 + 2 =
        // 3.333 s.
        EXPECT_NEAR(std::stod(event.values["length"]),
                    HandTime(notes[index].beat + notes[index].length) - HandTime(notes[index].beat), 1e-6);
        EXPECT_EQ(event.values["link"], "0");
    }
}

TEST_F(ChartCompilerTest, AChainLinksEachNoteToTheNextAndAPatternPlacedTwiceMakesTwoChains)
{
    const std::string text = Compile(R"(score steps
pattern slide
0 hold 0 1 chain a
1 hold 1 1 chain a
1 tap 2
2 flick-right 2 chain a
end
play slide at 0 4
)");
    std::vector<ChartLine> events = ReadEvents(text);
    // Three tempo events, then the pattern's four notes placed at beat 0 and again at beat 4.
    ASSERT_EQ(events.size(), 3u + 8u);
    // Both placements use the chain name "a", yet note 4 must link to 0 and not to note 5: each
    // placement has chains of its own.
    std::vector<std::pair<std::string, std::string>> links;
    for (std::size_t index = 3; index < events.size(); ++index)
        links.emplace_back(events[index].values["id"], events[index].values["link"]);
    // In order of beats, then lanes: a chain's hold, its second hold and the tap beside it, its flick; twice.
    EXPECT_THAT(links, ElementsAre(Pair("1", "2"), Pair("2", "4"), Pair("3", "0"), Pair("4", "0"), Pair("5", "6"),
                                   Pair("6", "8"), Pair("7", "0"), Pair("8", "0")));
    EXPECT_EQ(events[6].kind, "FlickRight");
}

TEST_F(ChartCompilerTest, AMistakeStopsTheBuildWithItsFileAndLine)
{
    // These lines follow a hold in lane 0 from beat 2 to 4 and a tap in lane 2 at beat 4, both in
    // chain a. So beat 3 in lane 0 falls within the hold, lane 2 repeats the lane of the chain's
    // last note, and beats 3 and 6 are too early and too late to continue a chain whose notes end
    // at beat 4. The hold at 14 starts inside the song but would end at 17.
    const std::pair<const char*, const char*> cases[] = {
        {"4 slap 1", "unknown kind \"slap\""},
        {"17 tap 1", "beat 17 lies outside the song, which has 16 beats"},
        {"-1 tap 1", "beat -1 lies outside the song"},
        {"14 hold 1 3", "beat 14 to 17 lies outside the song"},
        {"4 tap 3", "expected a lane from 0 to 2, not \"3\""},
        {"4 hold 1", "a hold needs its length in beats"},
        {"4 hold 1 0", "a hold lasts longer than 0 beats"},
        {"4 tap 1 2", "expected \"chain NAME\" after the lane"},
        {"four tap 1", "unknown line \"four\""},
        {"4.5x tap 1", "expected a beat, not \"4.5x\""},
        {"3 tap 0", "beat 3 in lane 0 comes before the note at beat 2 in that lane is over"},
        {"5 tap 2 chain a", "a chain goes on in another lane"},
        {"3 tap 1 chain a", "a chain goes on in another lane, just as its note before ends"},
        {"6 tap 1 chain a", "a chain goes on in another lane, just as its note before ends"},
        {"play riff at 4", "no pattern before this line is named \"riff\""},
        {"score other", "the chart names its score twice"},
    };
    for (const auto& [line, message] : cases)
    {
        SCOPED_TRACE(line);
        const std::string chart = std::string("score steps\n2 hold 0 2 chain a\n4 tap 2 chain a\n") + line + '\n';
        EXPECT_THAT([&] { Compile(chart); },
                    ThrowsMessage<BuildError>(HasSubstr(std::string("steps_easy.chart:4: ") + message)));
    }
}

TEST(ScoreTest, AMistakeInAScoreStopsTheBuildWithItsFileAndLine)
{
    // A note without a length takes the one before it, so "kick:1 hat kick" fills 3 beats of a
    // 4-beat bar.
    const std::pair<const char*, const char*> cases[] = {
        {"  drums: kick:1 hat kick", "drums plays 3 beats of the 4 in section one"},
        {"  lead: c4:4", "no instrument is named \"lead\""},
        {"  drums: h4:4", "\"h4\" is no pitch, such as c4 or f#3, nor a drum"},
        {"  drums: [kick:1/2 snare]*2 kick+hat:1 snare", ""},
        {"  drums: [kick:1 snare*2", "a group \"[\" is not closed on its line"},
        {"  drums: kick:0 kick:4", "a note lasts longer than 0 beats"},
        {"  drums: kick:4@200", "expected a velocity from 1 to 127, not \"200\""},
        {"  tempo 0", "a tempo lies between 10 and 1000 beats a minute"},
        {"  bass: snare:4", "\"snare\" is a drum, and this instrument plays no drums"},
    };
    for (const auto& [line, message] : cases)
    {
        SCOPED_TRACE(line);
        const std::string score = std::string("tempo 100\ninstrument drums drums\ninstrument bass program 34\n"
                                              "section one 1\n") +
                                  line + "\nform one\n";
        const auto parse = [&] { return ParseScore(SplitTextLines(score, "one.score")); };
        // An empty message marks the one valid line. Its group has two half beats and plays twice,
        // for 2 beats and 4 notes; kick+hat adds one beat with two notes and the snare one beat
        // with one note. That fills the bar with 7 notes.
        if (*message == 0)
        {
            EXPECT_EQ(parse().notes.size(), 7u);
            continue;
        }
        EXPECT_THAT(parse, ThrowsMessage<BuildError>(HasSubstr(std::string("one.score:5: ") + message)));
    }
}

TEST(ScoreTest, SectionsPlayInTheOrderOfTheFormWithTheirTempoAndChords)
{
    const Score score = ParseScore(SplitTextLines(R"(tempo 100
meter 3/4
instrument keys program 1
section a 1
  keys: @60 c4+e4+g4:2 r:1
section b 2 meter 4/4
  tempo 80 at 2
  keys: a3:4@90 b3
form a b*2 a
)",
                                                  "form.score"));
    // Section a is one bar of 3/4 and b two bars of 4/4, so the form a b b a starts its sections
    // at beats 0, 3, 11 and 19.
    EXPECT_EQ(score.lengthBeats, 3 + 8 + 8 + 3);
    std::vector<std::pair<double, int>> notes;
    for (const ScoreNote& note : score.notes)
        notes.emplace_back(note.beat, note.key);
    // The notes come by beat and, within a chord, from the lowest key up; c4 is key 60. The rest
    // takes up time but adds no note.
    EXPECT_THAT(notes, ElementsAre(Pair(0, 60), Pair(0, 64), Pair(0, 67), Pair(3, 57), Pair(7, 59), Pair(11, 57),
                                   Pair(15, 59), Pair(19, 60), Pair(19, 64), Pair(19, 67)));
    // "@60" standing alone holds for the notes after it, while ":4@90" holds for its own note
    // only. The b3 that follows falls back to 80, and the 60 of section a doesn't reach section b.
    EXPECT_EQ(score.notes[0].velocity, 60);
    EXPECT_EQ(score.notes[3].velocity, 90);
    EXPECT_EQ(score.notes[4].velocity, 80);
    std::vector<std::pair<double, double>> tempo;
    for (const TempoChange& change : score.tempo.GetChanges())
        tempo.emplace_back(change.beat, change.bpm);
    // "at 2" counts from the start of the section, so the change falls on beat 3 + 2 = 5. The
    // tempo then stays, and the second b, asking for 80 again, adds no change.
    EXPECT_THAT(tempo, ElementsAre(Pair(0, 100), Pair(5, 80)));
}
