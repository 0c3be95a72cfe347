/*
 * Renders one score with three tempos and follows it from text to Score, to RenderedSound, to Ogg
 * bytes. One test asks for equal bytes from two runs and for a decoded sound of the same shape;
 * the other listens for the drum strokes in the encoded sound and compares their times with ones
 * worked out by hand.
 */
#include "Audio/SoundDecoder.h"
#include "Tests/Builder/HeardStrokes.h"
#include "Tools/Builder/ScoreRenderer.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
// A kick or snare on every beat: four at 120 beats a minute, four at 90, four at 60.
constexpr std::string_view kStrokes = R"(tempo 120
instrument drums drums
instrument keys program 1
section fast 1
  drums: kick:1 snare kick snare
  keys: c4+e4+g4:4@50
section middle 1
  tempo 90
  drums: kick:1 snare kick snare
section slow 1
  tempo 60
  drums: kick:1 snare kick snare
form fast middle slow
)";

Score Parse(std::string_view text)
{
    return ParseScore(SplitTextLines(text, "strokes.score"));
}
} // namespace

TEST(ScoreRenderTest, TheSameScoreGivesTheSameBytesWhichDecodeToItsSound)
{
    const Score score = Parse(kStrokes);
    const RenderedSound sound = RenderScore(score);
    const std::vector<std::uint8_t> first = EncodeOggVorbis(sound);
    // Renders the score anew instead of encoding the first sound again, so the renderer has to
    // repeat itself exactly as well as the encoder.
    const std::vector<std::uint8_t> second = EncodeOggVorbis(RenderScore(score));
    EXPECT_TRUE(first == second);
    ASSERT_GT(first.size(), 4u);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "OggS");

    const auto decoded = DecodeSound(first, "strokes");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->frequency, RenderedSound::kSampleRate);
    EXPECT_EQ(decoded->channels, RenderedSound::kChannels);
    EXPECT_EQ(decoded->GetFrameCount(), static_cast<std::int64_t>(sound.GetFrameCount()));
    // The form lasts 2 + 8/3 + 4 seconds; a kick rings on for less than the tail allows.
    const double seconds = static_cast<double>(sound.GetFrameCount()) / RenderedSound::kSampleRate;
    // The last snare starts at 2 + 2.667 + 3 = 7.667 s, so the sound must outlast that moment; the
    // upper bound is the form's 8.667 s and 3 s of ringing.
    EXPECT_GT(seconds, 2 + 8.0 / 3 + 3);
    EXPECT_LT(seconds, 2 + 8.0 / 3 + 4 + 3);
}

TEST(ScoreRenderTest, StrokesAreHeardWhereTheTempoMapPutsThem)
{
    const Score score = Parse(kStrokes);
    std::vector<double> expected;
    for (int beat = 0; beat < 4; ++beat)
        expected.push_back(beat * 0.5);
    // The middle section starts at 2 s with beats 0.667 s apart, so the slow one starts at 4.667
    // s.
    for (int beat = 0; beat < 4; ++beat)
        expected.push_back(2 + beat * 60.0 / 90);
    for (int beat = 0; beat < 4; ++beat)
        expected.push_back(2 + 4 * 60.0 / 90 + beat);

    // Only the drums are rendered, so the held chord of the keys cannot pass for a stroke.
    const std::vector<double> heard = HearStrokes(EncodeOggVorbis(RenderScore(score, {"drums"})));
    // The loop below indexes both lists, so a difference in size has to end the test here.
    ASSERT_EQ(heard.size(), expected.size()) << ::testing::PrintToString(heard);
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(heard[index], expected[index], 0.010) << "stroke " << index;
}
