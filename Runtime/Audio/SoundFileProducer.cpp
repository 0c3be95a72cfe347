/*
 * Decodes encoded sound with libsndfile, which pulls its bytes through callbacks from one of three
 * interchangeable sources: a range of a file, a shared block of memory or a running download. The
 * producer owns its source and asks it for the length before the library is opened; from then on a
 * decode call goes through the static callbacks to the source, at a byte position the producer
 * keeps. A source tells failure with -1, which the byte callback cannot hand to the library, so
 * the producer remembers it in a flag and gives -1 to its own caller later. Interrupt travels down
 * the same chain.
 */
#include "Audio/SoundFileProducer.h"

#include "Core/Files/File.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Opens its file on the first GetLength or Read, not when it is made, so the disk work falls to
// the thread that decodes. Offsets given to Read count from the start of the range, not of the
// file.
class FileRangeSource final : public SoundByteSource
{
public:
    FileRangeSource(std::string path, std::uint64_t offset, std::uint64_t size, std::string name)
        : m_Path(std::move(path)), m_Offset(offset), m_Size(size), m_Name(std::move(name))
    {
    }
    ~FileRangeSource() override
    {
        if (m_File != nullptr)
            std::fclose(m_File);
    }

    std::int64_t GetLength() override { return Open() ? static_cast<std::int64_t>(m_Size) : -1; }

    std::int64_t Read(std::int64_t offset, void* destination, std::int64_t size) override
    {
        // A negative offset has to stop here: converted to unsigned below, it would lead to bytes
        // in front of the range.
        if (!Open() || offset < 0)
            return -1;
        const std::int64_t left = static_cast<std::int64_t>(m_Size) - offset;
        // In a range of 100 bytes, 32 asked at 90 become 10. At 120 `left` is -20 and is raised to
        // 0, as std::clamp needs an upper bound not below its lower one; the answer is then 0, the
        // end, and not -1.
        const std::int64_t wanted = std::clamp<std::int64_t>(size, 0, std::max<std::int64_t>(left, 0));
        if (wanted == 0)
            return 0;
        // Sought before each read, as Open leaves the file at its end. For a range that starts at
        // 1000, offset 90 is byte 1090 of the file.
        if (fseeko(m_File, static_cast<off_t>(m_Offset + static_cast<std::uint64_t>(offset)), SEEK_SET) != 0)
            return -1;
        return static_cast<std::int64_t>(std::fread(destination, 1, static_cast<std::size_t>(wanted), m_File));
    }

private:
    bool Open()
    {
        // The outcome of the first attempt stands: a failed source is neither opened nor logged a
        // second time, even if it still holds a file whose range was wrong.
        if (m_File != nullptr || m_Failed)
            return !m_Failed;
        // A regular file or none: a pipe or a device in its place would hold the stream's thread for ever.
        m_File = OpenFileStream(m_Path, FileMode::Read).release();
        off_t length = -1;
        // Stays -1 when the file could not be opened or sought, so the one branch below handles
        // these cases and a bad range alike.
        if (m_File != nullptr && fseeko(m_File, 0, SEEK_END) == 0)
            length = ftello(m_File);
        const std::uint64_t fileSize = length >= 0 ? static_cast<std::uint64_t>(length) : 0;
        // Compared by subtraction because offset plus size could wrap. With 1000 bytes in the
        // file, 200 from 900 fail since only 100 are left. The offset is tested first, or the
        // difference itself would wrap.
        if (length < 0 || m_Offset > fileSize || m_Size > fileSize - m_Offset)
        {
            LogError(Format("The sound '%s' lies outside its file '%s' (%llu bytes from %llu)", m_Name.c_str(),
                            m_Path.c_str(), static_cast<unsigned long long>(m_Size),
                            static_cast<unsigned long long>(m_Offset)));
            m_Failed = true;
        }
        return !m_Failed;
    }

    std::string m_Path;
    std::uint64_t m_Offset;
    std::uint64_t m_Size;
    std::string m_Name;
    std::FILE* m_File = nullptr;
    bool m_Failed = false;
};

