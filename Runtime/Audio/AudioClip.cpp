/*
 * Turns stored bytes, a download or a script's samples into something the mixer can play. m_Kind
 * decides the path: a whole clip ends up with its frames in m_Sound, while a streamed one leaves
 * m_Sound null and gets its decoder from MakeProducer. CreatePlayback hides the difference by
 * returning SoundData either way. A streamed clip counts as playable once m_StreamFormat has more
 * than zero channels. The state of a download moves on when the clip is queried, through
 * UpdateDownload or GetStreamFormat.
 */
#include "Audio/AudioClip.h"

#include "Audio/SoundDecoder.h"
#include "Audio/SoundFileProducer.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>

AudioClip::AudioClip(MemoryLabel label) : NamedObject(label) {}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.TransferWithTypeName(m_Format, "m_Format", "SInt32", kMetaNotEditable);
    transfer.TransferWithTypeName(m_Type, "m_Type", "SInt32", kMetaNotEditable);
    transfer.Transfer(m_3D, "m_3D", kMetaNotEditable);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kMetaNotEditable);
    // Pads after the two flags so that the integer that follows is aligned again; the stored
    // layout depends on this position.
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kMetaNotEditable);
    if constexpr (TransferFunction::IsReading())
    {
        // m_Stream has to be read by now, since its value selects the image.
        if (m_Stream == kStreamFromImage)
            transfer.SetActiveResourceImage(ResourceImageKind::Streamed);
        if (transfer.HasActiveResourceImage())
        {
            // Only where the bytes lie is stored here; they are read when the sound is built.
            const StreamedResource resource = transfer.ReadStreamedResource();
            m_StreamLocation = {resource.offset, resource.size, resource.path};
            // m_AudioData is not read on this path; BuildSound tests the location's path before it
            // looks at inline data.
            return;
        }
    }
    transfer.Transfer(m_AudioData, "m_AudioData");
    transfer.Align();
}
INSTANTIATE_OBJECT_TRANSFER(AudioClip);

void AudioClip::OnLoadedThreaded()
{
    BuildSound();
}

void AudioClip::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // With this flag, OnLoadedThreaded has already built the sound. Building an inline clip again
    // would lose it: the first run released m_AudioData, so a second would clear m_Sound and find
    // nothing to decode.
    if ((static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(LoadMode::FromLoadingThread)) == 0)
        BuildSound();
}

void AudioClip::BuildSound()
{
    // These kinds get their sound from InitFromScript or InitFromDownload, so a rebuild from
    // stored data must not reset them.
    if (m_Kind == Kind::Script || m_Kind == Kind::ScriptStream || m_Kind == Kind::Download ||
        m_Kind == Kind::DownloadStream)
        return;
    m_Sound = nullptr;
    m_StreamFormat = {};
    m_EncodedSound = nullptr;
    m_Kind = Kind::Inline;
    if (!m_StreamLocation.path.empty())
    {
        // Decoded as it plays; only the format is read now, which also checks that the range lies in the file.
        m_Kind = Kind::FileStream;
        ReadStreamFormat();
    }
    else if (m_Stream == kStreamCompressed && !m_AudioData.empty())
    {
        // Decoded as it plays from the bytes kept; only the format is read now, which also checks them.
        m_Kind = Kind::MemoryStream;
        m_EncodedSound = std::make_shared<const dynamic_array<std::uint8_t>>(std::move(m_AudioData));
        ReadStreamFormat();
    }
    else if (!m_AudioData.empty())
    {
        m_Sound = DecodeSound({m_AudioData.data(), m_AudioData.size()}, GetName());
    }
    // A compressed clip's bytes have already moved to m_EncodedSound; an inline clip's encoded
    // copy is freed here after decoding.
    m_AudioData.clear_dealloc();
}

// Opens a throwaway producer for its format alone. m_Kind and its source must be set first, since
// MakeProducer picks by them. If Open fails, the format stays at zero channels and CreatePlayback
// returns null.
void AudioClip::ReadStreamFormat()
{
    std::unique_ptr<SoundProducer> probe = MakeProducer();
    SoundFormat format;
    if (probe->Open(format))
        m_StreamFormat = format;
}

// Null for the kinds that do not stream and for a script stream without a factory;
// MakeStreamPlayback passes that null on.
std::unique_ptr<SoundProducer> AudioClip::MakeProducer()
{
    switch (m_Kind)
    {
    case Kind::FileStream:
        return MakeEncodedSoundProducer(
            MakeFileRangeSource(m_StreamLocation.path, m_StreamLocation.offset, m_StreamLocation.size, GetName()),
            GetName());
    case Kind::MemoryStream:
        return MakeEncodedSoundProducer(MakeMemorySource(m_EncodedSound), GetName());
    case Kind::DownloadStream:
        return MakeEncodedSoundProducer(MakeDownloadSource(m_Download), GetSoundName());
    case Kind::ScriptStream:
        return m_MakeScriptProducer ? m_MakeScriptProducer() : nullptr;
    default:
        return nullptr;
    }
}

