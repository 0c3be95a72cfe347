// The shipped songs, checked as a player would hear and play them: their drums sound at the times of the tempo map,
// and their charts land on the music, with the kinds and the hands that each difficulty allows.
#include "Tests/Builder/HeardStrokes.h"
#include "Tests/Support/SourceFolder.h"
#include "Tools/Builder/ChartCompiler.h"
#include "Tools/Builder/MusicImporter.h"
#include "Tools/Builder/ScoreRenderer.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

using namespace testing;

namespace
{
constexpr std::string_view kSongFolder = "Content/Resources/Songs";
// Seconds by which a heard stroke may miss its beat, early or late.
constexpr double kHeardTolerance = 0.010;

// One note read back from the text of a compiled chart. The position is kept twice, as a beat of
// the score and as a time in seconds, so that the tests can hold one against the other.
struct PlayedNote
{
    double beat;
    std::string kind;
    int id;
    int lane;
    double time;
    // In seconds, not beats; zero for a note that is over as soon as it begins.
    double length;
    // The id of the note that continues this one in a chain, or 0 if none does.
    int link;

    bool Lasts() const { return length > 0; }
};

Score ReadScore(const std::string& song)
{
    return ParseScore(ReadTextLines(GetSourceFolder() / kSongFolder / (song + ".score")));
}

std::vector<PlayedNote> CompileShippedChart(const std::string& song, const std::string& difficulty, const Score& score)
{
    // Hands the compiler the score that is already parsed. A chart that names another song fails
    // at its own line, as its notes would otherwise be measured against the wrong music.
    const ScoreFinder findScore = [&](const std::string& name, const TextLine& where) -> const Score& {
        if (name != song)
            where.Fail("a chart of " + song + " names " + name);
        return score;
    };
    const auto file = GetSourceFolder() / kSongFolder / (song + '_' + difficulty + ".chart");
    std::istringstream lines(CompileChart(ReadTextLines(file), findScore));
    std::vector<PlayedNote> notes;
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream in(line);
        // Values alternate with labels, as in "EVENT 2 id 1 kind Tap lane 1 time 0.800000 length
        // 0.000000 link 0", and word swallows each label so that the next read meets a value.
        std::string word;
        std::string kind;
        PlayedNote note{};
        in >> word;
        if (word != "EVENT")
            continue;
        in >> note.beat >> word >> note.id >> word >> note.kind >> word;
        // Tempo events share the form of a note's line up to the kind but are nothing to play, so
        // they are left out before the lane is read.
        if (note.kind == "Tempo")
            continue;
        in >> note.lane >> word >> note.time >> word >> note.length >> word >> note.link;
        notes.push_back(note);
    }
    return notes;
}

std::set<std::string> KindsOf(const std::vector<PlayedNote>& notes)
{
    std::set<std::string> kinds;
    for (const PlayedNote& note : notes)
        kinds.insert(note.kind);
    return kinds;
}

// Whether one finger can play the notes one after another: each begins once the one before is over, or goes on
// from it in a chain.
bool NeedsOneFinger(const std::vector<PlayedNote>& notes)
{
    // Compares neighbours only, which relies on the notes being in order of time. A chart of one
    // note or none passes.
    for (std::size_t index = 1; index < notes.size(); ++index)
    {
        const PlayedNote& before = notes[index - 1];
        const bool goesOn = before.link == notes[index].id;
        // A note that starts just as the one before ends still needs a second finger unless the
        // two are linked. After a hold at 1.0 s lasting 0.5 s, a tap at 1.5 s fails if the hold's
        // link is not the tap's id; the 1e-6 absorbs rounding.
        if (!goesOn && notes[index].time <= before.time + before.length + 1e-6)
            return false;
    }
    return true;
}

// The shipped songs: every score of the song folder, by name, so that a song added there is checked with the rest.
std::vector<std::string> ShippedSongs()
{
    std::vector<std::string> songs;
    for (const auto& entry : std::filesystem::directory_iterator(GetSourceFolder() / kSongFolder))
    {
        if (entry.path().extension() == kScoreFileEnding)
            songs.push_back(entry.path().stem());
    }
    // A directory is listed in no fixed order; sorting keeps the order of the tests the same from
    // run to run.
    std::ranges::sort(songs);
    return songs;
}

// Whether the set holds the beat to within 1e-6, as beats read back from text may be rounded. The
// search starts just below the beat, so for 2.5 it also finds 2.4999999, and the second comparison
// turns away anything too far above.
bool IsNear(const std::set<double>& beats, double beat)
{
    const auto after = beats.lower_bound(beat - 1e-6);
    return after != beats.end() && *after < beat + 1e-6;
}

// Its tests run once for each shipped song, with the song's file name without ending as the
// parameter.
class SongContentTest : public TestWithParam<std::string>
{
};

// The song's name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores, so a score file has to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Songs, SongContentTest, ValuesIn(ShippedSongs()),
                         [](const TestParamInfo<std::string>& song) { return song.param; });
} // namespace

TEST(ShippedContentTest, EverySongHasThreeCharts)
{
    const std::vector<std::string> songs = ShippedSongs();
    for (const std::string& song : songs)
    {
        for (const char* difficulty : {"easy", "normal", "hard"})
        {
            const auto chart = GetSourceFolder() / kSongFolder / (song + '_' + difficulty + ".chart");
            EXPECT_TRUE(std::filesystem::exists(chart)) << chart;
        }
    }
    // Without this, an empty song folder would pass, as the loop would have nothing to check.
    EXPECT_GE(songs.size(), 4u);
}

