// A sound asset. Its stored form holds the encoded sound inline, which loading decodes into float frames that the
// mixer plays, or keeps encoded in memory when the clip is stored compressed, or, for a clip that streams, says where
// it lies in the file's streaming image. A compressed or streaming clip is decoded while it plays, by a stream of its
// own for each play. A clip may also be fed by a download (Audio/SoundDownload.h), whole
// once it has arrived or streamed while it arrives, or made by a script: of its own length and format, written by
// SetData, or fed by a reader as it plays. Main thread, except that the loading thread may read and build it.
#pragma once

#include "Audio/AudioType.h"
#include "Audio/SoundData.h"
#include "Audio/SoundDownload.h"
#include "Audio/SoundStream.h"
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
    // "m_Stream": the inline data stays encoded in memory, and each play decodes it as it plays.
    static constexpr int kStreamCompressed = 1;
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
    // then released; a compressed clip keeps that data and reads only its format. An undecodable sound is logged and
    // the clip stays silent.
    void BuildSound();

    // Made by a script: `lengthSamples` frames of silence that SetData fills.
    void InitFromScript(int lengthSamples, int channels, int frequency, bool is3D, bool stream);
    // A streamed clip made by script: each play decodes through a producer that `makeProducer` gives.
    using ProducerFactory = std::function<std::unique_ptr<SoundProducer>()>;
    void SetScriptProducer(ProducerFactory makeProducer);

    // Fed by a download of `type`: whole once it has arrived, or with `stream` as it arrives. False, logged, when the
    // type cannot be streamed.
    bool InitFromDownload(std::shared_ptr<SoundDownload> download, bool stream, AudioType type);

    // Fills the samples of a clip made by script from `read`, in blocks of at most `blockSamples` samples. A block
    // that `read` fails (false) is silence.
    using SampleReader = std::function<bool(std::span<float> samples)>;
    void FillFromReader(const SampleReader& read, std::size_t blockSamples = 4096);

    // The decoded sound; null while there is none, and for a clip that streams.
    std::shared_ptr<const SoundData> GetSound() const { return m_Sound; }
    // What one play of the clip reads: the decoded sound, or a new stream. Null while the clip cannot play.
    std::shared_ptr<const SoundData> CreatePlayback();
    bool IsStreamed() const
    {
        return m_Kind == Kind::FileStream || m_Kind == Kind::MemoryStream || m_Kind == Kind::DownloadStream ||
               m_Kind == Kind::ScriptStream;
    }
    bool IsReadyToPlay();
    float GetLengthSeconds();
    int GetSampleCount();
    int GetChannelCount();
    int GetFrequency();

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
    enum class Kind
    {
        Inline,
        FileStream,
        MemoryStream,
        Download,
        DownloadStream,
        Script,
        ScriptStream,
    };

    // The clip's name in messages: a download without one is named by its address.
    std::string GetSoundName() const;
    std::shared_ptr<const SoundData> MakeStreamPlayback(std::unique_ptr<SoundProducer> producer);
    std::unique_ptr<SoundProducer> MakeProducer();
    // Reads the format of a clip that streams from its file range or its kept bytes; it stays unknown when they do
    // not decode.
    void ReadStreamFormat();
    // The format of a streamed clip, once it is known; refreshes that of a download.
    const SoundFormat& GetStreamFormat();
    // Decodes a whole download once it has arrived.
    void UpdateDownload();

    Kind m_Kind = Kind::Inline;
    std::shared_ptr<const SoundData> m_Sound;
    // A compressed clip's encoded sound, shared with the streams that play it, which may outlive the clip.
    std::shared_ptr<const dynamic_array<std::uint8_t>> m_EncodedSound;
    SoundFormat m_StreamFormat;
    std::shared_ptr<SoundDownload> m_Download;
    // A download's first stream, made when the clip is, so that it is read before the first play.
    std::shared_ptr<const SoundData> m_FirstPlayback;
    // The first playback once a source took it before its stream had read the format: the clip learns the format
    // from it, so that later playbacks can start.
    std::shared_ptr<const SoundData> m_HandedPlayback;
    ProducerFactory m_MakeScriptProducer;
    bool m_IsDownloadDecoded = false;
};