std::string AudioClip::GetSoundName() const
{
    const std::string name = GetName();
    return name.empty() && m_Download != nullptr ? m_Download->GetAddress() : name;
}

// The result carries a stream instead of samples. The format passed to the stream may still be
// unknown, as for a download's first playback.
std::shared_ptr<const SoundData> AudioClip::MakeStreamPlayback(std::unique_ptr<SoundProducer> producer)
{
    if (producer == nullptr)
        return nullptr;
    auto sound = std::make_shared<SoundData>();
    sound->stream = std::make_shared<SoundStream>(std::move(producer), m_StreamFormat, GetSoundName());
    return sound;
}

std::shared_ptr<const SoundData> AudioClip::CreatePlayback()
{
    switch (m_Kind)
    {
    case Kind::FileStream:
    case Kind::MemoryStream:
    case Kind::ScriptStream:
        return m_StreamFormat.channels > 0 ? MakeStreamPlayback(MakeProducer()) : nullptr;
    case Kind::DownloadStream:
        // One play takes the stream made in advance, and the exchange empties the slot. If its
        // format is still unknown, a second play gets null until GetStreamFormat learns it; after
        // that each play gets a stream of its own.
        if (m_FirstPlayback != nullptr)
        {
            if (GetStreamFormat().channels == 0)
                m_HandedPlayback = m_FirstPlayback;
            return std::exchange(m_FirstPlayback, nullptr);
        }
        return GetStreamFormat().channels > 0 ? MakeStreamPlayback(MakeProducer()) : nullptr;
    case Kind::Download:
        UpdateDownload();
        return m_Sound;
    default:
        return m_Sound;
    }
}

const SoundFormat& AudioClip::GetStreamFormat()
{
    if (m_Kind != Kind::DownloadStream || m_StreamFormat.channels != 0)
        return m_StreamFormat;
    const std::shared_ptr<const SoundData>& first = m_FirstPlayback != nullptr ? m_FirstPlayback : m_HandedPlayback;
    if (first != nullptr && first->stream->IsReady())
    {
        // Copied before the playback is let go, since the reference may be to m_HandedPlayback
        // itself.
        m_StreamFormat = first->stream->GetFormat();
        m_HandedPlayback = nullptr;
    }
    return m_StreamFormat;
}

void AudioClip::UpdateDownload()
{
    if (m_Kind != Kind::Download || m_IsDownloadDecoded)
        return;
    const SoundDownload::Progress progress = m_Download->Read(0, nullptr, 0);
    if (!progress.done)
        return;
    // Set before the outcome is known, so a failed or undecodable download is reported once and
    // not tried again at every query.
    m_IsDownloadDecoded = true;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(progress.received, 0)));
    m_Download->Read(0, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    if (progress.failed)
        LogError(Format("The sound '%s' did not arrive whole", GetSoundName().c_str()), GetInstanceID());
    else
        m_Sound = DecodeSound(bytes, GetSoundName());
}

bool AudioClip::InitFromDownload(std::shared_ptr<SoundDownload> download, bool stream, AudioType type)
{
    const std::string address = download->GetAddress();
    if (type == AudioType::Unknown)
        type = GetAudioTypeFromAddress(address);
    if (type == AudioType::Unknown)
    {
        LogError(
            Format("Unable to determine the audio type from the URL (%s) . Please specify the type.", address.c_str()));
        return false;
    }
    if (stream && IsTrackerAudioType(type))
    {
        LogError("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before "
                 "they can play.");
        return false;
    }
    m_Type = static_cast<int>(type);
    m_Stream = stream ? 1 : 0;
    m_Download = std::move(download);
    m_Kind = stream ? Kind::DownloadStream : Kind::Download;
    // The kind and the download are set above because MakeProducer reads both.
    if (stream)
        m_FirstPlayback = MakeStreamPlayback(MakeProducer());
    return true;
}

// Arguments out of range are clamped, not refused: zero channels become one and a negative length
// becomes zero frames. Samples are interleaved, so 1000 stereo frames take 2000 floats. A streamed
// clip gets only its format here and needs SetScriptProducer before it can play.
void AudioClip::InitFromScript(int lengthSamples, int channels, int frequency, bool is3D, bool stream)
{
    m_Kind = stream ? Kind::ScriptStream : Kind::Script;
    m_3D = is3D;
    m_Stream = stream ? 1 : 0;
    auto sound = std::make_shared<SoundData>();
    sound->channels = std::clamp(channels, 1, SoundStream::kMaxChannels);
    sound->frequency = std::clamp(frequency, 1, 192000);
    m_StreamFormat = {sound->channels, sound->frequency, std::max(lengthSamples, 0)};
    if (!stream)
        sound->samples.assign(static_cast<std::size_t>(std::max(lengthSamples, 0)) * sound->channels, 0.0f);
    m_Sound = stream ? nullptr : std::move(sound);
}

