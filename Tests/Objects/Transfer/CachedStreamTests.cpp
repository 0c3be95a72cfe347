/*
 * Checks buffered reading and writing over memory, scattered blocks and a file. A CachedReader is
 * bound by Init to a range of a source and takes its bytes block by block; once it leaves the
 * range it fails, logs the reason and delivers zeros. A fixed random walk compares each kind of
 * source with the expected bytes, while the file tests look at which blocks stay cached.
 */
#include "Objects/Transfer/FileCacherRead.h"
#include "Objects/Transfer/MemoryCacherReadBlocks.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <random>

using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;

namespace
{
// The size is also the seed, so equal sizes give equal bytes and a failure can be repeated.
Bytes MakeNoise(std::size_t size)
{
    Bytes bytes(size);
    std::ranges::generate(bytes, std::minstd_rand(size));
    return bytes;
}

Bytes ReadBytes(CachedReader& reader, std::size_t size)
{
    // Filled with 0xff first, so zeros in the result were written by the reader and are not left
    // over from the buffer.
    Bytes bytes(size, 0xff);
    reader.Read(bytes.data(), size);
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::size_t start, std::size_t size)
{
    return Bytes(bytes.begin() + start, bytes.begin() + start + size);
}

void ExpectRandomWalkToMatch(CacheReaderBase& source, const Bytes& expected)
{
    std::minstd_rand random(7);
    CachedReader reader;
    reader.Init(source, 0, expected.size());
    for (int step = 0; step < 2000; ++step)
    {
        const std::size_t start = reader.GetPosition();
        // Every third step may take up to 899 bytes and the others at most 8, so reads both stay
        // within a block and span several. The limit keeps the walk inside the source.
        const std::size_t size = std::min(random() % (step % 3 == 0 ? 900 : 9), expected.size() - start);
        if (step % 5 == 0)
            reader.Skip(size);
        else
            ASSERT_EQ(ReadBytes(reader, size), Slice(expected, start, size));
        ASSERT_EQ(reader.GetPosition(), start + size);

        // The callers pass sizes that are multiples of four, so padding cannot carry the walk past
        // the end.
        if (step % 7 == 0)
            reader.Align();
        // Sends the walk back from the end, where every further step would have size 0.
        if (step % 23 == 0)
            reader.Seek(random() % expected.size());
    }
    EXPECT_FALSE(reader.HasFailed());
}

class FileCacherReadTest : public testing::Test
{
protected:
    TemporaryFolder m_Folder;
    const Bytes m_Bytes = MakeNoise(4096);
    // Declared last because its initialiser uses the folder and the bytes, and members are
    // initialised in order of declaration.
    const std::string m_Path = m_Folder.Write("level", std::string(m_Bytes.begin(), m_Bytes.end()));
};
} // namespace

TEST(CachedWriter, WritesOfAnySizeArriveInOrderAndTheBufferEndsExact)
{
    const Bytes expected = MakeNoise(5000);
    dynamic_array<std::uint8_t> buffer;
    MemoryCacheWriter sink(buffer);
    CachedWriter writer;
    writer.Init(sink);
    // The sizes add up to 5000. They cross offset 256, end exactly on 512 and 768, include an
    // empty write and finish with one long one.
    for (const std::size_t size : {254, 4, 0, 254, 256, 1, 4231})
        writer.Write(expected.data() + writer.GetPosition(), size);

    // Finishing comes before the checks: it hands over what is still buffered, cuts the buffer to
    // the exact size and gives up the last lock.
    EXPECT_TRUE(writer.FinishWriting());
    EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), expected);
    EXPECT_EQ(buffer.capacity(), expected.size());
    EXPECT_EQ(sink.GetLockCount(), 0);
}

