/*
 * Runs a checksum list through its whole life: Describe makes the text from a folder, Read parses
 * it back, Check judges one path and FindUnlisted searches a folder for a file the list lacks. The
 * first two tests take a list and then change the folder beneath it, so the answers depend on the
 * disk as well as on the entries. The last test writes list files by hand to show which texts are
 * reported as faults.
 */
#include "Core/Files/DataChecksums.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// A list written over the folder and read back; `fault` stays empty.
DataChecksums DescribeAndRead(const TemporaryFolder& folder)
{
    std::string unreadable;
    // Arguments are evaluated before the call, so the text is complete before the list file exists
    // and cannot name it.
    folder.Write(std::string(kDataChecksumsFileName),
                 DataChecksums::Describe(folder.Path(), folder.Path("Bundles"), unreadable));
    EXPECT_EQ(unreadable, "");
    std::string fault;
    std::optional<DataChecksums> list = DataChecksums::Read(folder.Path(), fault);
    EXPECT_TRUE(list.has_value());
    EXPECT_EQ(fault, "");
    // After a failed read the caller gets an empty list and fails its own expectations, where
    // dereferencing the optional would be undefined.
    return list.value_or(DataChecksums());
}
} // namespace

TEST(DataChecksumsTest, ListsTheShippedFilesAndTellsEachOnesState)
{
    TemporaryFolder folder;
    folder.Write("level0", "objects");
    folder.Write("velto default resources", "shaders");
    folder.Write("Managed/Game.dll", "code");
    folder.Write("Bundles/music/1", "served, not shipped");
    const DataChecksums list = DescribeAndRead(folder);

    std::vector<std::string> listed;
    for (const auto& [path, entry] : list.GetEntries())
        listed.push_back(path);
    // Names come in byte order, capitals before small letters. The music file is absent because
    // Describe was handed its folder as the second argument.
    EXPECT_EQ(listed, (std::vector<std::string>{"Managed/Game.dll", "level0", "velto default resources"}));
    EXPECT_EQ(list.GetEntries().at("level0").size, 7u);

    // As long as "code", so the size still matches and only the digest can give the change away.
    folder.Write("Managed/Game.dll", "cods");
    std::filesystem::remove(folder.Path("level0"));
    EXPECT_EQ(list.Check("velto default resources"), ShippedFileState::Whole);
    EXPECT_EQ(list.Check("Managed/Game.dll"), ShippedFileState::Damaged);
    EXPECT_EQ(list.Check("level0"), ShippedFileState::Missing);
    EXPECT_EQ(list.Check("Bundles/music/1"), ShippedFileState::Unlisted);
}

TEST(DataChecksumsTest, FindsTheFirstFileOfAFolderThatTheListDoesNotName)
{
    TemporaryFolder folder;
    folder.Write("Managed/Game.dll", "code");
    folder.Write("Managed/mono/config", "shipped configuration");
    folder.Write("level0", "objects");
    const DataChecksums list = DescribeAndRead(folder);
    EXPECT_EQ(list.FindUnlisted("Managed"), std::nullopt);
    EXPECT_EQ(list.FindUnlisted("Fonts"), std::nullopt);

    folder.Write("level1", "outside the folder asked about");
    EXPECT_EQ(list.FindUnlisted("Managed"), std::nullopt);
    folder.Write("Managed/mono/gac/Other.dll", "not shipped");
    folder.Write("Managed/Game.dll.config", "not shipped either");
    // Written second yet reported first, so the order of creation does not decide; the nested file
    // turns up once this one is gone.
    EXPECT_EQ(list.FindUnlisted("Managed"), "Managed/Game.dll.config");
    std::filesystem::remove(folder.Path("Managed/Game.dll.config"));
    EXPECT_EQ(list.FindUnlisted("Managed"), "Managed/mono/gac/Other.dll");
}

TEST(DataChecksumsTest, AFolderWithoutAListHasNoneAndADamagedListIsNamed)
{
    TemporaryFolder folder;
    std::string fault;
    EXPECT_FALSE(DataChecksums::Read(folder.Path(), fault).has_value());
    // A missing list is no value and no fault, while a damaged one below is a value with a fault,
    // so callers must look at both.
    EXPECT_EQ(fault, "");

    const std::string digest(64, 'a');
    const std::vector<std::string> damaged = {"",
                                              digest + " 7 level0",
                                              digest + " 7 level0\nshort 7 level1\n",
                                              digest + " x level0\n",
                                              digest + " 7 /etc/passwd\n",
                                              digest + " 7 ../level0\n",
                                              digest + " 7 \n"};
    for (const std::string& text : damaged)
    {
        folder.Write(std::string(kDataChecksumsFileName), text);
        // A path left by the previous round would otherwise satisfy the check on `fault`.
        fault.clear();
        EXPECT_TRUE(DataChecksums::Read(folder.Path(), fault).has_value()) << text;
        EXPECT_EQ(fault, folder.Path(kDataChecksumsFileName)) << text;
    }
}
