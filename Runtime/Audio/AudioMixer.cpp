/*
 * Carries sounds from main-thread calls into the output thread's frames, and reports back what was
 * played. Calls such as Play and Stop keep the shared pointer in a main-thread list and put a raw
 * pointer into the command ring. Mix runs those commands, sums the voices block by block, and
 * publishes each voice's state and the clock under sequence counters that readers retry on. The
 * counts of commands posted and drained tie the two sides together: CollectSounds frees a replaced
 * sound or filter once the drained count has reached the command that replaced it.
 */
#include "Audio/AudioMixer.h"

#include "Core/Log/Log.h"

#include <algorithm>
#include <cmath>

AudioMixer::AudioMixer(int outputRate)
    : m_OutputRate(outputRate), m_VoiceBlock(std::size_t{kBlockFrames} * kOutputChannels)
{
    // Every tap, like the voice block of 512 * 2 = 1024 floats above, is allocated here, because
    // Mix must not allocate.
    for (int voice = 0; voice < kVoiceCount; ++voice)
        m_VoiceTaps.push_back(std::make_unique<SampleTap>(kVoiceTapFrames));
}

AudioMixer::~AudioMixer() = default;

int AudioMixer::AcquireVoice()
{
    // The lowest free number wins. The taken flags belong to the main thread alone; the output
    // thread reports a finished one-shot through m_OneShotDone instead of clearing them itself.
    for (int voice = 0; voice < kVoiceCount; ++voice)
    {
        if (!m_VoiceTaken[voice])
        {
            m_VoiceTaken[voice] = true;
            m_VoiceIsOneShot[voice] = false;
            return voice;
        }
    }
    return -1;
}

void AudioMixer::ReleaseVoice(int voice)
{
    // A number that is out of range or not taken is ignored, so a second release does not stop
    // anything.
    if (voice < 0 || voice >= kVoiceCount || !m_VoiceTaken[voice])
        return;
    // Both commands enter the ring before the number is free again. Whatever the next owner posts
    // comes after them and is run after them, so it does not lose its own sound or filter to this
    // release.
    Stop(voice);
    SetFilter(voice, nullptr);
    m_VoiceTaken[voice] = false;
}

void AudioMixer::Play(int voice, std::shared_ptr<const SoundData> sound, double position, std::int64_t startFrame,
                      const VoiceSettings& settings)
{
    if (voice < 0 || voice >= kVoiceCount)
        return;
    // The raw pointer is taken before the shared pointer is moved from below; the command carries
    // this one to the output thread.
    const SoundData* playing = sound.get();
    std::uint32_t generation = 0;
    if (playing != nullptr && playing->stream != nullptr)
    {
        // Asked here, not in the mix, so that the stream decodes from there before the mix needs it.
        playing->stream->SetLooping(settings.loop);
        // Whole frames are requested, and a negative position counts as 0: 10.7 asks for frame 10.
        // The voice keeps the fraction for blending. The generation travels in the command so that
        // the voice reads the frames decoded for this start and not those of an earlier one.
        generation = playing->stream->RequestStart(static_cast<std::int64_t>(std::max(position, 0.0)));
    }
    // The reference must be held before the command is posted, since Mix may pick up the raw
    // pointer as soon as it is in the ring.
    HoldSound(voice, std::move(sound));
    PostRelease({CommandKind::Play, voice, playing, position, startFrame, settings, generation});
}

void AudioMixer::Stop(int voice)
{
    if (voice < 0 || voice >= kVoiceCount)
        return;
    LetGoOfSound(voice);
    PostRelease({CommandKind::Stop, voice, nullptr, 0.0, 0, {}});
}

void AudioMixer::SetPaused(int voice, bool paused)
{
    if (voice >= 0 && voice < kVoiceCount)
        Post({paused ? CommandKind::Pause : CommandKind::Resume, voice, nullptr, 0.0, 0, {}});
}

void AudioMixer::Seek(int voice, double position)
{
    if (voice < 0 || voice >= kVoiceCount)
        return;
    std::uint32_t generation = 0;
    // Looks at the sound the main thread gave the voice last, even if Mix has not started it yet;
    // the ring keeps the order, so the seek runs after that play. A decoded sound has no stream
    // and its generation stays 0, which its mixing does not read.
    if (SoundStream* stream = FindHeldStream(voice))
        generation = stream->RequestSeek(static_cast<std::int64_t>(std::max(position, 0.0)));
    Post({CommandKind::Seek, voice, nullptr, position, 0, {}, generation});
}