// Keeps no read position, and holds a share of the bytes for as long as it lives. The pointer must
// not be null: every call goes through it.
class MemorySource final : public SoundByteSource
{
public:
    explicit MemorySource(std::shared_ptr<const dynamic_array<std::uint8_t>> bytes) : m_Bytes(std::move(bytes)) {}

    std::int64_t GetLength() override { return static_cast<std::int64_t>(m_Bytes->size()); }

    std::int64_t Read(std::int64_t offset, void* destination, std::int64_t size) override
    {
        const std::int64_t length = GetLength();
        if (offset < 0)
            return -1;
        const std::int64_t wanted = std::clamp<std::int64_t>(size, 0, std::max<std::int64_t>(length - offset, 0));
        if (wanted > 0)
            std::memcpy(destination, m_Bytes->data() + offset, static_cast<std::size_t>(wanted));
        return wanted;
    }

private:
    std::shared_ptr<const dynamic_array<std::uint8_t>> m_Bytes;
};

// Polls the download, sleeping between two looks, until there is enough or the transfer ends. An
// interrupt is never taken back: after it, any call that would have to wait gives up.
class DownloadSource final : public SoundByteSource
{
public:
    explicit DownloadSource(std::shared_ptr<SoundDownload> download) : m_Download(std::move(download)) {}

    std::int64_t GetLength() override
    {
        for (;;)
        {
            const SoundDownload::Progress progress = m_Download->Read(0, nullptr, 0);
            // The end of the transfer outranks the announced length: if 1000 bytes were expected
            // and 800 came, the length is 800. `failed` is not looked at, so what did arrive can
            // still be decoded.
            if (progress.done)
                return progress.received > 0 ? progress.received : -1;
            if (progress.expected > 0)
                return progress.expected;
            if (!Wait())
                return -1;
        }
    }

    std::int64_t Read(std::int64_t offset, void* destination, std::int64_t size) override
    {
        for (;;)
        {
            // Each turn copies again from the same offset. With 400 bytes asked at 1000 and 1300
            // received, 300 are copied and the loop waits; once 1500 are there, all 400 are copied
            // over them and returned.
            const SoundDownload::Progress progress = m_Download->Read(offset, destination, size);
            const std::int64_t copied = std::clamp<std::int64_t>(progress.received - offset, 0, size);
            if (copied == size || progress.done)
                return copied;
            if (!Wait())
                return -1;
        }
    }

    void Interrupt() override { m_Interrupted = true; }
    // More bytes may come only while the transfer lasts: once it has ended, what is left is decoded without waiting.
    bool IsWaiting() const override
    {
        return m_Waiting.load(std::memory_order_acquire) && !m_Download->Read(0, nullptr, 0).done;
    }

private:
    bool Wait()
    {
        // Set only around the sleep, so IsWaiting may answer false for a moment between two polls
        // of the same wait.
        m_Waiting.store(true, std::memory_order_release);
        Thread::Sleep(kWaitSeconds);
        m_Waiting.store(false, std::memory_order_release);
        return !m_Interrupted;
    }

    static constexpr double kWaitSeconds = 0.005;
    std::shared_ptr<SoundDownload> m_Download;
    std::atomic<bool> m_Interrupted{false};
    std::atomic<bool> m_Waiting{false};
};

// The library keeps `this` as its user pointer, so the object must stay at its address until
// sf_close.
class EncodedSoundProducer final : public SoundProducer
{
public:
    EncodedSoundProducer(std::unique_ptr<SoundByteSource> source, std::string name)
        : m_Source(std::move(source)), m_Name(std::move(name))
    {
    }
    ~EncodedSoundProducer() override
    {
        // Closed in the destructor's body, while the source and the other members that the
        // callbacks use still exist.
        if (m_File != nullptr)
            sf_close(m_File);
    }

