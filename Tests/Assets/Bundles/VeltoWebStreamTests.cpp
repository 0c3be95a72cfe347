/*
 * Feeds hand-made bundles to VeltoWebStream and checks the files, the progress, the errors and the
 * download cache that result. Word, Entry, Padded and Container lay out a header and a directory
 * as bytes. The fixture's SetUp makes one payload of three files with its CRC, which Raw wraps
 * plain and Compressed wraps packed. Download pushes a whole bundle through a stream and waits for
 * it, while the tests of timing feed a stream themselves and poll it, because the data is
 * processed on another thread. A URL sends the files to the cache, and an empty one keeps them in
 * memory.
 */
#include "Assets/Bundles/VeltoWebStream.h"
#include "Assets/Cache/CachingManager.h"
#include "Assets/Files/SerializedFile.h"
#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Core/Text/Format.h"
#include "Tests/Support/AssetTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

constexpr const char* kURL = "http://example.test/songs.bundle";
// Padded fills a header and a directory alike to this size, so the payload starts at 64 in its
// container, and the first file starts at 64 in the payload.
constexpr std::uint32_t kDataOffset = 64;
// Where the header of Container holds its stream version, the levels needed before the start, the bytes received that
// its one level needs and the payload bytes that level needs.
constexpr std::size_t kStreamVersionOffset = 9;
// Counted with a signature of 8 characters and its null: 9 bytes, then the version word up to 13,
// two strings of 2 bytes each up to 17, and the words for the complete size and the data offset up
// to 25.
constexpr std::size_t kLevelsNeededOffset = 25;
constexpr std::size_t kLevelReceivedEndOffset = 33;
constexpr std::size_t kLevelEndOffset = 37;