void AudioMixer::SetSettings(int voice, const VoiceSettings& settings)
{
    if (voice < 0 || voice >= kVoiceCount)
        return;
    if (SoundStream* stream = FindHeldStream(voice))
        stream->SetLooping(settings.loop);
    Post({CommandKind::Settings, voice, nullptr, 0.0, 0, settings});
}

void AudioMixer::SetFilter(int voice, std::shared_ptr<AudioVoiceFilter> filter)
{
    if (voice < 0 || voice >= kVoiceCount)
        return;
    // Must come before the new filter is added: it marks every entry of the voice as no longer
    // current, and would mark the new one too.
    LetGoOfFilter(voice);
    Command command;
    command.kind = CommandKind::Filter;
    command.voice = voice;
    command.filter = filter.get();
    // With a null filter nothing is held, but the command is still posted, as it is what takes the
    // old filter off the voice.
    if (filter != nullptr)
        m_HeldFilters.push_back({std::move(filter), voice});
    PostRelease(command);
}

void AudioMixer::PlayOneShot(std::shared_ptr<const SoundData> sound, float volume)
{
    if (sound == nullptr)
        return;
    const int voice = AcquireVoice();
    if (voice < 0)
    {
        LogWarning("Every voice of the mixer is playing; a one-shot sound was dropped");
        return;
    }
    m_VoiceIsOneShot[voice] = true;
    // Cleared before the command is posted, so that Mix can set it for this sound without the main
    // thread wiping that out afterwards.
    m_OneShotDone[voice].store(false, std::memory_order_relaxed);
    const SoundData* playing = sound.get();
    const std::uint32_t generation = playing->stream != nullptr ? playing->stream->RequestStart(0) : 0;
    HoldSound(voice, std::move(sound));
    // Start frame 0 has already been reached, so the sound begins with the next mix, at normal
    // pitch and without a loop.
    PostRelease({CommandKind::OneShot, voice, playing, 0.0, 0, {volume, 1.0f, false}, generation});
}

void AudioMixer::SetAllPaused(bool paused)
{
    m_AllPaused.store(paused, std::memory_order_release);
}

bool AudioMixer::Post(const Command& command)
{
    // Head and tail count commands since the start and are reduced to a slot only on access. With
    // tail 6 and head 1029 there are 1023 waiting and slot 1029 % 1024 = 5 is written; at head
    // 1030 the ring is full. Only one thread may post, as the slot is filled before the head is
    // moved.
    const std::size_t head = m_CommandHead.load(std::memory_order_relaxed);
    if (head - m_CommandTail.load(std::memory_order_acquire) >= kCommandCount)
    {
        // Nothing is mixing the commands away: keep the newest state where it matters most, in the voice's play.
        LogWarning("The mixer's command ring is full; a sound command was dropped");
        return false;
    }
    m_Commands[head % kCommandCount] = command;
    // The release store comes after the slot is written, and pairs with the acquire load in
    // RunCommands: Mix does not see the new count without the command.
    m_CommandHead.store(head + 1, std::memory_order_release);
    return true;
}

void AudioMixer::PostRelease(const Command& command)
{
    // A dropped command leaves the voice with what it had, so what was let go of stays held until a later one lands.
    if (!Post(command))
        return;
    // The head now counts this command as well. If it was the 8th ever posted, the entries let go
    // of are stamped 8 and can be freed once 8 commands have been drained.
    const std::uint64_t commands = m_CommandHead.load(std::memory_order_relaxed);
    if (command.kind == CommandKind::Filter)
        SettleReleases(m_HeldFilters, command.voice, commands);
    else
        SettleReleases(m_HeldSounds, command.voice, commands);
}

template <class T>
void AudioMixer::SettleReleases(std::vector<Held<T>>& held, int voice, std::uint64_t commands)
{
    // Entries that already have a stamp keep their earlier one. An entry whose own command was
    // dropped is still at kNotPosted, and takes the count of the next releasing command that gets
    // into the ring.
    for (Held<T>& entry : held)
        if (entry.voice == voice && !entry.current && entry.releasedAfter == kNotPosted)
            entry.releasedAfter = commands;
}