    bool Open(SoundFormat& format) override
    {
        // Has to come before sf_open_virtual, which asks the callbacks for the length while it
        // opens. The value is not refreshed later.
        m_Length = m_Source->GetLength();
        if (m_Length < 0)
            return false;
        SF_VIRTUAL_IO io{GetLength, Seek, ReadBytes, Write, Tell};
        SF_INFO info{};
        m_File = sf_open_virtual(&io, SFM_READ, &info, this);
        if (m_File == nullptr || info.channels < 1 || info.samplerate < 1)
        {
            // An open cut short by Interrupt is no fault of the sound and is not logged. With a
            // null handle, sf_strerror tells why the last open failed.
            if (!m_Interrupted)
                LogError(Format("The sound '%s' cannot be read: %s", m_Name.c_str(), sf_strerror(m_File)));
            return false;
        }
        m_Channels = info.channels;
        format.channels = info.channels;
        format.frequency = info.samplerate;
        // Some forms announce no length or a wrong one: the stream ends where the data does.
        format.frames = info.frames > 0 && info.frames < SF_COUNT_MAX ? info.frames : -1;
        return true;
    }

    std::int64_t Read(std::span<float> samples) override
    {
        // The span counts samples and the library counts frames: 1024 samples of a stereo sound
        // are 512 frames.
        const sf_count_t frames =
            sf_readf_float(m_File, samples.data(), static_cast<sf_count_t>(samples.size()) / m_Channels);
        // Frames decoded before the bytes failed are still handed out. The flag stays set, so the
        // next call that gets none answers -1, a failure, instead of 0, the end.
        if (m_Interrupted || (frames <= 0 && m_ReadFailed))
            return -1;
        return frames;
    }

    bool Seek(std::int64_t frame) override { return sf_seek(m_File, frame, SEEK_SET) == frame; }

    void Interrupt() override
    {
        // Set before the source is woken: otherwise Open could return from its wait, find no
        // interrupt and log an error.
        m_Interrupted = true;
        m_Source->Interrupt();
    }
    bool IsWaitingForInput() const override { return m_Source->IsWaiting(); }

private:
    static EncodedSoundProducer& Self(void* user) { return *static_cast<EncodedSoundProducer*>(user); }
    static sf_count_t GetLength(void* user) { return Self(user).m_Length; }
    static sf_count_t Tell(void* user) { return Self(user).m_Position; }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t Seek(sf_count_t offset, int whence, void* user)
    {
        EncodedSoundProducer& self = Self(user);
        // SEEK_END with -128 in 1000 bytes gives 872. A place beyond the end is accepted, and
        // reading there is left to the source.
        const sf_count_t base = whence == SEEK_CUR ? self.m_Position : whence == SEEK_END ? self.m_Length : 0;
        if (base + offset < 0)
            return -1;
        self.m_Position = base + offset;
        return self.m_Position;
    }

    static sf_count_t ReadBytes(void* destination, sf_count_t count, void* user)
    {
        EncodedSoundProducer& self = Self(user);
        const std::int64_t read = self.m_Source->Read(self.m_Position, destination, count);
        if (read < 0)
        {
            // The library sees 0 bytes, as at the end of the data; only this flag lets Read tell
            // the two apart. The position stays where it was.
            self.m_ReadFailed = true;
            return 0;
        }
        self.m_Position += read;
        return read;
    }

    std::unique_ptr<SoundByteSource> m_Source;
    std::string m_Name;
    SNDFILE* m_File = nullptr;
    // Starts at 1 so that the division in Read has a valid divisor from the beginning.
    int m_Channels = 1;
    sf_count_t m_Length = 0;
    sf_count_t m_Position = 0;
    std::atomic<bool> m_Interrupted{false};
    bool m_ReadFailed = false;
};
} // namespace

// Nothing is opened or checked here: a wrong range shows when the source is first asked for its
// length or bytes.
std::unique_ptr<SoundByteSource> MakeFileRangeSource(std::string path, std::uint64_t offset, std::uint64_t size,
                                                     std::string name)
{
    return std::make_unique<FileRangeSource>(std::move(path), offset, size, std::move(name));
}

std::unique_ptr<SoundByteSource> MakeMemorySource(std::shared_ptr<const dynamic_array<std::uint8_t>> bytes)
{
    return std::make_unique<MemorySource>(std::move(bytes));
}

std::unique_ptr<SoundByteSource> MakeDownloadSource(std::shared_ptr<SoundDownload> download)
{
    return std::make_unique<DownloadSource>(std::move(download));
}

std::unique_ptr<SoundProducer> MakeEncodedSoundProducer(std::unique_ptr<SoundByteSource> source, std::string name)
{
    return std::make_unique<EncodedSoundProducer>(std::move(source), std::move(name));
}
