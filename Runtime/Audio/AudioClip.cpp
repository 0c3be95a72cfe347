#include "Audio/AudioClip.h"

#include "Audio/SoundDecoder.h"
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
    transfer.Transfer(m_Format, "m_Format", kMetaNotEditable);
    transfer.Transfer(m_Type, "m_Type", kMetaNotEditable);
    transfer.Transfer(m_3D, "m_3D", kMetaNotEditable);
    transfer.Transfer(m_UseHardware, "m_UseHardware", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_Stream, "m_Stream", kMetaNotEditable);
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Stream == kStreamFromImage)
            transfer.SetActiveResourceImage(ResourceImageKind::Streamed);
        if (transfer.HasActiveResourceImage())
        {
            // Only where the bytes lie is stored here; they are read when the sound is built.
            const StreamedResource resource = transfer.ReadStreamedResource();
            m_StreamLocation = {resource.offset, resource.size, resource.path};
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
    if ((static_cast<std::uint32_t>(mode) & static_cast<std::uint32_t>(LoadMode::FromLoadingThread)) == 0)
        BuildSound();
}

void AudioClip::BuildSound()
{
    if (m_MadeByScript)
        return;
    if (!m_StreamLocation.path.empty())
        m_Sound =
            DecodeSoundFileRange(m_StreamLocation.path, m_StreamLocation.offset, m_StreamLocation.size, GetName());
    else if (!m_AudioData.empty())
        m_Sound = DecodeSound({m_AudioData.data(), m_AudioData.size()}, GetName());
    else
        m_Sound = nullptr;
    m_AudioData.clear_dealloc();
}

void AudioClip::InitFromScript(int lengthSamples, int channels, int frequency, bool is3D, bool stream)
{
    m_MadeByScript = true;
    m_ScriptStream = stream;
    m_3D = is3D;
    auto sound = std::make_shared<SoundData>();
    sound->channels = std::clamp(channels, 1, 8);
    sound->frequency = std::clamp(frequency, 1, 192000);
    sound->samples.assign(static_cast<std::size_t>(std::max(lengthSamples, 0)) * sound->channels, 0.0f);
    m_Sound = std::move(sound);
}

void AudioClip::FillFromReader(const SampleReader& read, std::size_t blockSamples)
{
    if (m_Sound == nullptr || blockSamples == 0)
        return;
    auto sound = std::make_shared<SoundData>(*m_Sound);
    const std::size_t block = blockSamples / sound->channels * sound->channels;
    for (std::size_t first = 0; first < sound->samples.size(); first += block)
    {
        const std::span<float> samples(sound->samples.data() + first, std::min(block, sound->samples.size() - first));
        if (!read(samples))
            std::fill(samples.begin(), samples.end(), 0.0f);
    }
    m_Sound = std::move(sound);
}

float AudioClip::GetLengthSeconds() const
{
    return m_Sound != nullptr ? static_cast<float>(static_cast<double>(m_Sound->GetFrameCount()) / m_Sound->frequency)
                              : 0.0f;
}

int AudioClip::GetSampleCount() const
{
    return m_Sound != nullptr ? static_cast<int>(m_Sound->GetFrameCount()) : 0;
}

int AudioClip::GetChannelCount() const
{
    return m_Sound != nullptr ? m_Sound->channels : 0;
}

int AudioClip::GetFrequency() const
{
    return m_Sound != nullptr ? m_Sound->frequency : 0;
}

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
    if (m_Sound == nullptr || offsetSamples < 0)
        return false;
    if (m_ScriptStream || !m_StreamLocation.path.empty())
    {
        LogError("Cannot set data on streamed sample", GetInstanceID());
        return false;
    }
    const std::int64_t frames = static_cast<std::int64_t>(data.size()) / m_Sound->channels;
    const std::int64_t room = std::max<std::int64_t>(m_Sound->GetFrameCount() - offsetSamples, 0);
    const std::int64_t written = std::min(frames, room);
    if (written < frames)
        LogWarning(Format("Data too long to fit the audioclip: %s. %i sample(s) discarded", GetName(),
                          static_cast<int>(frames - written)),
                   GetInstanceID());
    // The mixer may be reading the current sound: the written one replaces it whole.
    auto sound = std::make_shared<SoundData>(*m_Sound);
    std::copy_n(data.begin(), written * sound->channels,
                sound->samples.begin() + static_cast<std::ptrdiff_t>(offsetSamples) * sound->channels);
    m_Sound = std::move(sound);
    return true;
}