void AudioMixer::HoldSound(int voice, std::shared_ptr<const SoundData> sound)
{
    // Letting go first leaves at most one current entry per voice, which FindHeldStream relies on.
    // Playing the same sound again adds a second entry with its own release count.
    LetGoOfSound(voice);
    if (sound != nullptr)
        m_HeldSounds.push_back({std::move(sound), voice});
}

void AudioMixer::LetGoOfSound(int voice)
{
    for (HeldSound& held : m_HeldSounds)
        if (held.voice == voice)
            held.current = false;
}

void AudioMixer::LetGoOfFilter(int voice)
{
    for (HeldFilter& held : m_HeldFilters)
        if (held.voice == voice)
            held.current = false;
}

SoundStream* AudioMixer::FindHeldStream(int voice) const
{
    for (const HeldSound& held : m_HeldSounds)
        if (held.voice == voice && held.current && held.object->stream != nullptr)
            return held.object->stream.get();
    return nullptr;
}

void AudioMixer::WaitForStreams(double seconds)
{
    // The waits run one after another, so three slow streams can take three times `seconds`.
    // Sounds already let go of are skipped.
    for (const HeldSound& held : m_HeldSounds)
        if (held.current && held.object->stream != nullptr)
            held.object->stream->WaitUntilBuffered(seconds);
}

void AudioMixer::CollectSounds()
{
    for (int voice = 0; voice < kVoiceCount; ++voice)
    {
        // The acquire pairs with the release store in MixBlock, which comes after the voice has
        // dropped its sound.
        if (m_VoiceIsOneShot[voice] && m_OneShotDone[voice].load(std::memory_order_acquire))
        {
            m_OneShotDone[voice].store(false, std::memory_order_relaxed);
            m_VoiceIsOneShot[voice] = false;
            // Mix took the sound off the voice itself; what it has still to drain cannot give it back.
            LetGoOfSound(voice);
            SettleReleases(m_HeldSounds, voice, m_CommandHead.load(std::memory_order_relaxed));
            m_VoiceTaken[voice] = false;
        }
    }
    // Mix drains the commands at its start and runs none of a voice's old sound or filter after the one that
    // replaced it; the count it drained is stored once they have run.
    const std::uint64_t drained = m_CommandTail.load(std::memory_order_acquire);
    // An entry stamped 8 stays while 7 commands are drained and goes at 8. One at kNotPosted is
    // above any count reached and stays. The objects are therefore let go of here on the main
    // thread, not in Mix.
    const auto isFree = [&](const auto& held) { return !held.current && held.releasedAfter <= drained; };
    std::erase_if(m_HeldSounds, isFree);
    std::erase_if(m_HeldFilters, isFree);
}

AudioMixer::VoiceStatus AudioMixer::GetVoiceStatus(int voice) const
{
    if (voice < 0 || voice >= kVoiceCount)
        return {};
    const Published& published = m_Published[voice];
    for (;;)
    {
        // An odd count means Mix is in the middle of writing, and a changed count means it wrote
        // during the reads; either way the fields could belong to two different mixes, so they are
        // read again. Mix itself does not wait for readers.
        const std::uint32_t before = published.sequence.load();
        if ((before & 1) != 0)
            continue;
        VoiceStatus status;
        status.playing = published.playing.load();
        status.paused = published.paused.load();
        status.position = published.position.load();
        status.step = published.step.load();
        status.mixedFrames = published.mixedFrames.load();
        if (published.sequence.load() == before)
            return status;
    }
}

double AudioMixer::GetHeardPosition(int voice, double seconds) const
{
    const VoiceStatus status = GetVoiceStatus(voice);
    if (!status.playing)
        return -1.0;
    // With position 10000, step 0.5, 5000 frames mixed and the clock at 4800, 200 frames are still
    // to be heard and the result is 10000 - 200 * 0.5 = 9900. The clock is read after the status,
    // so a mix in between can put it ahead of mixedFrames; the difference is then held at 0.
    const double behind = std::max(static_cast<double>(status.mixedFrames) - GetClockFrames(seconds), 0.0);
    return std::max(status.position - behind * status.step, 0.0);
}

void AudioMixer::GetVoiceOutputData(int voice, std::span<float> samples, int channel) const
{
    if (voice >= 0 && voice < kVoiceCount)
        m_VoiceTaps[static_cast<std::size_t>(voice)]->Read(samples, channel);
    else
        std::fill(samples.begin(), samples.end(), 0.0f);
}