// Numbers are stored with the highest byte first: 300'000 is 0x000493E0 and becomes the bytes 00
// 04 93 E0. Bits above the lowest 32 are dropped.
std::string Word(std::size_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// An entry takes 9 bytes more than its name: the null, the offset and the size. The offset counts
// from the start of the payload, not of the container.
std::string Entry(const std::string& name, std::size_t offset, std::size_t size)
{
    return name + '\0' + Word(offset) + Word(size);
}

// A text longer than 64 bytes would be cut, so whatever goes in must fit: the directory of SetUp
// takes 44 bytes and the fields of the header 45.
std::string Padded(std::string text)
{
    text.resize(kDataOffset);
    return text;
}

// The single level ends with the data: it needs all the stored bytes received and all the payload
// bytes unpacked. Those two counts start after the header, whereas the complete size includes it,
// so 1000 stored bytes give a complete size of 1064.
std::string Container(const char* signature, const std::string& stored, std::size_t payloadSize)
{
    const std::size_t completeSize = kDataOffset + stored.size();
    // The signature has to become a std::string first, so that the null is appended to it and
    // stays in the header.
    return Padded(std::string(signature) + '\0' + Word(3) + "a" + '\0' + "b" + '\0' + Word(completeSize) +
                  Word(kDataOffset) + Word(1) + Word(1) + Word(stored.size()) + Word(payloadSize) +
                  Word(completeSize)) +
           stored;
}

std::string Raw(const std::string& payload)
{
    return Container("VeltoRaw", payload, payload.size());
}

// This is a view and not a copy, so the text must outlive the span.
std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file's start and end are positions in the blocks laid end to end, so a file may begin inside
// one block and run on into others. The division picks the block and the remainder the byte in it.
// Equal start and end give an empty string.
std::string ReadFromBlocks(const WebStreamFileEntry& file)
{
    std::string text;
    for (std::size_t at = file.start; at < file.end; ++at)
        text += char(file.blocks[at / SerializedFile::kMemoryBlockSize][at % SerializedFile::kMemoryBlockSize]);
    return text;
}

using Stream = std::unique_ptr<VeltoWebStream, decltype([](VeltoWebStream* stream) { stream->Release(); })>;

class WebStreamThreadTest : public AssetTest
{
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        setenv("VELTO_HOME", m_Folder.Path().c_str(), 1);
        // The generator keeps its default seed, so the noise, and with it m_CRC, is the same in
        // every run.
        std::mt19937 random;
        std::ranges::generate(m_Noise, [&] { return char(random()); });
        // Listed in another order than they are stored.
        m_Payload = Padded(Word(3) + Entry("noise", kDataOffset + m_Run.size(), m_Noise.size()) +
                           Entry("empty", kDataOffset, 0) + Entry("run", kDataOffset, m_Run.size())) +
                    m_Run + m_Noise;
        // The CRC covers the files' contents in the order of the directory, not of storage, and
        // leaves out the directory itself. So the noise comes first here although its bytes lie
        // last, and the empty file adds nothing.
        const std::string listed = m_Noise + m_Run;
        m_CRC = crc32_z(0, AsBytes(listed).data(), listed.size());
    }

    void TearDown() override
    {
        AssetTest::TearDown();
        unsetenv("VELTO_HOME");
    }

    std::string Compressed(bool withSize) const
    {
        // A second call in the same test finds payload.lzma already there, and without -f xz would
        // refuse to overwrite it.
        const std::string command = "xz -f --format=lzma '" + m_Folder.Write("payload", m_Payload) + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::string stored = m_Folder.Read("payload.lzma");
        // An LZMA file starts with 1 byte of properties and 4 of dictionary size, so the 8 bytes
        // of the unpacked size begin at offset 5. xz leaves them all ones, for an unknown size.
        // The real size is copied in as the host holds it, which matches the format on a
        // little-endian machine.
        if (const std::uint64_t size = m_Payload.size(); withSize)
            stored.replace(5, sizeof(size), reinterpret_cast<const char*>(&size), sizeof(size));
        return Container("VeltoWeb", stored, m_Payload.size());
    }

    // Takes a bundle through its whole life: slices, end of data, wait. The stream must be ready
    // afterwards even if it failed, so callers look at GetError to tell the two apart. Empty input
    // skips the loop and only announces the end.
    static Stream Download(std::string_view bytes, std::string_view url, std::uint32_t crc = 0)
    {
        Stream stream(new VeltoWebStream(url, 1, crc));
        stream->Retain();
        // The slices run 1, 7, 49, 343, 2401, 16'807, 117'649, 23'531 and so on, which cuts the
        // header, the directory and the chunks at uneven places. As 7 and 200'003 share no factor
        // the size never becomes 0, which would loop forever.
        for (std::size_t slice = 1; !bytes.empty(); slice = slice * 7 % 200'003)
        {
            stream->FeedData(AsBytes(bytes.substr(0, slice)), false);
            // The last slice is usually longer than what is left; substr clamps by itself, but
            // remove_prefix must not be given more than the view holds.
            bytes.remove_prefix(std::min(slice, bytes.size()));
            UpdateAllVeltoWebStreams();
        }
        stream->FeedData({}, true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsReady());
        return stream;
    }

    // Checks that version 1 of kURL is whole in the cache: each file's contents, the entry itself,
    // the CRC in its record, and a Temp folder with no download left in it. It serves after a good
    // download, and after a failed or abandoned one that had a good entry before it.
    void ExpectCached() const
    {
        const std::string folder = GetCachingManager().GetBundleFolder(kURL, 1);
        for (const auto& [name, expected] : {std::pair("/run", m_Run), {"/noise", m_Noise}, {"/empty", ""}})
        {
            std::string contents;
            // The comparison happens inside EXPECT_TRUE, so a mismatch prints the file's name and
            // not a megabyte of contents.
            EXPECT_TRUE(ReadStringFromFile(contents, folder + name, 64 * kMegabyte) == WholeFileRead::Read &&
                        contents == expected)
                << name;
        }
        EXPECT_TRUE(GetCachingManager().IsVersionCached(kURL, 1));
        EXPECT_EQ(ReadBundleInfo(folder).value_or(BundleInfo{}).filesCRC, m_CRC);
        EXPECT_TRUE(std::filesystem::is_empty(GetCachingPath("Temp", true)));
    }

    const std::string m_Run = std::string(1'200'000, 'r');
    // The size is set here because SetUp only overwrites the characters that are already there.
    std::string m_Noise = std::string(300'000, '\0');
    std::string m_Payload;
    std::uint32_t m_CRC = 0;
};

TEST(WebStreamHeaderTest, TellsACutHeaderFromAnInvalidOne)
{
    const std::string bytes = Raw("");
    VeltoWebStreamHeader header;
    // The fields end after 45 bytes, but the header counts as cut until all 64 bytes up to its
    // data offset are there, padding included.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(ParseVeltoWebStreamHeader(header, AsBytes(bytes).first(size)), HeaderParseResult::NeedsMoreBytes);
    EXPECT_EQ(ParseVeltoWebStreamHeader(header, AsBytes(bytes)), HeaderParseResult::Complete);
    EXPECT_EQ(header.completeSize, kDataOffset);
    EXPECT_EQ(ParseVeltoWebStreamHeader(header, AsBytes("X" + bytes)), HeaderParseResult::Invalid);

    // Two levels needed before the start, with a table of only one.
    std::string moreNeededThanThere = bytes;
    moreNeededThanThere.replace(kLevelsNeededOffset, 4, Word(2));
    EXPECT_EQ(ParseVeltoWebStreamHeader(header, AsBytes(moreNeededThanThere)), HeaderParseResult::Invalid);

    // The complete size came with stream version 2; older headers end with their level table.
    for (const auto& [version, completeSize] : {std::pair(0u, 0u), {1u, 0u}, {2u, kDataOffset}})
    {
        // Only the version word changes. The word of the complete size stays behind the level
        // table, where an older header has it skipped as part of the padding before the data
        // offset.
        std::string older = bytes;
        older.replace(kStreamVersionOffset, 4, Word(version));
        EXPECT_EQ(ParseVeltoWebStreamHeader(header, AsBytes(older)), HeaderParseResult::Complete) << version;
        EXPECT_EQ(header.completeSize, completeSize) << version;
    }
}

TEST_F(WebStreamThreadTest, ABundleFedInSlicesArrivesInMemoryAndInTheCache)
{
    // The same payload comes plain, packed with an unknown size and packed with its size given.
    // From the second round on, the cached download meets an entry that is already there.
    for (const std::string& bundle : {Raw(m_Payload), Compressed(false), Compressed(true)})
    {
        const Stream inMemory = Download(bundle, "", m_CRC);
        ASSERT_EQ(inMemory->GetError(), "");
        EXPECT_EQ(inMemory->GetProgress(), 1.0f);
        const std::vector<WebStreamFileEntry> files = inMemory->GetFiles();
        ASSERT_EQ(files.size(), 3u);
        // Files are listed in the order of the directory, so 0 is the noise, 1 the empty file and
        // 2 the run, although the run is stored before the noise.
        EXPECT_TRUE(ReadFromBlocks(files[0]) == m_Noise && ReadFromBlocks(files[2]) == m_Run);

        const Stream cached = Download(bundle, kURL, m_CRC);
        EXPECT_EQ(cached->GetError(), "");
        EXPECT_TRUE(cached->HasCacheURL());
        ExpectCached();
    }
}

// Bytes that trickle in wait in their chunk until it is full or the last of them has come: the header is read from the
// first chunk alone, and the first few bytes would hold only the start of it. A processed chunk counts at once.
TEST_F(WebStreamThreadTest, AChunkWaitsUntilItIsFullOrTheDataHasEndedAndCountsWhenProcessed)
{
    const std::string bundle = Raw(m_Payload);
    const LogCapture log;
    Stream stream(new VeltoWebStream("", 1, 0));
    stream->Retain();
    stream->FeedData(AsBytes(bundle).first(10), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stream->GetProgress(), 0.0f);

    // Two whole chunks are processed, the header and 262080 bytes of the payload, and counted as the level's progress.
    // The chunks are processed one after the other: wait for both, then a little longer, so that a partial third
    // chunk processed early would show too.
    const float twoChunks = 262'080.0f / static_cast<float>(m_Payload.size());
    // With these, 300'000 bytes have come. Two chunks of 131'072 take 262'144 of them, which is
    // 262'080 after the 64 of the header, and the other 37'856 wait in the third chunk.
    stream->FeedData(AsBytes(bundle).subspan(10, 300'000 - 10), false);
    // One chunk alone gives about 0.087 and both give about 0.175, so the loop does not stop after
    // the first. The factor leaves room for rounding, and the polls end after some 5 seconds if
    // nothing arrives.
    for (int poll = 0; poll < 500 && stream->GetProgress() < twoChunks * 0.999f; ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FLOAT_EQ(stream->GetProgress(), twoChunks);

    stream->FeedData(AsBytes(bundle).subspan(300'000), true);
    stream->WaitForCompletion();

    EXPECT_EQ(stream->GetError(), "");
    EXPECT_THAT(stream->GetFiles(), SizeIs(3));
    EXPECT_TRUE(log.Errors().empty());
}

// A level is ready once its bytes are stored, but a stream with a CRC to check is ready only when the end of its data
// has been checked.
TEST_F(WebStreamThreadTest, AStreamWithACRCIsReadyOnlyAtTheEndOfItsData)
{
    std::string bundle = Raw(m_Payload);
    // The level now needs only 100'000 bytes of the payload, and the two full chunks among the
    // first 300'000 bytes bring 262'080. The run ends at 1'200'064, so neither it nor the noise
    // behind it can be listed yet.
    bundle.replace(kLevelEndOffset, 4, Word(100'000));
    for (const std::uint32_t crc : {0u, m_CRC})
    {
        Stream stream(new VeltoWebStream("", 1, crc));
        stream->Retain();
        stream->FeedData(AsBytes(bundle).first(300'000), false);
        for (int poll = 0; poll < 500 && stream->GetProgress() < 1.0f; ++poll)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The level is marked as done in this update, which the player loop would otherwise
            // make through UpdateAllVeltoWebStreams.
            stream->UpdateProgress();
        }
        ASSERT_EQ(stream->GetProgress(), 1.0f) << "the level is stored";
        EXPECT_EQ(stream->IsReady(), crc == 0) << crc;
        EXPECT_THAT(stream->GetFiles(), SizeIs(1)) << "only the empty file is there yet";

        stream->FeedData(AsBytes(bundle).subspan(300'000), true);
        stream->WaitForCompletion();
        EXPECT_TRUE(stream->IsReady());
        EXPECT_EQ(stream->GetError(), "");
    }
}

// A download that ends short of its complete size fails, even when its one level lies in what came.
TEST_F(WebStreamThreadTest, ADownloadCutShortHasABadLength)
{
    std::string bundle = Raw(m_Payload);
    bundle.replace(kLevelEndOffset, 4, Word(100'000));
    const LogCapture log;
    Stream stream(new VeltoWebStream("", 1, 0));
    stream->Retain();
    // The header names 1'500'128 bytes in all, and the end is announced after 300'000.
    stream->FeedData(AsBytes(bundle).first(300'000), true);
    stream->WaitForCompletion();
    EXPECT_TRUE(stream->HasFailed());
    EXPECT_EQ(stream->GetError(), "Bad file length.");
}

// A level's progress counts the bytes received toward the count its header names, and stays at one past it.
TEST_F(WebStreamThreadTest, ALevelsProgressStopsAtOneOnceItsBytesHaveCome)
{
    std::string bundle = Raw(m_Payload);
    // Only the count of received bytes shrinks. The first chunk passes 1'000 at once, so the
    // progress must be held at one, while the level still waits for its 1'500'064 bytes of
    // payload.
    bundle.replace(kLevelReceivedEndOffset, 4, Word(1'000));
    Stream stream(new VeltoWebStream("", 1, 0));
    stream->Retain();
    stream->FeedData(AsBytes(bundle).first(300'000), false);
    for (int poll = 0; poll < 500 && stream->GetProgress() == 0.0f; ++poll)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(stream->GetProgress(), 1.0f);
    EXPECT_FALSE(stream->IsReady()) << "the level's payload is not all stored yet";

    stream->FeedData(AsBytes(bundle).subspan(300'000), true);
    stream->WaitForCompletion();
    EXPECT_TRUE(stream->IsReady());
    EXPECT_EQ(stream->GetError(), "");
}

// Downloaded with no CRC to check, as the game's requests are: bytes that change on disk afterwards still do not load,
// and the entry goes, so that the next request downloads it again.
TEST_F(WebStreamThreadTest, ABundleDamagedInTheCacheAfterItsDownloadIsDropped)
{
    const Stream cached = Download(Raw(m_Payload), kURL);
    ASSERT_EQ(cached->GetError(), "");
    const std::string noise = GetCachingManager().GetBundleFolder(kURL, 1) + "/noise";
    std::string damaged = m_Noise;
    // One flipped bit leaves the file's length as it was, so only a checksum can find the damage.
    damaged[damaged.size() / 2] ^= 0x10;
    ASSERT_TRUE(WriteBytesToFile(damaged.data(), damaged.size(), noise));

    // The CRC of 0 asks for no particular value, yet the error names m_CRC as the expected one: it
    // comes from the record that the download left with the entry.
    const auto operation = GetCachingManager().LoadCached(kURL, 1, 0);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_THAT(operation->GetError(), testing::StartsWith(Format("CRC Mismatch. Expected %x, got ", m_CRC)));
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
}

TEST_F(WebStreamThreadTest, ADirectoryLongerThanTheFirstPieceIsCachedAsWell)
{
    // Some 330 KB of names: more than a chunk holds, and more than one piece of decompressed output.
    constexpr std::size_t kCount = 1400;
    // Adding 10'000 gives each index five digits, so all names are 235 characters long. The data
    // offset below relies on that: 4 + 1400 * (235 + 1 + 8) = 341'604.
    const auto name = [](std::size_t index) { return std::string(230, 'n') + std::to_string(10'000 + index); };
    const std::size_t dataOffset = 4 + kCount * (name(0).size() + 1 + 8);
    std::string directory = Word(kCount);
    std::string contents;
    for (std::size_t index = 0; index < kCount; ++index)
    {
        const std::string content = std::to_string(index * 7);
        directory += Entry(name(index), dataOffset + contents.size(), content.size());
        contents += content;
    }
    m_Payload = directory + contents;
    // Here the files are stored in the order of the directory, so the contents can be summed as
    // they lie.
    const std::uint32_t crc = crc32_z(0, AsBytes(contents).data(), contents.size());

    for (const std::string& bundle : {Raw(m_Payload), Compressed(false)})
    {
        const Stream cached = Download(bundle, kURL, crc);
        EXPECT_EQ(cached->GetError(), "");
        EXPECT_TRUE(cached->HasCacheURL());
        EXPECT_THAT(cached->GetFiles(), SizeIs(kCount));
        const std::string folder = GetCachingManager().GetBundleFolder(kURL, 1);
        for (const std::size_t index : {std::size_t(0), kCount / 2, kCount - 1})
        {
            std::string stored;
            EXPECT_EQ(ReadStringFromFile(stored, folder + '/' + name(index), 64 * kMegabyte), WholeFileRead::Read);
            EXPECT_EQ(stored, std::to_string(index * 7));
        }
    }
}

// Each bad bundle is downloaded once in memory and once into the cache, over a good entry of the
// same URL and version. Both must end with the same single error, and the good entry must come
// through whole.
TEST_F(WebStreamThreadTest, ABadBundleGivesOneErrorAndLeavesTheCacheAlone)
{
    const std::string raw = Raw(m_Payload);
    const std::string packed = Compressed(false);
    const auto garbled = [](std::string bytes, std::size_t at) { return bytes.replace(at, 4, 4, '\xff'); };
    // The payload is 68 bytes long: 64 of directory, then "data". File "a" takes the bytes 64 and
    // 65, so an acceptable second entry would be another plain name at offset 66 with size 2, and
    // each case departs from that in one way.
    const auto listing = [](const std::string& entry) {
        return Raw(Padded(Word(2) + Entry("a", 64, 2) + entry) + "data");
    };
    // The complete size is the header's last word, after six words that start at 17.
    const auto withCompleteSize = [](std::string bytes, std::size_t size) { return bytes.replace(41, 4, Word(size)); };
    const auto withLZMASize = [](std::string bytes, std::uint64_t size) {
        return bytes.replace(kDataOffset + 5, sizeof(size), reinterpret_cast<const char*>(&size), sizeof(size));
    };
    // A whole, valid header that does not fit in the first chunk of 128 KB.
    const auto withLongHeader = [](const std::string& payload) {
        constexpr std::size_t kHeaderSize = 140'000;
        const std::size_t completeSize = kHeaderSize + payload.size();
        std::string header = std::string("VeltoRaw") + '\0' + Word(3) + "a" + '\0' + "b" + '\0' + Word(completeSize) +
                             Word(kHeaderSize) + Word(1) + Word(1) + Word(payload.size()) + Word(payload.size()) +
                             Word(completeSize);
        header.resize(kHeaderSize);
        return header + payload;
    };
    // Among the less obvious cases, a properties byte of 0xff is no valid LZMA header, as it must
    // be below 225. Garbling at kDataOffset in a plain bundle hits the count of files. An entry at
    // 65 overlaps "a", one of size 3 at 66 ends past 68, and 66 + 0xffffffff would wrap round to
    // 65 in 32 bits. "__info" and "__lock" are names that the cache uses itself.
    const std::pair<std::string, const char*> cases[] = {
        {"", "Can't parse header"},
        {garbled(raw, 0), "Can't parse header"},
        {withLongHeader(m_Payload), "Can't parse header"},
        {raw.substr(0, raw.size() - 1), "Bad file length."},
        {raw + raw, "Bad file length."},
        {Container("VeltoRaw", m_Payload, m_Payload.size() + 1), "Bad file length."},
        {garbled(raw, raw.size() / 2), "CRC Mismatch"},
        {packed.substr(0, packed.size() / 2), "Bad file length."},
        {packed.substr(0, kDataOffset + 5), "got 5, needed 13"},
        {garbled(packed, kDataOffset), "Couldn't Decode LZMA Header"},
        {garbled(packed, kDataOffset + 200), "Decompression Failure"},
        {garbled(raw, kDataOffset), "Can't read Directory"},
        {withCompleteSize(raw, kDataOffset - 1), "Bad file length."},
        {withLZMASize(packed, 0xffff'fff0), "Decompression Failure"},
        {listing(Entry("../../b", 66, 2)), "Can't read Directory"},
        {listing(Entry("__info", 66, 2)), "Can't read Directory"},
        {listing(Entry("__lock", 66, 2)), "Can't read Directory"},
        {listing(Entry("", 66, 2)), "Can't read Directory"},
        {listing(Entry("b\nc", 66, 2)), "Can't read Directory"},
        {listing(Entry("a", 66, 2)), "Can't read Directory"},
        {listing(Entry("b", 65, 2)), "Can't read Directory"},
        {listing(Entry("b", 66, 3)), "Can't read Directory"},
        {listing(Entry("b", 66, 0xffffffff)), "Can't read Directory"},
    };
    Download(raw, kURL);
    for (const auto& [bundle, error] : cases)
    {
        for (const char* url : {"", kURL})
        {
            // A fresh capture for each download lets ElementsAre prove that exactly one error was
            // logged.
            const LogCapture log;
            EXPECT_THAT(Download(bundle, url, m_CRC)->GetError(), HasSubstr(error));
            EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(error)));
        }
    }
    ExpectCached();
}

TEST_F(WebStreamThreadTest, AnAbandonedDownloadLeavesTheCacheAlone)
{
    Download(Raw(m_Payload), kURL);
    Stream stream(new VeltoWebStream(kURL, 1));
    // All the bytes have come, but their end is never announced, so the stream is dropped as an
    // unfinished download.
    stream->FeedData(AsBytes(Raw(m_Payload)), false);
    EXPECT_FALSE(stream->IsReady());
    stream.reset();
    ExpectCached();
}

TEST_F(WebStreamThreadTest, WithoutAUserFolderThereIsNoCacheAndADownloadStaysInMemory)
{
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    // The values are copied, since changing the environment may invalidate what getenv returned.
    // The old pointer is used later only to tell whether the variable was set.
    const std::string savedCacheHome = cacheHome != nullptr ? cacheHome : "";
    unsetenv("VELTO_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "", 1);

    // The checks up to the restoring lines are all EXPECT: an ASSERT would return early and leave
    // HOME empty for the tests that follow.
    EXPECT_FALSE(GetCachingManager().IsEnabled());
    const Stream stream = Download(Raw(m_Payload), kURL);
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_FALSE(stream->HasCacheURL());
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
    const auto cached = GetCachingManager().LoadCached(kURL, 1, 0);
    GetPreloadManager().WaitForAllOperations();
    EXPECT_EQ(cached->GetError(), std::string("Cannot find cache folder for ") + kURL);
    EXPECT_TRUE(std::filesystem::is_empty(m_Folder.Path()));

    setenv("HOME", home.c_str(), 1);
    if (cacheHome != nullptr)
        setenv("XDG_CACHE_HOME", savedCacheHome.c_str(), 1);
}

TEST_F(WebStreamThreadTest, ADownloadTooLargeForTheCacheCarriesOnInMemory)
{
    // The limit is 1000 bytes against a payload of 1'500'064, so the download cannot fit whatever
    // is evicted.
    GetCachingManager().SetCache("Small", 1000);
    const Stream stream = Download(Raw(m_Payload), kURL);
    ASSERT_EQ(stream->GetError(), "");
    EXPECT_FALSE(stream->HasCacheURL());
    EXPECT_TRUE(ReadFromBlocks(stream->GetFiles().at(0)) == m_Noise);
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kURL, 1));
}
// A memory stream lists a file once its last byte is stored, and not one byte before.
TEST_F(WebStreamThreadTest, AFileIsListedOnceItsLastByteIsStored)
{
    // The first chunk holds the header and 131008 bytes of the payload.
    constexpr std::size_t kFirstChunkEnd = 131'072 - kDataOffset;
    // "edge" ends at 131'008, exactly with the first chunk, and "past" is the single byte after
    // it. The rest is 68'991 bytes, which makes the payload 200'000 long.
    const std::string rest(200'000 - kFirstChunkEnd - 1, 's');
    const std::string payload =
        Padded(Word(3) + Entry("edge", kDataOffset, kFirstChunkEnd - kDataOffset) + Entry("past", kFirstChunkEnd, 1) +
               Entry("rest", kFirstChunkEnd + 1, rest.size())) +
        std::string(kFirstChunkEnd - kDataOffset, 'e') + "p" + rest;
    std::string bundle = Raw(payload);
    // With 100'000 bytes needed, the level is ready after the first chunk alone, while two of the
    // files are still incomplete.
    bundle.replace(kLevelEndOffset, 4, Word(100'000));
    Stream stream(new VeltoWebStream("", 1, 0));
    stream->Retain();
    stream->FeedData(AsBytes(bundle).first(131'072), false);
    for (int poll = 0; poll < 500 && !stream->IsReady(); ++poll)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stream->UpdateProgress();
    }
    ASSERT_TRUE(stream->IsReady());
    const std::vector<WebStreamFileEntry> early = stream->GetFiles();
    ASSERT_THAT(early, SizeIs(1));
    EXPECT_EQ(early[0].name, "edge");

    stream->FeedData(AsBytes(bundle).subspan(131'072), true);
    stream->WaitForCompletion();
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_THAT(stream->GetFiles(), SizeIs(3));
}

// What the console hears: a plain payload longer than its header says, and where a download was cached.
TEST_F(WebStreamThreadTest, TheConsoleHearsOfAPayloadTooLongAndOfWhereADownloadWasCached)
{
    const std::string raw = Raw(m_Payload);
    testing::internal::CaptureStdout();
    {
        const LogCapture log;
        EXPECT_EQ(Download(raw + "xyz", "")->GetError(), "Bad file length.");
    }
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                HasSubstr(Format("Processing more than expected, %zu < %zu", m_Payload.size(), m_Payload.size() + 3)));

    // Only one capture can run at a time, so this one starts after the first has been read.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Download(raw, kURL)->GetError(), "");
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                HasSubstr(Format("%s cached to %s\n", kURL, GetCachingManager().GetBundleFolder(kURL, 1).c_str())));
}

// With no level needed before the start, the overall progress asks for level -1: out of range, so 0 and a logged
// error, as for a level past the table.
TEST_F(WebStreamThreadTest, AProgressQueryOutsideTheLevelTableGivesZeroAndAnError)
{
    std::string bundle = Raw(m_Payload);
    bundle.replace(kLevelsNeededOffset, 4, Word(0));
    const LogCapture log;
    const Stream stream = Download(bundle, "");
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0f);
    EXPECT_EQ(stream->GetProgress(), 0.0f);
    EXPECT_EQ(stream->GetProgressForLevel(1), 0.0f);
    // Two errors for two queries out of range: the overall progress and level 1. The query for
    // level 0 and the download itself add none.
    EXPECT_THAT(log.Errors(), ElementsAre("GetProgressForLevel level index is out of range",
                                          "GetProgressForLevel level index is out of range"));
}

// A cache too full for a download makes room by evicting what it holds, and counts the entry's files and its record.
TEST_F(WebStreamThreadTest, AFullCacheMakesRoomForADownloadAndCountsItsRecordToo)
{
    constexpr const char* kOtherURL = "http://example.test/other.bundle";
    // The limit is 2'250'096 bytes, room for one copy of the payload but not for two.
    GetCachingManager().SetCache("Room", static_cast<std::int64_t>(m_Payload.size() * 3 / 2));
    ASSERT_EQ(Download(Raw(m_Payload), kOtherURL)->GetError(), "");
    ASSERT_TRUE(GetCachingManager().IsVersionCached(kOtherURL, 1));

    const Stream stream = Download(Raw(m_Payload), kURL);
    EXPECT_EQ(stream->GetError(), "");
    EXPECT_TRUE(stream->HasCacheURL());
    ExpectCached();
    EXPECT_FALSE(GetCachingManager().IsVersionCached(kOtherURL, 1));
    const std::string info = GetCachingManager().GetBundleFolder(kURL, 1) + "/__info";
    // The empty file adds nothing, and neither does the bundle's directory, which is not among the
    // files of the entry.
    EXPECT_EQ(GetCachingManager().GetCurrentCache()->GetUsedSize(),
              static_cast<std::int64_t>(m_Run.size() + m_Noise.size() + std::filesystem::file_size(info)));
}
} // namespace