TEST(CachedReader, ReadsMemorySourcesAcrossBlockBoundaries)
{
    const Bytes bytes = MakeNoise(2048);
    MemoryCacheReader buffer(bytes);
    ExpectRandomWalkToMatch(buffer, bytes);
    EXPECT_EQ(buffer.GetLockCount(), 0);

    std::vector<Bytes> blocks;
    std::vector<const std::uint8_t*> table;
    // The table may keep these pointers while the outer vector grows, because moving an inner
    // vector leaves its bytes where they are.
    for (std::size_t start = 0; start < bytes.size(); start += 64)
        table.push_back(blocks.emplace_back(Slice(bytes, start, 64)).data());
    MemoryCacherReadBlocks scattered(table.data(), bytes.size(), 64);
    ExpectRandomWalkToMatch(scattered, bytes);
}

TEST(CachedReader, TheRangeEndHoldsInLaterBlocksAndOnlyZerosFollowAFailure)
{
    const Bytes bytes(1000, 7);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    reader.Init(source, 250, 50);
    LogCapture log;

    EXPECT_THAT(ReadBytes(reader, 49), Each(7));
    // The position goes from 299 to 303, past the range end at 250 + 50 = 300. The whole read
    // gives zeros, even for the one byte that was still inside.
    EXPECT_THAT(ReadBytes(reader, 4), Each(0));
    // Back inside the range, yet the reader stays failed, and the log below still holds just one
    // message.
    reader.Seek(260);
    EXPECT_THAT(ReadBytes(reader, 4), Each(0));
    reader.End();

    EXPECT_THAT(log.Errors(), ElementsAre("The file 'MemoryStream' is corrupted! Remove it and launch velto again!\n"
                                          "[Position out of bounds! 303 > 300]"));
}

// The range ends at its last byte: a read that passes it by as little as one byte fails, and gives zeros.
TEST(CachedReader, AReadJustPastTheRangeEndFails)
{
    const Bytes bytes(1000, 7);
    MemoryCacheReader source(bytes);
    for (const std::size_t size : {1, 3})
    {
        CachedReader reader;
        reader.Init(source, 250, 50);
        LogCapture log;
        EXPECT_THAT(ReadBytes(reader, 50), Each(7));
        EXPECT_THAT(ReadBytes(reader, size), Each(0)) << size;
        EXPECT_THAT(log.Errors(),
                    ElementsAre(EndsWith("[Position out of bounds! " + std::to_string(300 + size) + " > 300]")));
    }
}

TEST(CachedReader, EachLimitThatIsPassedIsNamed)
{
    const Bytes bytes(100);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    LogCapture log;

    reader.Init(source, 40, 20);
    reader.Seek(39);
    // Init clears the earlier failure, so the same reader can go on to the next limit.
    reader.Init(source, 40, 20);
    // Reading 70 bytes from 40 reaches 110, past the source's 100 bytes; End then also reports it
    // against the range end, 60.
    ReadBytes(reader, 70);
    EXPECT_EQ(reader.End(), 110u);
    EXPECT_THAT(log.Errors(), ElementsAre(EndsWith("39 < 40]"), EndsWith("110 > 100]"), EndsWith("110 > 60]")));

    reader.Init(source, 40, 20);
    reader.Skip(SIZE_MAX);
    EXPECT_TRUE(reader.HasFailed());
}

// Sizes read from a file may be as large as a size can be: a range of such a size ends where the source does, and a
// skip of one fails past the end instead of wrapping back to bytes before it.
TEST(CachedReader, AHugeSizeEndsAtTheSourceAndNeverWrapsBackIntoTheRange)
{
    const Bytes bytes = MakeNoise(100);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    LogCapture log;

    // A plain sum of 40 and this size would wrap to 39, below the start. The range has to end at
    // 100 instead, which leaves 60 bytes to read.
    reader.Init(source, 40, SIZE_MAX);
    EXPECT_EQ(ReadBytes(reader, 60), Slice(bytes, 40, 60));
    EXPECT_FALSE(reader.HasFailed());

    reader.Init(source, 40, 20);
    ReadBytes(reader, 10);
    // From position 50 a plain sum would wrap to 45, which lies inside the range 40 to 60 and
    // would pass as valid.
    reader.Skip(SIZE_MAX - 4);
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_THAT(ReadBytes(reader, 4), Each(0));
}