void AudioMixer::RunCommands()
{
    // The head is read once, so commands posted during the drain wait for the next mix and the
    // loop is bounded.
    const std::size_t head = m_CommandHead.load(std::memory_order_acquire);
    std::size_t tail = m_CommandTail.load(std::memory_order_relaxed);
    for (; tail != head; ++tail)
        RunCommand(m_Commands[tail % kCommandCount]);
    // Stored after the last command has run. An earlier store would let Post overwrite slots still
    // being read, and let CollectSounds free a sound that a voice still points to.
    m_CommandTail.store(tail, std::memory_order_release);
}

void AudioMixer::RunCommand(const Command& command)
{
    Voice& voice = m_Voices[command.voice];
    switch (command.kind)
    {
    case CommandKind::Play:
    case CommandKind::OneShot: {
        // The assignment below resets the whole voice, which also clears a pause. The filter is
        // saved around it because it belongs to the voice and outlasts its plays.
        AudioVoiceFilter* filter = voice.filter;
        voice = {command.sound, std::max(command.position, 0.0),     command.startFrame, command.settings,
                 false,         command.kind == CommandKind::OneShot};
        voice.generation = command.generation;
        voice.filter = filter;
        break;
    }
    case CommandKind::Filter:
        voice.filter = command.filter;
        break;
    case CommandKind::Stop:
        // The oneShot mark is left alone, so MixBlock still reports a stopped one-shot as done.
        voice.sound = nullptr;
        break;
    case CommandKind::Pause:
        voice.paused = true;
        break;
    case CommandKind::Resume:
        voice.paused = false;
        break;
    case CommandKind::Seek:
        voice.position = std::max(command.position, 0.0);
        // Changes together with the position: the generation names the decoded frames that begin
        // at the new place.
        voice.generation = command.generation;
        break;
    case CommandKind::Settings:
        voice.settings = command.settings;
        break;
    }
}

double AudioMixer::GetClockFrames(double seconds) const
{
    double frames = 0.0;
    for (;;)
    {
        const std::uint32_t before = m_ClockSequence.load();
        if ((before & 1) != 0)
            continue;
        const double start = static_cast<double>(m_ClockFrames.load());
        const double span = static_cast<double>(m_ClockSpan.load());
        const double since = (seconds - m_ClockSeconds.load()) * m_OutputRate;
        if (m_ClockSequence.load() != before)
            continue;
        // At 44100 Hz with start 8192 and span 1024, a reading 0.01 s after the mix began gives
        // 8192 + 441 = 8633. After 0.05 s the 2205 frames are cut to the span, giving 9216, so a
        // late mix makes the clock stand still instead of running ahead.
        frames = start + std::clamp(since, 0.0, span);
        break;
    }
    // Keeps the highest value handed out so far, across all threads. A failed exchange reloads
    // `last`, and the loop ends when this reading is stored or another thread has stored one at
    // least as high.
    double last = m_LastClock.load(std::memory_order_relaxed);
    while (frames > last && !m_LastClock.compare_exchange_weak(last, frames, std::memory_order_relaxed))
    {
    }
    return std::max(frames, last);
}

void AudioMixer::Mix(std::span<float> frames, double startSeconds)
{
    const std::uint32_t clockSequence = m_ClockSequence.load();
    // Odd from here until the store of + 2. Mix is the one writer, so a plain load and two stores
    // are enough.
    m_ClockSequence.store(clockSequence + 1);
    m_ClockFrames.store(m_MixedFrames.load());
    m_ClockSpan.store(static_cast<std::int64_t>(frames.size()) / kOutputChannels);
    m_ClockSeconds.store(startSeconds);
    m_ClockSequence.store(clockSequence + 2);

    RunCommands();
    const std::int64_t mixed = m_MixedFrames.load(std::memory_order_relaxed);
    const std::int64_t count = static_cast<std::int64_t>(frames.size()) / kOutputChannels;
    // A request of 1200 frames is mixed as blocks of 512, 512 and 176. Each gets its absolute
    // first frame, so a start frame can fall anywhere inside a block.
    for (std::int64_t done = 0; done < count; done += kBlockFrames)
    {
        const std::int64_t block = std::min<std::int64_t>(count - done, kBlockFrames);
        MixBlock(frames.subspan(static_cast<std::size_t>(done * kOutputChannels),
                                static_cast<std::size_t>(block * kOutputChannels)),
                 mixed + done);
    }
    m_Tap.Write(frames);
    // Must precede Publish, which copies this count next to each position; GetHeardPosition needs
    // the two to belong to the same mix.
    m_MixedFrames.store(mixed + count, std::memory_order_release);
    for (int number = 0; number < kVoiceCount; ++number)
        Publish(number);
    m_MixCount.fetch_add(1, std::memory_order_acq_rel);
}

