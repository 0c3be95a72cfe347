/*
 * Reads fields whose data lies in a separate resource image, while the main stream holds just a
 * size and an offset. A test gives the transfer its images, marks one kind as active and then
 * reads; the mark counts for one field, so it is set again before each further read from an image.
 * Bad ranges, absent files and files over the size bound must give empty results and a logged
 * error.
 */
#include "Core/Files/FileBounds.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;

namespace
{
class ResourceImageTest : public testing::Test
{
protected:
    // Must be declared before m_Path, whose initialiser writes the eight-byte file into this
    // folder.
    TemporaryFolder m_Folder;
    const std::string m_Path = m_Folder.Write("level.res", "abcdefgh");
};
} // namespace

TEST_F(ResourceImageTest, AnArrayInAnImageTakesEightBytesAndOnlyTheNextField)
{
    const ResourceImage image(m_Path, /*streamed=*/false);
    // The first pair is count 2 and offset 0 for the image; the second is an ordinary array with
    // one element, 9.
    const Bytes bytes = Pack(2, 0, 1, 9);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
    transfer.SetResourceImages({nullptr, &image, nullptr});
    std::vector<int> numbers = {5};

    transfer.SetActiveResourceImage(ResourceImageKind::General);
    transfer.Transfer(numbers, "numbers");
    // The vector is not filled from the image and keeps its 5, but the pair is consumed, so the
    // next field starts at byte 8.
    EXPECT_THAT(numbers, ElementsAre(5));
    EXPECT_EQ(transfer.GetPosition(), 8u);

    transfer.Transfer(numbers, "numbers");
    EXPECT_THAT(numbers, ElementsAre(9));
}

TEST_F(ResourceImageTest, OnlyRangesInsideTheImageAreHandedOut)
{
    const ResourceImage image(m_Path, /*streamed=*/false);
    // Pairs of count and offset, with two-byte elements. The first covers bytes 4 to 7, "efgh";
    // the second would need six bytes from offset 4, two more than the file has.
    const Bytes bytes = Pack(2, 4, /*too long*/ 3, 4, /*negative offset*/ 1, -1, /*negative count*/ -1, 0);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
    transfer.SetResourceImages({&image, nullptr, nullptr});
    LogCapture log;

    for (const std::string expected : {"efgh", "", "", ""})
    {
        transfer.SetActiveResourceImage(ResourceImageKind::Graphics);
        const auto found = transfer.ReadFromResourceImage(2);
        EXPECT_EQ(std::string(found.begin(), found.end()), expected);
    }
    // The last read used up the active image, so even an ordinary range gives null and logs the
    // fourth error, after the three refused ranges.
    EXPECT_EQ(transfer.GetResourceImagePointer(0, 1), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>(4, "Resource image for 'MemoryStream' couldn't be loaded!"));
}

TEST_F(ResourceImageTest, AStreamedImageHandsOutItsPathAndLoadsNothing)
{
    const ResourceImage image(m_Path, /*streamed=*/true);
    // Size 6 and offset 2, in that order; they are handed on together with the path for the caller
    // to stream from.
    const Bytes bytes = Pack(6, 2);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(source, 0, bytes.size(), kNoTransferFlags);
    transfer.SetResourceImages({nullptr, nullptr, &image});

    transfer.SetActiveResourceImage(ResourceImageKind::Streamed);
    const StreamedResource resource = transfer.ReadStreamedResource();

    EXPECT_EQ(std::tie(resource.path, resource.size, resource.offset), std::tuple(m_Path, 6u, 2u));
    EXPECT_TRUE(image.GetBytes().empty());
    EXPECT_FALSE(transfer.HasActiveResourceImage());
}

TEST_F(ResourceImageTest, AMissingImageIsLogged)
{
    LogCapture log;
    // No file has this name. Constructing the image must log the failure without any read being
    // asked for.
    const ResourceImage image(m_Path + "G", /*streamed=*/false);
    EXPECT_TRUE(log.Contains("Resource image couldn't be loaded completely"));
}

// Sparse, so that it costs no disk: read whole it would take more memory than a phone has.
TEST_F(ResourceImageTest, AnImagePastItsBoundIsLoggedAndNotRead)
{
    // The file has to grow before the image is constructed, since the constructor is what checks
    // the size and loads.
    std::filesystem::resize_file(m_Path, 3 * 1024 * kMegabyte);
    LogCapture log;
    const ResourceImage image(m_Path, /*streamed=*/false);
    EXPECT_THAT(log.Errors(), ElementsAre("Resource image " + m_Path +
                                          " holds 3 GB, more than the 256 MB it may hold; it is not loaded"));
    EXPECT_TRUE(image.GetBytes().empty());
}