// Padding moves without reading, so only the end of the read finds that it left the range.
TEST(CachedReader, PaddingPastTheRangeIsFoundAtTheEnd)
{
    const Bytes bytes(100);
    MemoryCacheReader source(bytes);
    CachedReader reader;
    reader.Init(source, 0, 6);
    LogCapture log;

    ReadBytes(reader, 6);
    reader.Align();
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(reader.End(), 8u);
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_THAT(log.Errors(), ElementsAre(EndsWith("8 > 6]")));
}

TEST_F(FileCacherReadTest, ReadsTheFileThroughTwoBlocks)
{
    // 4096 is no multiple of 120, so the last block holds only 16 bytes, and the walk has to cope
    // with that too.
    FileCacherRead file(m_Path, 120, 2);
    ExpectRandomWalkToMatch(file, m_Bytes);
    EXPECT_EQ(file.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, WholeBlocksBypassTheCache)
{
    FileCacherRead file(m_Path, 256, 100);
    CachedReader reader;
    reader.Init(file, 100, 3000);
    EXPECT_EQ(ReadBytes(reader, 3000), Slice(m_Bytes, 100, 3000));
    // Bytes 100 to 3100 touch blocks 0 to 12. Only the first and the last are read in part and go
    // through the cache; the 11 between them are copied directly.
    EXPECT_EQ(file.GetCachedBlockCount(), 2u);
}

TEST_F(FileCacherReadTest, LockedBlocksAreNeverEvicted)
{
    FileCacherRead file(m_Path, 256, 2);
    const auto first = file.LockBlock(0);
    file.LockBlock(1);
    file.LockBlock(2);
    // With all three blocks locked the cache has to exceed its limit of 2. It shrinks again as
    // soon as one is unlocked, and the bytes of block 0 stay valid throughout.
    EXPECT_EQ(file.GetCachedBlockCount(), 3u);

    file.UnlockBlock(2);
    EXPECT_EQ(file.GetCachedBlockCount(), 2u);
    EXPECT_EQ(Bytes(first.begin(), first.end()), Slice(m_Bytes, 0, 256));
}

// A new block takes the place of the one used longest ago, so the cache never holds more than its blocks.
TEST_F(FileCacherReadTest, TheLeastRecentlyUsedBlockMakesRoomForANewOne)
{
    FileCacherRead file(m_Path, 256, 2);
    const auto use = [&file](std::size_t index) {
        const auto block = file.LockBlock(index);
        // Copied while the block is locked; after the unlock it may be evicted and the view would
        // dangle.
        const Bytes bytes(block.begin(), block.end());
        file.UnlockBlock(index);
        return bytes;
    };
    use(0);
    use(1);
    // Using block 0 again leaves block 1 as the oldest, so block 2 replaces that one.
    use(0);
    file.LockBlock(2);
    EXPECT_EQ(file.GetCachedBlockCount(), 2u);
    file.UnlockBlock(2);

    // Written over in place: a block still cached keeps what it read, one read again sees the new bytes.
    const std::string written(m_Bytes.size(), 'x');
    // The temporary stream closes at the end of this statement, so the new bytes are in the file
    // before the blocks are used again.
    std::fstream(m_Path, std::ios::in | std::ios::out | std::ios::binary).write(written.data(), written.size());
    // Block 0 has to come first: it is now older than block 2, and reading block 1 before it would
    // evict it.
    EXPECT_EQ(use(0), Slice(m_Bytes, 0, 256));
    EXPECT_THAT(use(1), Each('x'));
}

TEST_F(FileCacherReadTest, AMissingFileIsLoggedAndReadsAsZeros)
{
    LogCapture log;
    FileCacherRead file(m_Path + "2", 256, 2);
    // The failure is logged on construction; the object can still be used, and the failure reaches
    // the reader with its first read.
    EXPECT_TRUE(log.Contains("Could not open file " + m_Path + "2 for read"));

    CachedReader reader;
    reader.Init(file, 0, 8);
    EXPECT_THAT(ReadBytes(reader, 8), Each(0));
    EXPECT_TRUE(reader.HasFailed());
}
