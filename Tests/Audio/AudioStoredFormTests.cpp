/*
 * Pins the stored bytes and type trees of the audio manager, clip and source, so that a field
 * moved, resized or renamed fails here. Write and Read run an object's own transfer over a buffer
 * in memory, and the expected bytes are built by Pack or compared at fixed offsets. The type trees
 * come from a third transfer over the same objects, which gives names, types, flags and versions
 * instead of values. Where the stored form decides what is heard, the tests go on to build the
 * sound or render the source.
 */
#include "Audio/AudioSource.h"
#include "Tests/Audio/AudioTest.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <map>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class AudioStoredFormTest : public AudioTest
{
protected:
    // The bytes are copied out only after FinishWriting, when the transfer is done with the
    // buffer. No transfer flags are set, here or in Read, so both sides agree on the layout.
    static Bytes Write(Object& object)
    {
        dynamic_array<std::uint8_t> buffer;
        MemoryCacheWriter sink(buffer);
        BinaryWriteTransfer transfer(sink, kNoTransferFlags);
        object.TransferWrite(transfer);
        transfer.FinishWriting();
        return Bytes(buffer.begin(), buffer.end());
    }

    // The images must be set before TransferRead, because a clip chooses between an inline array
    // and a place in a streaming image while it is being read. With the default empty set it reads
    // inline.
    static void Read(Object& object, const Bytes& bytes, const ResourceImageSet& images = {})
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
        transfer.SetResourceImages(images);
        object.TransferRead(transfer);
        transfer.End();
    }
};
} // namespace

// Six four-byte values and one bool make 6 * 4 + 1 = 25 bytes; nothing pads the bool at the end.
// Pack gives each argument the size of its type, so the bool has to be passed as a std::uint8_t: a
// plain 0 would add four bytes.
TEST_F(AudioStoredFormTest, TheManagerStoresSevenFieldsInTwentyFiveBytes)
{
    AudioManager& manager = *CreateObject<AudioManager>();
    // A manager the global data file does not hold: full volume, sound at 347 m/s, speaker mode 2, audio on.
    EXPECT_EQ(Write(manager), Pack(1.0f, 1.0f, 347.0f, 1.0f, 2, 0, std::uint8_t{0}));
    manager.m_DisableAudio = true;
    manager.m_DSPBufferSize = 512;
    EXPECT_EQ(Write(manager), Pack(1.0f, 1.0f, 347.0f, 1.0f, 2, 512, std::uint8_t{1}));

    AudioManager& read = *CreateObject<AudioManager>();
    // Every value here differs from a new manager's, so a field that the read skipped could not
    // pass by keeping its default.
    Read(read, Pack(0.5f, 2.0f, 300.0f, 0.0f, 1, 256, std::uint8_t{1}));
    EXPECT_EQ(read.m_Volume, 0.5f);
    EXPECT_EQ(read.m_RolloffScale, 2.0f);
    EXPECT_EQ(read.m_SpeedOfSound, 300.0f);
    EXPECT_EQ(read.m_DSPBufferSize, 256);
    EXPECT_TRUE(read.m_DisableAudio);
}