void AudioMixer::MixBlock(std::span<float> frames, std::int64_t firstFrame)
{
    std::fill(frames.begin(), frames.end(), 0.0f);
    const std::int64_t count = static_cast<std::int64_t>(frames.size()) / kOutputChannels;
    const bool allPaused = m_AllPaused.load(std::memory_order_acquire);
    // The block must not hold more than kBlockFrames frames, the size of m_VoiceBlock; Mix's
    // splitting keeps to that.
    const std::span<float> voiceBlock(m_VoiceBlock.data(), frames.size());
    for (int number = 0; number < kVoiceCount; ++number)
    {
        Voice& voice = m_Voices[number];
        SampleTap& tap = *m_VoiceTaps[static_cast<std::size_t>(number)];
        if (voice.sound != nullptr && !voice.paused && (!allPaused || voice.settings.ignoresPause))
        {
            // Each voice is mixed alone into the scratch block so that its filter and its tap get
            // that voice without the others.
            std::fill(voiceBlock.begin(), voiceBlock.end(), 0.0f);
            MixVoice(voice, voiceBlock, firstFrame);
            if (voice.filter != nullptr)
                voice.filter->Process(voiceBlock, kOutputChannels);
            for (std::size_t index = 0; index < frames.size(); ++index)
                frames[index] += voiceBlock[index];
            tap.Write(voiceBlock);
            // Once the voice falls silent, its tap is fed silence until all 4096 frames are
            // overwritten, which is 8 blocks of 512, and is then left alone.
            voice.tapSilenceLeft = kVoiceTapFrames;
        }
        else if (voice.tapSilenceLeft > 0)
        {
            tap.WriteSilence(count);
            voice.tapSilenceLeft -= count;
        }
        // Checked after mixing, so a one-shot that ended in this block is reported at once;
        // clearing the mark makes it report a single time.
        if (voice.sound == nullptr && voice.oneShot)
        {
            voice.oneShot = false;
            m_OneShotDone[number].store(true, std::memory_order_release);
        }
    }
    // While all is paused only the voices that ignore the pause were mixed.
    const float master = m_MasterVolume.load(std::memory_order_relaxed);
    if (master != 1.0f)
        for (float& sample : frames)
            sample *= master;
}

double AudioMixer::GetStep(const Voice& voice) const
{
    const SoundData& sound = *voice.sound;
    // A stream's format is there once it is ready; a voice held by the pause publishes before it has looked.
    const int frequency = sound.stream == nullptr   ? sound.frequency
                          : sound.stream->IsReady() ? sound.stream->GetFormat().frequency
                                                    : 0;
    // A 22050 Hz sound at pitch 1 on a 44100 Hz output steps 0.5 frames per output frame; at pitch
    // 2 it steps 1.
    return static_cast<double>(voice.settings.pitch) * frequency / m_OutputRate;
}

