/*
 * Plays a score through FluidSynth into interleaved stereo samples, cuts excerpts from them and
 * encodes them as Ogg Vorbis in memory. RenderScore turns the notes into on and off events sorted
 * by frame, then alternates between synthesising up to an event and sending it, since the
 * synthesiser's time moves only as samples are drawn from it. The encoder writes through
 * libsndfile's virtual file calls into a MemoryFile, whose pages are then renumbered, so that no
 * stream number chosen by the encoder remains in the bytes.
 */
#include "Tools/Builder/ScoreRenderer.h"

#include "Tools/Builder/SourceNode.h"

#include <fluidsynth.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace
{
// The synthesiser's output level: the full band of a song stays below clipping.
constexpr double kSynthGain = 0.8;
constexpr int kPolyphony = 256;
// How long the end of the tail fades, and the level below which the end counts as silence.
constexpr double kFadeSeconds = 0.05;
// This is about 78 decibels below full scale.
constexpr float kSilence = 1.0f / 8192;
// How long an excerpt's end fades out; its start fades in as quickly as the tail's end fades.
constexpr double kExcerptFadeSeconds = 1.0;
// From 0, the lowest, to 1, the highest: about 128 kilobits a second for music.
constexpr double kVorbisQuality = 0.4;
// Every stream has this number, where the encoder would choose one by the clock.
constexpr std::uint32_t kOggStreamNumber = 0x4d6f726b;
constexpr int kControlVolume = 7;
constexpr int kControlPan = 10;
constexpr int kControlReverb = 91;
constexpr int kControlChorus = 93;

struct SynthEvent
{
    std::int64_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

struct SettingsDeleter
{
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter
{
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

std::unique_ptr<fluid_synth_t, SynthDeleter> CreateSynth(fluid_settings_t* settings)
{
    // The settings are made before the synthesiser, which reads them when it is created.
    fluid_settings_setnum(settings, "synth.sample-rate", RenderedSound::kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", kSynthGain);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings));
    if (synth == nullptr)
        throw BuildError("the synthesiser cannot be made");
    const std::string path(kSoundFontPath);
    // The last argument resets the channels' presets, so that they are taken from the font just
    // loaded.
    if (fluid_synth_sfload(synth.get(), path.c_str(), 1) == FLUID_FAILED)
        throw BuildError("the sound font " + path + " cannot be read: the package fluid-soundfont-gm holds it");
    return synth;
}

std::vector<SynthEvent> ListEvents(const Score& score, const std::vector<bool>& plays)
{
    // Each time is worked out from the start of the score instead of being added up from lengths,
    // so rounding errors do not pile up over a long piece.
    const auto frameAt = [&](double beat) {
        return static_cast<std::int64_t>(std::llround(score.tempo.GetSeconds(beat) * RenderedSound::kSampleRate));
    };
    std::vector<SynthEvent> events;
    for (const ScoreNote& note : score.notes)
    {
        if (!plays[note.instrument])
            continue;
        const int channel = score.instruments[note.instrument].channel;
        events.push_back({frameAt(note.beat), true, channel, note.key, note.velocity});
        events.push_back({frameAt(note.beat + note.length), false, channel, note.key, 0});
    }
    // A note that ends where the next of the same key begins is let go first.
    std::stable_sort(events.begin(), events.end(), [](const SynthEvent& a, const SynthEvent& b) {
        // In the other order the release would stop the new note, as both have the same channel
        // and key. Events that tie keep the order of the score.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return events;
}

// Appends the next frames as pairs of left and right. With 0 frames it does nothing, which is what
// lets events at the same frame follow each other without a gap.
void Synthesise(fluid_synth_t* synth, std::int64_t frames, std::vector<float>& samples)
{
    constexpr int kBlockFrames = 4096;
    std::vector<float> left(kBlockFrames);
    std::vector<float> right(kBlockFrames);
    while (frames > 0)
    {
        const int count = static_cast<int>(std::min<std::int64_t>(frames, kBlockFrames));
        fluid_synth_write_float(synth, count, left.data(), 0, 1, right.data(), 0, 1);
        for (int frame = 0; frame < count; ++frame)
        {
            samples.push_back(left[frame]);
            samples.push_back(right[frame]);
        }
        frames -= count;
    }
}

// Ogg's page checksum: CRC-32 of polynomial 0x04c11db7, unreflected, from 0.
std::uint32_t OggChecksum(const std::uint8_t* bytes, std::size_t size)
{
    std::uint32_t crc = 0;
    for (std::size_t index = 0; index < size; ++index)
    {
        // Unreflected means that the highest bit goes first, so each byte enters at the top of the
        // register.
        crc ^= static_cast<std::uint32_t>(bytes[index]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Gives every page the fixed stream number and its checksum again.
void NumberOggStream(std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t kHeaderSize = 27;
    constexpr std::size_t kSerialOffset = 14;
    constexpr std::size_t kChecksumOffset = 22;
    constexpr std::size_t kSegmentCountOffset = 26;
    std::size_t page = 0;
    while (page + kHeaderSize <= bytes.size())
    {
        if (std::memcmp(&bytes[page], "OggS", 4) != 0)
            throw BuildError("the encoder wrote no Ogg page");
        const std::size_t segments = bytes[page + kSegmentCountOffset];
        // A page is its header, a table with one byte for each segment, and the segments
        // themselves, whose sizes the table gives. Two segments of 255 and 10 bytes make 27 + 2 +
        // 265 = 294.
        std::size_t size = kHeaderSize + segments;
        // The second condition keeps a table that is cut off from being read past the end; the
        // check below then reports the page.
        for (std::size_t segment = 0; segment < segments && page + kHeaderSize + segment < bytes.size(); ++segment)
            size += bytes[page + kHeaderSize + segment];
        if (page + size > bytes.size())
            throw BuildError("the encoder wrote a short Ogg page");
        for (int shift = 0; shift < 4; ++shift)
        {
            // Both fields are stored lowest byte first.
            bytes[page + kSerialOffset + shift] = static_cast<std::uint8_t>(kOggStreamNumber >> (8 * shift));
            bytes[page + kChecksumOffset + shift] = 0;
        }
        // The checksum covers the whole page with its own field as zeros, so the field is cleared
        // and the stream number set before this.
        const std::uint32_t crc = OggChecksum(&bytes[page], size);
        for (int shift = 0; shift < 4; ++shift)
            bytes[page + kChecksumOffset + shift] = static_cast<std::uint8_t>(crc >> (8 * shift));
        page += size;
    }
}

// The encoder's output, in memory.
struct MemoryFile
{
    // The position stays between 0 and the size of these bytes, which keeps the count in Read from
    // going negative.
    std::vector<std::uint8_t> bytes;
    sf_count_t position = 0;

    static sf_count_t Length(void* self) { return static_cast<sf_count_t>(Self(self).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self)
    {
        MemoryFile& file = Self(self);
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : Length(self);
        file.position = std::clamp<sf_count_t>(base + offset, 0, Length(self));
        return file.position;
    }
    static sf_count_t Read(void* data, sf_count_t count, void* self)
    {
        MemoryFile& file = Self(self);
        const sf_count_t read = std::min(count, Length(self) - file.position);
        std::memcpy(data, file.bytes.data() + file.position, static_cast<std::size_t>(read));
        file.position += read;
        return read;
    }
    // Overwrites what lies at the position and grows the file only by what reaches past its end,
    // so the encoder may seek back and write again.
    static sf_count_t Write(const void* data, sf_count_t count, void* self)
    {
        MemoryFile& file = Self(self);
        const auto end = static_cast<std::size_t>(file.position + count);
        if (file.bytes.size() < end)
            file.bytes.resize(end);
        std::memcpy(file.bytes.data() + file.position, data, static_cast<std::size_t>(count));
        file.position += count;
        return count;
    }
    static sf_count_t Tell(void* self) { return Self(self).position; }

private:
    static MemoryFile& Self(void* self) { return *static_cast<MemoryFile*>(self); }
};
} // namespace

RenderedSound RenderScore(const Score& score, const std::vector<std::string>& onlyInstruments)
{
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    // Declared after the settings, the synthesiser is destroyed before them, as it must be.
    const auto synth = CreateSynth(settings.get());
    std::vector<bool> plays;
    for (const ScoreInstrument& instrument : score.instruments)
    {
        // An empty list means that all play. Instruments left out are still set up, but ListEvents
        // drops their notes; it looks them up by index, so there must be one entry for each
        // instrument.
        plays.push_back(onlyInstruments.empty() || std::ranges::count(onlyInstruments, instrument.name) > 0);
        if (!instrument.drums)
            fluid_synth_program_change(synth.get(), instrument.channel, instrument.program);
        fluid_synth_cc(synth.get(), instrument.channel, kControlVolume, instrument.volume);
        fluid_synth_cc(synth.get(), instrument.channel, kControlPan, instrument.pan);
        fluid_synth_cc(synth.get(), instrument.channel, kControlReverb, instrument.reverb);
        fluid_synth_cc(synth.get(), instrument.channel, kControlChorus, 0);
    }

    RenderedSound sound;
    std::int64_t frame = 0;
    for (const SynthEvent& event : ListEvents(score, plays))
    {
        // The events are sorted, so the difference does not go below 0, and the notes of a chord
        // start at the same frame.
        Synthesise(synth.get(), event.frame - frame, sound.samples);
        frame = event.frame;
        if (event.on)
            fluid_synth_noteon(synth.get(), event.channel, event.key, event.velocity);
        else
            fluid_synth_noteoff(synth.get(), event.channel, event.key);
    }
    const auto end =
        static_cast<std::int64_t>(std::llround(score.tempo.GetSeconds(score.lengthBeats) * RenderedSound::kSampleRate));
    // The last event may lie slightly past the end of the form, because parts may overrun their
    // section within the tolerance; nothing is added then.
    Synthesise(synth.get(), std::max<std::int64_t>(end - frame, 0), sound.samples);
    const auto tailFrames = static_cast<std::int64_t>(std::llround(score.tailSeconds * RenderedSound::kSampleRate));
    Synthesise(synth.get(), tailFrames, sound.samples);
    // The fade is no longer than the tail. Without a tail it has 0 frames, the loop below does not
    // run, and nothing is divided by 0.
    const auto fadeFrames = std::min<std::int64_t>(tailFrames, std::llround(kFadeSeconds * RenderedSound::kSampleRate));
    const std::size_t fadeStart =
        sound.samples.size() - static_cast<std::size_t>(fadeFrames) * RenderedSound::kChannels;
    for (std::size_t index = fadeStart; index < sound.samples.size(); ++index)
    {
        // At the first sample of the fade this equals fadeFrames, so the gain starts at 1 and
        // falls evenly from there.
        const auto left = static_cast<float>((sound.samples.size() - index) / RenderedSound::kChannels);
        sound.samples[index] *= left / static_cast<float>(fadeFrames);
    }

    // The end is cut after the last frame that is not silent.
    const auto loud = std::find_if(sound.samples.rbegin(), sound.samples.rend(),
                                   [](float sample) { return std::abs(sample) >= kSilence; });
    // This counts the samples up to and including the last loud one, and the next line rounds it
    // up to whole frames: with two channels, 7 becomes 8. If all is silent it is 0, which leads to
    // the error below.
    const auto kept = static_cast<std::size_t>(sound.samples.rend() - loud);
    sound.samples.resize((kept + RenderedSound::kChannels - 1) / RenderedSound::kChannels * RenderedSound::kChannels);
    if (sound.samples.empty())
        throw BuildError("the score plays nothing that can be heard");
    return sound;
}

RenderedSound CutExcerpt(const RenderedSound& sound, std::size_t firstFrame, std::size_t frameCount)
{
    // A start past the end gives an empty excerpt, and a count that is too large stops at the end
    // of the sound.
    const std::size_t first = std::min(firstFrame, sound.GetFrameCount());
    const std::size_t count = std::min(frameCount, sound.GetFrameCount() - first);
    RenderedSound excerpt;
    const auto start = sound.samples.begin() + static_cast<std::ptrdiff_t>(first * RenderedSound::kChannels);
    excerpt.samples.assign(start, start + static_cast<std::ptrdiff_t>(count * RenderedSound::kChannels));
    const auto fadeIn = static_cast<std::size_t>(std::llround(kFadeSeconds * RenderedSound::kSampleRate));
    const auto fadeOut = static_cast<std::size_t>(std::llround(kExcerptFadeSeconds * RenderedSound::kSampleRate));
    for (std::size_t frame = 0; frame < count; ++frame)
    {
        // The gain is 0 at the first frame and rises to 1. If the excerpt is so short that the two
        // fades overlap, the smaller gain counts.
        const float in = frame < fadeIn ? static_cast<float>(frame) / static_cast<float>(fadeIn) : 1.0f;
        const std::size_t left = count - frame;
        const float out = left < fadeOut ? static_cast<float>(left) / static_cast<float>(fadeOut) : 1.0f;
        for (int channel = 0; channel < RenderedSound::kChannels; ++channel)
            excerpt.samples[frame * RenderedSound::kChannels + channel] *= std::min(in, out);
    }
    return excerpt;
}

std::vector<std::uint8_t> EncodeOggVorbis(const RenderedSound& sound)
{
    // The encoder keeps a pointer to this and writes to it until sf_close returns, so it must live
    // at least that long.
    MemoryFile file;
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Tell};
    SF_INFO info{};
    info.samplerate = RenderedSound::kSampleRate;
    info.channels = RenderedSound::kChannels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (out == nullptr)
        throw BuildError(std::string("the Ogg Vorbis encoder cannot start: ") + sf_strerror(nullptr));
    double quality = kVorbisQuality;
    // The quality has to be set before the first samples are written.
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // The encoder takes a block at a time.
    constexpr sf_count_t kBlockFrames = 4096;
    const auto frames = static_cast<sf_count_t>(sound.GetFrameCount());
    sf_count_t written = 0;
    while (written < frames)
    {
        const sf_count_t count = std::min(kBlockFrames, frames - written);
        if (sf_writef_float(out, sound.samples.data() + written * RenderedSound::kChannels, count) != count)
            break;
        written += count;
    }
    // Closing writes out what the encoder still holds, so the pages are complete only after it. It
    // also comes before the check, so that the encoder is released when that throws.
    sf_close(out);
    if (written != frames)
        throw BuildError("the Ogg Vorbis encoder stopped early");
    NumberOggStream(file.bytes);
    // Without the move the bytes would be copied, since they are a member of a local and not the
    // local itself.
    return std::move(file.bytes);
}