TEST_F(AudioStoredFormTest, TheTypeTreesNameEachFieldsStoredTypeAndFlags)
{
    struct Field
    {
        std::string name;
        std::string type;
        TransferMetaFlags metaFlags;
    };
    // Filled by the lambda below as a side effect, under the root's type name. The version checks
    // at the end therefore need the calls to have run; a type that was not visited would come out
    // as 0.
    std::map<std::string, int> versions;
    // Collects the direct children of the object's type tree by their stored name, which may
    // differ from the member's: m_RolloffScale is found as "Rolloff Scale". Nested fields, such as
    // the elements of a vector, are not looked at.
    const auto fields = [&versions](Object& object) {
        TypeTree tree;
        TypeTreeTransfer transfer(tree, kNoTransferFlags, &object, sizeof(object));
        object.TransferTypeTree(transfer);
        versions[std::string(tree.GetType())] = tree.m_Version;
        std::map<std::string, Field> found;
        for (const TypeTree& child : tree.m_Children)
            found[std::string(child.GetName())] = {std::string(child.GetName()), std::string(child.GetType()),
                                                   child.m_MetaFlags};
        return found;
    };
    std::map<std::string, Field> manager = fields(*CreateObject<AudioManager>());
    std::map<std::string, Field> clip = fields(*CreateObject<AudioClip>());
    std::map<std::string, Field> source = fields(*CreateObject<AudioSource>());
    // Each entry points at one of the three maps above, so they must outlive this list. Fields
    // that are not listed are not checked.
    const std::vector<std::pair<std::map<std::string, Field>*, Field>> expected = {
        {&manager, {"m_Volume", "float", kMetaScriptField}},
        {&manager, {"Rolloff Scale", "float", kNoMetaFlags}},
        {&manager, {"m_SpeedOfSound", "float", kNoMetaFlags}},
        {&manager, {"Doppler Factor", "float", kNoMetaFlags}},
        {&manager, {"Default Speaker Mode", "SInt32", kNoMetaFlags}},
        {&manager, {"m_DSPBufferSize", "int", kNoMetaFlags}},
        {&manager, {"m_DisableAudio", "bool", kNoMetaFlags}},
        {&clip, {"m_Format", "SInt32", kMetaNotEditable}},
        {&clip, {"m_Type", "SInt32", kMetaNotEditable}},
        {&clip, {"m_3D", "bool", kMetaNotEditable}},
        {&clip, {"m_UseHardware", "bool", kMetaNotEditable}},
        {&clip, {"m_Stream", "int", kMetaNotEditable}},
        {&clip, {"m_AudioData", "vector", kNoMetaFlags}},
        {&source, {"Priority", "int", kNoMetaFlags}},
        {&source, {"rolloffMode", "SInt32", kNoMetaFlags}},
    };
    for (const auto& [tree, field] : expected)
    {
        ASSERT_TRUE(tree->contains(field.name)) << field.name;
        EXPECT_EQ(tree->at(field.name).type, field.type) << field.name;
        // The alignment flag is masked out, so a field passes whether or not padding follows it;
        // all its other flags must match exactly.
        EXPECT_EQ(tree->at(field.name).metaFlags & ~kMetaAlignAfter, field.metaFlags) << field.name;
    }
    EXPECT_EQ(versions["AudioClip"], 4);
    EXPECT_EQ(versions["AudioManager"], 1);
}

