/*
 * Builds a small content folder holding a score, its chart and sometimes an excerpt of the score,
 * then either loads the results as the player would or checks the message with which the build
 * stops. The sources are written first, Build turns them into content, and StartPlayer comes after
 * a build that succeeded, before any asset is loaded. Cases that must fail rewrite the faulty file
 * in the same folder and build again, so each one replaces the mistake before it.
 */
#include "Assets/Resources/ResourceManager.h"
#include "Assets/Resources/TextAsset.h"
#include "Audio/AudioClasses.h"
#include "Audio/AudioClip.h"
#include "Tests/Support/BuiltContentTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace testing;

namespace
{
class MusicContentTest : public BuiltContentTest
{
protected:
    void RegisterTestClasses() override
    {
        BuiltContentTest::RegisterTestClasses();
        RegisterAudioClasses();
    }

    template <class T>
    static T* LoadResource(std::string_view path)
    {
        // The callback passes on the address of the loaded object, and ObjectCast turns it into
        // the wanted type; the tests check the result for null before using it.
        return ObjectCast<T>(GetResourceManager()->Load(path, [](Object& asset) { return &asset; }));
    }

    void WriteSong(std::string_view chart)
    {
        // Section a is one bar of four strokes, one beat each, and the form plays it twice: 8
        // beats, or 4 s at tempo 120.
        m_Folder.Write("Content/Resources/Songs/walk.score",
                       "title Walk\ntempo 120\ninstrument drums drums\n"
                       "section a 1\n  drums: kick:1 snare kick snare\nform a*2\n");
        m_Folder.Write("Content/Resources/Songs/walk_easy.chart", chart);
    }
};
} // namespace

TEST_F(MusicContentTest, AScoreBecomesAnOggClipAndAChartBesideItItsChartText)
{
    WriteSong("score walk\n# beat kind lane\n2 tap 1\n");
    Build();
    StartPlayer();

    auto* clip = LoadResource<AudioClip>("Songs/walk");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_Type, 14);
    EXPECT_FALSE(clip->m_3D);
    EXPECT_EQ(clip->GetFrequency(), 44100);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    // Eight beats at 120 and the kit's last ring.
    EXPECT_GT(clip->GetLengthSeconds(), 4.0f);
    EXPECT_LT(clip->GetLengthSeconds(), 7.0f);

    auto* chart = LoadResource<TextAsset>("Songs/walk_easy");
    ASSERT_NE(chart, nullptr);
    // Beat 2 at tempo 120 falls at 2 * 0.5 = 1 s, and chart times run 0.2 s ahead, hence 0.800000.
    // The newlines at both ends make the text match a whole line.
    EXPECT_THAT(chart->GetScript(), HasSubstr("\nEVENT 2 id 1 kind Tap lane 1 time 0.800000 length 0.000000 link 0\n"));
}

TEST_F(MusicContentTest, AChartNoteOutsideItsSongOrOfAnUnknownKindStopsTheBuildWithItsFileAndLine)
{
    WriteSong("score walk\n2 tap 1\n8.5 tap 0\n");
    EXPECT_THAT([this] { Build(); },
                ThrowsMessage<std::runtime_error>(
                    HasSubstr("Songs/walk_easy.chart:3: beat 8.5 lies outside the song, which has 8 beats")));
    WriteSong("score walk\n2 tap 1\n\n4 swipe 0\n");
    EXPECT_THAT([this] { Build(); },
                ThrowsMessage<std::runtime_error>(HasSubstr("Songs/walk_easy.chart:4: unknown kind \"swipe\"")));
    WriteSong("score walk\n2 hold 1 1 chain a\n3 tap 0 chain a\n4 tap 1 chain b\n5 tap 2 chain b\n");
    EXPECT_THAT([this] { Build(); },
                ThrowsMessage<std::runtime_error>(HasSubstr(
                    "Songs/walk_easy.chart:5: a chain goes on in another lane, just as its note before ends")));
    WriteSong("score run\n");
    EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(
                                         HasSubstr("Songs/walk_easy.chart:1: there is no score run.score beside")));
}

// An excerpt is the stretch of its score that it names, as the score sounds there; one outside the form, or of what is
// no score, stops the build at its description.
TEST_F(MusicContentTest, AnExcerptIsItsStretchOfTheScoreAndOneOutsideTheFormStopsTheBuild)
{
    // The kit rests for the first bar and plays the second.
    m_Folder.Write("Content/Resources/Songs/walk.score",
                   "title Walk\ntempo 120\ninstrument drums drums\nsection a 2\n  drums: r:4 kick:1 snare kick snare\n"
                   "form a\n");
    m_Folder.Write("Content/Resources/Songs/walk_easy.chart", "score walk\n4 tap 1\n");
    const auto writeExcerpt = [this](const std::string& fields) {
        m_Folder.Write("Content/Resources/Previews/walk.asset.yaml", "AudioClip: { excerpt: { " + fields + " } }\n");
    };
    // The first excerpt would end at beat 6 + 4 = 10 of 8. The third names a chart, which is not a
    // score although it lies beside one. The last lasts 5e-13 s, far below the 1/44100 s of a
    // sample.
    const std::pair<const char*, const char*> mistakes[] = {
        {"score: Resources/Songs/walk, from: 6, beats: 4", "the excerpt lies outside the form, which has 8 beats"},
        {"score: Resources/Songs/walk, from: -1, beats: 2", "the excerpt lies outside the form, which has 8 beats"},
        {"score: Resources/Songs/walk_easy, from: 0, beats: 2",
         "there is no score named \"Resources/Songs/walk_easy\""},
        {"score: Resources/Songs/walk, from: 0, bars: 2", "unknown key \"bars\""},
        {"score: Resources/Songs/walk, from: 2, beats: 1e-12", "the excerpt is shorter than one sample"},
    };
    for (const auto& [fields, message] : mistakes)
    {
        writeExcerpt(fields);
        EXPECT_THAT([this] { Build(); },
                    ThrowsMessage<std::runtime_error>(HasSubstr(std::string("Previews/walk.asset.yaml:1: ") + message)))
            << fields;
    }

    writeExcerpt("score: Resources/Songs/walk, from: 4, beats: 4");
    Build();
    StartPlayer();
    auto* excerpt = LoadResource<AudioClip>("Previews/walk");
    ASSERT_NE(excerpt, nullptr);
    EXPECT_EQ(excerpt->m_Type, 14);
    EXPECT_FALSE(excerpt->m_3D);
    // Four beats at 120, opening on the kick of beat 4.
    EXPECT_EQ(excerpt->GetSampleCount(), 2 * 44100);
    // A quarter of a second in two channels. The score is silent until beat 4, so an excerpt cut
    // from the wrong place, such as the start of the song, would fail the loudness check.
    std::vector<float> opening(44100 / 4 * 2);
    ASSERT_TRUE(excerpt->GetData(opening, 0));
    EXPECT_GT(std::ranges::max(opening, {}, [](float sample) { return std::abs(sample); }), 0.05f);
}
