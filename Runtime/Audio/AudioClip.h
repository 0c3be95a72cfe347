// A sound asset. Its stored form holds the encoded sound inline or, for a clip that streams, where it lies in the
// file's streaming image; loading decodes it into float frames that the mixer plays. A script may also make a clip of
// its own length and format and write its samples. Main thread, except that the loading thread may read and build it.
#pragma once

#include "Audio/SoundData.h"
#include "Core/Containers/dynamic_array.h"
#include "Objects/NamedObject.h"
#include "Objects/ObjectClass.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class AudioClip final : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioClip, NamedObject)

public:
    // "m_Stream": the data stays in the file's streaming image.
    static constexpr int kStreamFromImage = 2;

    struct StreamLocation
    {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::string path;
    };

    explicit AudioClip(MemoryLabel label);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void OnLoadedThreaded() override;
    void OnLoaded(LoadMode mode) override;

    // Decodes the stored sound: from the stream location when it names a file, else from the inline data, which is
    // then released. An undecodable sound is logged and the clip stays silent.
    void BuildSound();

    // Made by a script: `lengthSamples` frames of silence that SetData fills.
    void InitFromScript(int lengthSamples, int channels, int frequency, bool is3D, bool stream);

    // Fills the samples of a clip made by script from `read`, in blocks of at most `blockSamples` samples. A block
    // that `read` fails (false) is silence.
    using SampleReader = std::function<bool(std::span<float> samples)>;
    void FillFromReader(const SampleReader& read, std::size_t blockSamples = 4096);

    // Null while the clip has no sound.
    std::shared_ptr<const SoundData> GetSound() const { return m_Sound; }
    bool IsReadyToPlay() const { return m_Sound != nullptr; }
    float GetLengthSeconds() const;
    int GetSampleCount() const;
    int GetChannelCount() const;
    int GetFrequency() const;

    // Frames of interleaved samples from `offsetSamples` on; what lies past the end reads as zeros. False, with
    // nothing done, for a negative offset or a clip with no sound.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Writes the frames that fit and warns of the rest; refused on a streamed clip or a negative offset.
    bool SetData(std::span<const float> data, int offsetSamples);

    int m_Type = 0;
    int m_Format = 0;
    bool m_3D = true;
    bool m_UseHardware = false;
    dynamic_array<std::uint8_t> m_AudioData{MemoryLabel::Audio};
    int m_Stream = 0;
    StreamLocation m_StreamLocation;

private:
    std::shared_ptr<const SoundData> m_Sound;
    bool m_MadeByScript = false;
    bool m_ScriptStream = false;
};