TEST_F(AudioStoredFormTest, AClipStoresItsBytesInlineWithPadding)
{
    AudioClip& clip = *CreateObject<AudioClip>();
    // A new clip: no name, format and type 0, 3D, no hardware, not streamed, no data, which is the sound's memory.
    EXPECT_EQ(Write(clip), Pack(0, 0, 0, std::uint8_t{1}, std::uint8_t{0}, std::uint16_t{0}, 0, 0));
    // The label is checked on an empty array, so it has to be set when the clip is created and not
    // when data arrives.
    EXPECT_EQ(clip.m_AudioData.label(), MemoryLabel::Audio);
    clip.SetName("Hit");
    clip.m_Format = 7;
    clip.m_Type = 20;
    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    clip.m_AudioData.assign(data, data + 5);
    // Format before type; the count, the five bytes and three of padding.
    const Bytes expected =
        Pack(3, 'H', 'i', 't', '\0', 7, 20, std::uint8_t{1}, std::uint8_t{0}, std::uint16_t{0}, 0, 5, std::uint8_t{1},
             std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{5}, std::uint8_t{0}, std::uint16_t{0});
    Bytes stored = Write(clip);
    EXPECT_EQ(stored, expected);

    AudioClip& read = *CreateObject<AudioClip>();
    Read(read, stored);
    EXPECT_THAT(std::vector<std::uint8_t>(read.m_AudioData.begin(), read.m_AudioData.end()),
                ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(read.m_Type, 20);

    // A count that the bytes left cannot hold is not believed: nothing is allocated or copied.
    Bytes damaged(stored.begin(), stored.begin() + 24);
    // The 24 bytes kept are the name (4 + 4), format and type (8), the two flags with padding (4)
    // and "m_Stream" (4). The huge count thus stands where the 5 was, with only eight bytes after
    // it.
    const Bytes hugeCount = Pack(0x7FFFFFF0, 1, 2);
    damaged.insert(damaged.end(), hugeCount.begin(), hugeCount.end());
    AudioClip& refused = *CreateObject<AudioClip>();
    LogCapture log;
    Read(refused, damaged);
    EXPECT_TRUE(refused.m_AudioData.empty());
    EXPECT_THAT(log.Errors(), Contains(testing::StartsWith("The file 'MemoryStream' is corrupted!")));
}

TEST_F(AudioStoredFormTest, AClipInTheStreamingImageReadsOnlyWhereItLiesAndPlaysFromThere)
{
    TemporaryFolder folder;
    const Bytes wav = MakeWav(1, kRate, {0, 0, 16384, 0});
    // The four leading bytes put the sound at offset 4, so a reader that ignored the offset would
    // meet "xxxx" instead of the WAV header.
    const std::string path = folder.Write("level.resS", std::string(4, 'x') + std::string(wav.begin(), wav.end()));
    const ResourceImage image(path, /*streamed=*/true);
    // No name, then the fields with "m_Stream" 2, then size and offset; what follows is not the clip's.
    const Bytes stored = Pack(0, 0, 0, std::uint8_t{0}, std::uint8_t{0}, std::uint16_t{0}, 2,
                              static_cast<std::uint32_t>(wav.size()), 4u, 1, std::uint8_t{9});

    AudioClip& clip = *CreateObject<AudioClip>();
    // The streaming image goes in the third place of the set. The trailing 1 and 9 in the stored
    // bytes would pass for an inline array of one byte, so an empty m_AudioData shows that they
    // were left alone.
    Read(clip, stored, {nullptr, nullptr, &image});
    EXPECT_EQ(clip.m_StreamLocation.offset, 4u);
    EXPECT_EQ(clip.m_StreamLocation.size, wav.size());
    EXPECT_EQ(clip.m_StreamLocation.path, path);
    EXPECT_THAT(clip.m_AudioData, IsEmpty());
    // Reading the clip only noted path, offset and size; the four samples are found when the sound
    // is built from that place in the file.
    clip.BuildSound();
    EXPECT_EQ(clip.GetSampleCount(), 4);

    // Without an image the same field is an inline array; a range past the file's end is refused.
    AudioClip& inline_ = *CreateObject<AudioClip>();
    // "m_Stream" is 2 again, but with no image the next 1 is taken as a count, followed by the
    // byte 9 and three bytes of padding.
    Read(inline_, Pack(0, 0, 0, std::uint8_t{0}, std::uint8_t{0}, std::uint16_t{0}, 2, 1, std::uint8_t{9},
                       std::uint8_t{0}, std::uint16_t{0}));
    EXPECT_EQ(inline_.m_AudioData.size(), 1u);
    AudioClip& outside = *CreateObject<AudioClip>();
    Read(outside, Pack(0, 0, 0, std::uint8_t{0}, std::uint8_t{0}, std::uint16_t{0}, 2, 0xFFFFFFF0u, 8u),
         {nullptr, nullptr, &image});
    // Capture starts after the read, so the single error expected has to come from building the
    // sound or from asking whether it is ready.
    LogCapture log;
    outside.BuildSound();
    EXPECT_FALSE(outside.IsReadyToPlay());
    EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("lies outside its file")));
}

TEST_F(AudioStoredFormTest, ASourceStoresItsSettingsInGroupsPaddedToFourBytes)
{
    AudioSource& source = *CreateObject<AudioSource>();
    // One flag is set in each group: the first of loop and mute, and the last of the three bypass
    // flags. Swapped neighbours would then show in the bytes.
    source.m_Loop = true;
    source.m_Priority = 7;
    source.m_BypassReverbZones = true;
    const Bytes stored = Write(source);
    // After the behaviour (12 bytes), the clip reference (8), play-on-awake (4), volume and pitch: the two flags, two
    // bytes of padding, the priority and the doppler level.
    EXPECT_EQ(Bytes(stored.begin() + 32, stored.begin() + 44),
              Pack(std::uint8_t{1}, std::uint8_t{0}, std::uint16_t{0}, 7, 1.0f));
    // Minimum and maximum distance, pan and rolloff mode fill bytes 44 to 60, four bytes each;
    // then come the three bypass flags and one byte of padding.
    EXPECT_EQ(Bytes(stored.begin() + 60, stored.begin() + 64),
              Pack(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{0}));
    // Three empty curves, each a count of 0 and its two wrap modes.
    EXPECT_EQ(stored.size(), 64u + 3 * 12);

    TypeTree tree;
    TypeTreeTransfer transfer(tree, kNoTransferFlags, &source, sizeof(source));
    source.TransferTypeTree(transfer);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.GetName());
    // The children stand in stored order, so this list also explains the offsets used above.
    EXPECT_THAT(names, ElementsAre("m_GameObject", "m_Enabled", "m_audioClip", "m_PlayOnAwake", "m_Volume", "m_Pitch",
                                   "Loop", "Mute", "Priority", "DopplerLevel", "MinDistance", "MaxDistance", "Pan2D",
                                   "rolloffMode", "BypassEffects", "BypassListenerEffects", "BypassReverbZones",
                                   "rolloffCustomCurve", "panLevelCustomCurve", "spreadCustomCurve"));
    EXPECT_EQ(tree.m_Version, 3);
    EXPECT_EQ(std::next(tree.m_Children.begin(), 3)->m_MetaFlags & kMetaScriptField, kMetaScriptField);
}

