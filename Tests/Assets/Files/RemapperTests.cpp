/*
 * Checks how a Remapper pairs file locations with instance IDs, either one by one on request or by
 * arithmetic over a range reserved for one file. Both draw on one rising sequence of even numbers.
 */
#include "Assets/Files/Remapper.h"

#include "Tests/Support/ObjectTest.h"

#include <limits>

using RemapperTest = ObjectTest;

TEST_F(RemapperTest, HandsOutEvenIDsOnceForEachLocation)
{
    Remapper remapper;
    EXPECT_EQ(remapper.GetOrCreateInstanceID({0, 7}), 2);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({1, 7}), 4);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({0, 7}), 2);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({kNoFileIndex, 7}), kNoInstanceID);

    remapper.RemoveFile(0);
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(2));
    EXPECT_EQ(remapper.InstanceIDToFileAndPathID(4), (ObjectLocation{1, 7}));
    // The removed location gets the next number, 6, so a stale 2 cannot come to mean another
    // object.
    EXPECT_EQ(remapper.GetOrCreateInstanceID({0, 7}), 6);
}

TEST_F(RemapperTest, APreallocatedFileComputesItsIDsAndStaysInsideItsRange)
{
    Remapper remapper;
    remapper.RaiseHighestInstanceID(100);
    EXPECT_FALSE(remapper.Preallocate(3, std::numeric_limits<PathID>::max()));
    ASSERT_TRUE(remapper.Preallocate(3, 5));

    // Path ID n maps to 102 + 2n, so 5 gives 112; the refused request above used up no IDs.
    EXPECT_EQ(remapper.GetOrCreateInstanceID({3, 1}), 104);
    EXPECT_EQ(remapper.GetOrCreateInstanceID({3, 5}), 112);
    EXPECT_EQ(remapper.InstanceIDToFileAndPathID(104), (ObjectLocation{3, 1}));
    EXPECT_EQ(remapper.GetOrCreateInstanceID({kNoFileIndex, 1}), kNoInstanceID) << "no file, even with a range";
    for (const PathID outside : {-1, 6, std::numeric_limits<PathID>::max()})
        EXPECT_EQ(remapper.GetOrCreateInstanceID({3, outside}), kNoInstanceID) << outside;

    remapper.ClearPreallocation();
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(104));
    // Numbering resumes after 112, the last ID of the cleared range.
    EXPECT_EQ(remapper.GetOrCreateInstanceID({3, 1}), 114);
}