void AudioClip::SetScriptProducer(ProducerFactory makeProducer)
{
    m_MakeScriptProducer = std::move(makeProducer);
}

void AudioClip::FillFromReader(const SampleReader& read, std::size_t blockSamples)
{
    if (m_Sound == nullptr || blockSamples == 0)
        return;
    // Filled in a copy and swapped in at the end, so a playback that holds the old sound never
    // sees it half filled.
    auto sound = std::make_shared<SoundData>(*m_Sound);
    // Rounds down to whole frames, with one frame as the least: 4096 samples at 6 channels give
    // 682 frames, or 4092 samples.
    const std::size_t block = std::max<std::size_t>(blockSamples / sound->channels, 1) * sound->channels;
    for (std::size_t first = 0; first < sound->samples.size(); first += block)
    {
        const std::span<float> samples(sound->samples.data() + first, std::min(block, sound->samples.size() - first));
        if (!read(samples))
            std::fill(samples.begin(), samples.end(), 0.0f);
    }
    m_Sound = std::move(sound);
}

bool AudioClip::IsReadyToPlay()
{
    UpdateDownload();
    return IsStreamed() ? GetStreamFormat().channels > 0 : m_Sound != nullptr;
}

float AudioClip::GetLengthSeconds()
{
    const int frequency = GetFrequency();
    // Divides in double, as a float cannot hold every large frame count exactly; 66150 frames at
    // 44100 give 1.5 seconds.
    return frequency > 0 ? static_cast<float>(static_cast<double>(GetSampleCount()) / frequency) : 0.0f;
}

// Counts frames, not single samples: one second of stereo at 44100 gives 44100.
int AudioClip::GetSampleCount()
{
    UpdateDownload();
    if (IsStreamed())
        return static_cast<int>(std::clamp<std::int64_t>(GetStreamFormat().frames, 0, INT32_MAX));
    return m_Sound != nullptr ? static_cast<int>(m_Sound->GetFrameCount()) : 0;
}

int AudioClip::GetChannelCount()
{
    UpdateDownload();
    return IsStreamed() ? GetStreamFormat().channels : m_Sound != nullptr ? m_Sound->channels : 0;
}

int AudioClip::GetFrequency()
{
    UpdateDownload();
    return IsStreamed() ? GetStreamFormat().frequency : m_Sound != nullptr ? m_Sound->frequency : 0;
}

// Works in whole frames: with 2 channels, a span of 5 floats asks for 2 frames and its last float
// stays zero. On a sound of 4 frames, offset 3 starts at sample 6, so 2 samples are copied and 3
// zeros remain.
bool AudioClip::GetData(std::span<float> data, int offsetSamples) const
{
    if (m_Sound == nullptr || offsetSamples < 0)
        return false;
    const std::size_t first = static_cast<std::size_t>(offsetSamples) * m_Sound->channels;
    const std::size_t frames = data.size() / m_Sound->channels;
    std::fill(data.begin(), data.end(), 0.0f);
    if (first < m_Sound->samples.size())
    {
        const std::size_t count = std::min(frames * m_Sound->channels, m_Sound->samples.size() - first);
        std::copy_n(m_Sound->samples.begin() + static_cast<std::ptrdiff_t>(first), count, data.begin());
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    if (!IsStreamed() && (m_Sound == nullptr || offsetSamples < 0))
        return false;
    if (IsStreamed())
    {
        LogError("Cannot set data on streamed sample", GetInstanceID());
        return false;
    }
    if (offsetSamples < 0)
        return false;
    const std::int64_t frames = static_cast<std::int64_t>(data.size()) / m_Sound->channels;
    // An offset past the end gives no room rather than a negative count. With 10 frames, offset 8
    // and data for 5 frames, 2 are written and 3 are reported as discarded.
    const std::int64_t room = std::max<std::int64_t>(m_Sound->GetFrameCount() - offsetSamples, 0);
    const std::int64_t written = std::min(frames, room);
    if (written < frames)
        LogWarning(Format("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                          static_cast<int>(frames - written)),
                   GetInstanceID());
    // The mixer may be reading the current sound: the written one replaces it whole.
    if (written <= 0)
        return true;
    auto sound = std::make_shared<SoundData>(*m_Sound);
    std::copy_n(data.begin(), written * sound->channels,
                sound->samples.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * sound->channels);
    m_Sound = std::move(sound);
    return true;
}