TEST_F(AudioStoredFormTest, ASourcesSpatialAndReverbSettingsComeBackFromItsStoredFormAndChangeNothingHeard)
{
    AudioSource& source = *CreateObject<AudioSource>();
    source.m_PlayOnAwake = false;
    source.m_Mute = true;
    source.m_DopplerLevel = 0.25f;
    source.m_MinDistance = 3.0f;
    source.m_MaxDistance = 40.0f;
    source.m_Pan2D = -0.5f;
    source.m_RolloffMode = 2;
    source.m_BypassEffects = true;
    source.m_BypassListenerEffects = true;
    source.m_BypassReverbZones = true;
    // The two curves given keys stand on either side of the pan level curve, which stays empty: a
    // curve read into its neighbour's place would change the key counts checked below.
    source.m_RolloffCustomCurve.AddKey({0.0f, 1.0f, 0.0f, -2.0f});
    source.m_RolloffCustomCurve.AddKey({0.5f, 0.0f});
    source.m_RolloffCustomCurve.SetPostInfinity(ScriptWrapMode::PingPong);
    source.m_SpreadCustomCurve.AddKey({1.0f, 0.75f});

    AudioSource& read = *CreateObject<AudioSource>();
    const Bytes stored = Write(source);
    Read(read, stored);
    EXPECT_FALSE(read.m_PlayOnAwake);
    EXPECT_TRUE(read.m_Mute);
    EXPECT_EQ(read.m_DopplerLevel, 0.25f);
    EXPECT_EQ(read.m_MinDistance, 3.0f);
    EXPECT_EQ(read.m_MaxDistance, 40.0f);
    EXPECT_EQ(read.m_Pan2D, -0.5f);
    EXPECT_EQ(read.m_RolloffMode, 2);
    EXPECT_TRUE(read.m_BypassEffects && read.m_BypassListenerEffects && read.m_BypassReverbZones);
    ASSERT_EQ(read.m_RolloffCustomCurve.GetKeyCount(), 2);
    EXPECT_EQ(read.m_RolloffCustomCurve.GetKeys()[0].outSlope, -2.0f);
    EXPECT_EQ(read.m_RolloffCustomCurve.GetPostInfinity(), ScriptWrapMode::PingPong);
    EXPECT_EQ(read.m_PanLevelCustomCurve.GetKeyCount(), 0);
    ASSERT_EQ(read.m_SpreadCustomCurve.GetKeyCount(), 1);
    EXPECT_EQ(read.m_SpreadCustomCurve.GetKeys()[0].value, 0.75f);
    // Writing the copy again covers what has no check of its own, such as the second rolloff key.
    EXPECT_EQ(Write(read), stored);

    // Stored, not applied: far settings and a panning leave what the source plays as it was.
    read.m_Mute = false;
    // The mute was lifted first, since a muted source renders silence whatever its other settings.
    // The source had no clip when it was stored, so it is given one here.
    read.SetClip(&MakeClickClip(2000, 100));
    read.Play();
    const std::vector<float> heard = Render(2048);
    EXPECT_THAT(FindSound(heard), ElementsAre(100));
    EXPECT_FLOAT_EQ(heard[100], 0.5f);
}
