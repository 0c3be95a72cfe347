/*
 * Takes sounds the whole way from source files through the content build to clips loaded in the
 * player. Each test writes its files under Content/Resources and builds; where the build should
 * succeed, it then starts the player and loads clips by their path below that folder, without an
 * extension. The audio classes are registered on top of those the base fixture registers.
 */
#include "Assets/Resources/ResourceManager.h"
#include "Audio/AudioClasses.h"
#include "Audio/AudioClip.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Support/BuiltContentTest.h"

#include <gmock/gmock.h>

using namespace testing;

namespace
{
class SoundContentTest : public BuiltContentTest
{
protected:
    void RegisterTestClasses() override
    {
        BuiltContentTest::RegisterTestClasses();
        RegisterAudioClasses();
    }
};
} // namespace

TEST_F(SoundContentTest, ASoundFileBesideAClipDescriptionBecomesItsData)
{
    std::vector<std::int16_t> samples(300, 0);
    samples[200] = 8192;
    const std::vector<std::uint8_t> wav = MakeWav(1, 22050, samples);
    m_Folder.Write("Content/Resources/Sounds/Click.wav", std::string(wav.begin(), wav.end()));
    m_Folder.Write("Content/Resources/Sounds/Click.asset.yaml", "AudioClip: { source: Click.wav, m_3D: false }");
    Build();
    StartPlayer();

    auto* clip =
        ObjectCast<AudioClip>(GetResourceManager()->Load("Sounds/Click", [](Object& asset) { return &asset; }));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->m_Type, 20);
    EXPECT_FALSE(clip->m_3D);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    EXPECT_EQ(clip->GetSampleCount(), 300);
    std::vector<float> data(1);
    // The buffer holds one float, so just the sample at frame 200 is read: 8192 / 32768 = 0.25.
    clip->GetData(data, 200);
    EXPECT_FLOAT_EQ(data[0], 0.25f);
}

TEST_F(SoundContentTest, ASoundThatDoesNotDecodeStopsTheBuild)
{
    m_Folder.Write("Content/Resources/Sounds/Bad.ogg", "OggS but not really");
    m_Folder.Write("Content/Resources/Sounds/Bad.asset.yaml", "AudioClip: { source: Bad.ogg }");
    // Build runs inside the lambda so that the matcher receives its exception; the message has to
    // name the file at fault.
    EXPECT_THAT([this] { Build(); },
                ThrowsMessage<std::runtime_error>(HasSubstr("Bad.ogg: the sound cannot be decoded")));
}

TEST_F(SoundContentTest, AScoreThatStreamsIsKeptEncodedAndPlaysAsItDecodes)
{
    // Four strokes of half a second each at tempo 120 make the two seconds checked below. Both
    // scores share them and differ in the `stream` line alone.
    const std::string strokes = "instrument drums drums\nsection a 1\n  drums: kick:1 snare kick snare\nform a\n";
    m_Folder.Write("Content/Resources/Music/Kept.score", "tempo 120\nstream\n" + strokes);
    m_Folder.Write("Content/Resources/Music/Whole.score", "tempo 120\n" + strokes);
    Build();
    StartPlayer();
    for (const bool streamed : {false, true})
    {
        SCOPED_TRACE(streamed ? "streamed" : "decoded when it loads");
        auto* clip = ObjectCast<AudioClip>(
            GetResourceManager()->Load(streamed ? "Music/Kept" : "Music/Whole", [](Object& asset) { return &asset; }));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->m_Stream, streamed ? AudioClip::kStreamCompressed : 0);
        EXPECT_EQ(clip->IsStreamed(), streamed);
        // A streamed clip has no decoded sound to hand out, yet it must still report itself ready
        // and know its channels and length.
        EXPECT_EQ(clip->GetSound() == nullptr, streamed);
        EXPECT_TRUE(clip->IsReadyToPlay());
        EXPECT_EQ(clip->GetChannelCount(), 2);
        // Two seconds of strokes, and the tail that rings on after them.
        EXPECT_GT(clip->GetLengthSeconds(), 2.0f);
    }
}