TEST_P(SongContentTest, ItsChartsLandOnItsNotesAtTheTimesOfItsBeats)
{
    const Score score = ReadScore(GetParam());
    // The length of the form by the tempo map, without the ringing after the last note.
    const double seconds = score.tempo.GetSeconds(score.lengthBeats);
    EXPECT_GE(seconds, 60);
    EXPECT_LE(seconds, 100);
    std::set<double> noteBeats;
    // Notes of every instrument count here, so a chart may follow the drums as well as a melody.
    for (const ScoreNote& note : score.notes)
        noteBeats.insert(note.beat);
    // The song's first tempo, and the beat at which it first changes.
    const std::vector<TempoChange>& tempos = score.tempo.GetChanges();
    const double beatSeconds = 60 / tempos.front().bpm;
    // A song with a single tempo has no second entry, and 1e9 then lies beyond all its beats.
    const double steadyUntilBeat = tempos.size() > 1 ? tempos[1].beat : 1e9;

    for (const std::string difficulty : {"easy", "normal", "hard"})
    {
        SCOPED_TRACE(difficulty);
        const std::vector<PlayedNote> notes = CompileShippedChart(GetParam(), difficulty, score);
        ASSERT_FALSE(notes.empty());
        for (const PlayedNote& note : notes)
        {
            SCOPED_TRACE(note.beat);
            // At the song's tempo until it first changes, and every time 0.2 s ahead of the beat.
            if (note.beat + note.length / beatSeconds <= steadyUntilBeat)
            {
                // Worked out without the tempo map, so that an error in GetSeconds cannot cancel
                // itself out: at tempo 120, a note on beat 8 has the time 8 * 0.5 - 0.2 = 3.8 s.
                EXPECT_NEAR(note.time + 0.2, note.beat * beatSeconds, 1e-5);
            }
            // The same rule by way of the tempo map, which also covers the notes after a change of
            // tempo.
            EXPECT_NEAR(note.time + kChartLeadSeconds, score.tempo.GetSeconds(note.beat), 1e-5);
            EXPECT_TRUE(IsNear(noteBeats, note.beat)) << "no instrument plays at this beat";
        }
        const std::set<std::string> kinds = KindsOf(notes);
        const bool hasChain = std::ranges::any_of(notes, [](const PlayedNote& note) { return note.link != 0; });
        if (difficulty == "easy")
        {
            // The set is sorted, so the kinds are named in alphabetical order; an easy chart has
            // both of these and no other.
            EXPECT_THAT(kinds, ElementsAre("Hold", "Tap"));
            EXPECT_TRUE(NeedsOneFinger(notes));
            EXPECT_FALSE(hasChain);
        }
        else
        {
            EXPECT_THAT(kinds, IsSupersetOf({"FlickLeft", "FlickRight", "Rub", "Hold", "Tap"}));
            EXPECT_TRUE(hasChain);
            // Cuts both ways: a normal chart must be playable with one finger, and a hard one must
            // somewhere ask for a second.
            EXPECT_EQ(NeedsOneFinger(notes), difficulty == "normal");
        }
    }
}

TEST_P(SongContentTest, ItsDrumsAreHeardAtTheTimesOfTheirBeats)
{
    const Score score = ReadScore(GetParam());
    // A set, so that a kick and a snare on the same beat count as one time, just as they are heard
    // together.
    std::set<double> expected;
    for (const ScoreNote& note : score.notes)
    {
        if (score.instruments[note.instrument].name == "drums")
            expected.insert(score.tempo.GetSeconds(note.beat));
    }
    const std::vector<double> heard = HearStrokes(EncodeOggVorbis(RenderScore(score, {"drums"})));
    for (const double time : expected)
    {
        const bool isHeard =
            std::ranges::any_of(heard, [&](double at) { return std::abs(at - time) < kHeardTolerance; });
        EXPECT_TRUE(isHeard) << "no stroke is heard at " << time << " s";
    }
    for (const double time : heard)
    {
        // The times are sorted, so the nearest is either the first at or after the heard one or
        // the one just before it. With 1.0 and 1.5 expected, a stroke at 1.496 is 0.004 from the
        // later and 0.496 from the earlier, and 0.004 counts.
        const auto after = expected.lower_bound(time);
        double nearest = after != expected.end() ? *after - time : 1e9;
        if (after != expected.begin())
            nearest = std::min(nearest, time - *std::prev(after));
        EXPECT_LT(nearest, kHeardTolerance) << "a stroke is heard at " << time << " s";
    }
}

TEST(ShippedContentTest, TheGamesSoundsAreShortAndStartAtOnce)
{
    int sounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GetSourceFolder() / "Content/Resources/Sounds"))
    {
        if (entry.path().extension() != kScoreFileEnding)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++sounds;
        const RenderedSound sound = RenderScore(ParseScore(ReadTextLines(entry.path())));
        EXPECT_LT(static_cast<double>(sound.GetFrameCount()) / RenderedSound::kSampleRate, 1.5);
        // Loud within its first 5 ms.
        const auto start = std::ranges::find_if(sound.samples, [](float sample) { return std::abs(sample) > 0.01f; });
        // The distance counts the samples of both channels: at 44100 Hz, 5 ms are 220 frames, or
        // 440 samples. If nothing is loud enough, start is the end of the sound.
        EXPECT_LT(start - sound.samples.begin(), 5 * RenderedSound::kSampleRate / 1000 * RenderedSound::kChannels);
    }
    // Keeps the test from passing on a folder in which no score was found.
    EXPECT_GE(sounds, 5);
}