void AudioMixer::MixStreamVoice(Voice& voice, std::span<float> frames, std::int64_t first)
{
    SoundStream& stream = *voice.sound->stream;
    voice.starved = false;
    if (!stream.IsReady())
    {
        // A stream that is still opening leaves the voice waiting at its position, while a failed
        // one ends the voice.
        voice.starved = !stream.HasFailed();
        if (stream.HasFailed())
            voice.sound = nullptr;
        return;
    }
    const int channels = stream.GetFormat().channels;
    const double step = GetStep(voice);
    const float volume = voice.settings.volume;
    const std::int64_t count = static_cast<std::int64_t>(frames.size()) / kOutputChannels;
    for (std::int64_t frame = first; frame < count; ++frame)
    {
        const float* here = nullptr;
        std::int64_t end = 0;
        SoundStream::Fetch fetch =
            stream.Read(static_cast<std::int64_t>(voice.position), voice.generation, here, end, false);
        if (fetch == SoundStream::Fetch::Ended && voice.settings.loop && end > 0)
        {
            // Wraps to the same place in the next round, keeping the fraction: position 1000.5
            // with an end of 1000 becomes 0.5. The test for end > 0 keeps fmod from dividing by
            // zero.
            voice.position = std::fmod(voice.position - static_cast<double>(end), static_cast<double>(end));
            fetch = stream.Read(static_cast<std::int64_t>(voice.position), voice.generation, here, end, false);
        }
        if (fetch == SoundStream::Fetch::Ended)
        {
            voice.sound = nullptr;
            return;
        }
        if (fetch == SoundStream::Fetch::Waiting)
        {
            // Silence, and the place is held until the frames are there.
            voice.starved = true;
            return;
        }
        const double index = std::floor(voice.position);
        const float fraction = static_cast<float>(voice.position - index);
        const float* there = nullptr;
        // The following frame is needed only between two frames. When it cannot be had, the
        // current frame is used unblended and the voice goes on.
        if (fraction != 0.0f && stream.Read(static_cast<std::int64_t>(index) + 1, voice.generation, there, end, true) !=
                                    SoundStream::Fetch::Found)
            there = nullptr;
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            // A mono sound feeds both outputs from its channel 0; of a sound with more than two
            // channels, the first two are heard.
            const int from = channel < channels ? channel : channels - 1;
            const float sample =
                fraction == 0.0f || there == nullptr ? here[from] : here[from] + (there[from] - here[from]) * fraction;
            frames[static_cast<std::size_t>(frame * kOutputChannels + channel)] += sample * volume;
        }
        voice.position += step;
    }
}

void AudioMixer::MixVoice(Voice& voice, std::span<float> frames, std::int64_t firstFrame)
{
    const SoundData& sound = *voice.sound;
    const std::int64_t count = static_cast<std::int64_t>(frames.size()) / kOutputChannels;
    // With startFrame 1300 and a block of 512 beginning at 1024, the sound enters at frame 276. A
    // start in the past gives 0; one beyond the block gives 512, so the loop does not run and the
    // position stays.
    const std::int64_t first = std::clamp<std::int64_t>(voice.startFrame - firstFrame, 0, count);
    if (sound.stream != nullptr)
        return MixStreamVoice(voice, frames, first);
    const std::int64_t length = sound.GetFrameCount();
    const int channels = sound.channels;
    // An empty sound ends its voice here, before the loop could take fmod by a length of 0.
    if (length <= 0)
    {
        voice.sound = nullptr;
        return;
    }
    const double step = GetStep(voice);
    const float volume = voice.settings.volume;
    for (std::int64_t frame = first; frame < count; ++frame)
    {
        if (voice.position >= static_cast<double>(length))
        {
            if (!voice.settings.loop)
            {
                voice.sound = nullptr;
                return;
            }
            // fmod and not a single subtraction, as a large step can pass the end by more than one
            // length.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
        const std::int64_t index = static_cast<std::int64_t>(voice.position);
        const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // The last frame of a looping sound blends into frame 0, which avoids a jump at the seam.
        // Without a loop it blends toward silence: a last sample of 0.8 at fraction 0.25 gives
        // 0.6.
        const std::int64_t next = index + 1 < length ? index + 1 : (voice.settings.loop ? 0 : -1);
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            const int from = channel < channels ? channel : channels - 1;
            const float here = sound.samples[static_cast<std::size_t>(index * channels + from)];
            const float there = next >= 0 ? sound.samples[static_cast<std::size_t>(next * channels + from)] : 0.0f;
            const float sample = fraction == 0.0f ? here : here + (there - here) * fraction;
            frames[static_cast<std::size_t>(frame * kOutputChannels + channel)] += sample * volume;
        }
        voice.position += step;
    }
}

void AudioMixer::Publish(int number)
{
    const Voice& voice = m_Voices[number];
    Published& published = m_Published[number];
    const std::uint32_t sequence = published.sequence.load();
    published.sequence.store(sequence + 1);
    const bool playing = voice.sound != nullptr;
    published.playing.store(playing);
    published.paused.store(voice.paused);
    published.position.store(voice.position);
    // A voice that is paused, starved or finished gets step 0, so GetHeardPosition returns its
    // position as it stands. The sound is tested first because GetStep dereferences it.
    published.step.store(playing && !voice.paused && !voice.starved ? GetStep(voice) : 0.0, std::memory_order_relaxed);
    published.mixedFrames.store(m_MixedFrames.load());
    published.sequence.store(sequence + 2);
}
