/*
 * Checks how dynamic_array gets, keeps and gives up its storage: by how much it grows under each
 * policy, how a view of outside memory becomes an owned copy, and what remains when growth fails.
 * Contents and capacity are read from the array itself, while the fixture tells how many bytes are
 * in use under a memory label.
 */
#include "Core/Containers/dynamic_array.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/MemoryTest.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using DynamicArrayStorageTest = MemoryTest;

TEST_F(DynamicArrayStorageTest, PushingDoublesTheCapacityAndResizingFollowsThePolicy)
{
    dynamic_array<int> array;
    EXPECT_EQ(array.capacity(), 0u);
    // Each push into a full array doubles the capacity; the fourth finds room in the 4 made for
    // the third.
    for (const std::size_t capacity : {1, 2, 4, 4, 8})
    {
        array.push_back(7);
        EXPECT_EQ(array.capacity(), capacity);
    }
    array.resize_initialized(9, 1, GrowthPolicy::Double);
    EXPECT_THAT(array, ElementsAre(7, 7, 7, 7, 7, 1, 1, 1, 1));
    EXPECT_EQ(array.capacity(), 16u);
    array.resize_initialized(10, 2);
    EXPECT_EQ(array.back(), 2);
    array.resize_initialized(3);
    EXPECT_EQ(array.capacity(), 16u);

    // One more than the capacity of 16, where doubling would give 32. Exact gives 17, and the
    // smaller assignment after it keeps that block.
    array.resize_initialized(17, 1, GrowthPolicy::Exact);
    array.assign_zeroed(2);
    EXPECT_THAT(array, ElementsAre(0, 0));
    EXPECT_EQ(array.capacity(), 17u);
    // Doubling that would still not hold the new size grows to the size itself.
    array.resize_initialized(40, 3, GrowthPolicy::Double);
    // Twice 17 is only 34, too few for 40 elements.
    EXPECT_EQ(array.capacity(), 40u);
    EXPECT_EQ(array.back(), 3);
}

TEST_F(DynamicArrayStorageTest, AViewTakesACopyUnderItsLabelWhenItGrows)
{
    const std::size_t usedBefore = UsedBytes(MemoryLabel::Texture);
    int external[] = {1, 2, 3};
    dynamic_array<int> array(MemoryLabel::Texture);
    array.assign_external(std::begin(external), std::end(external));
    EXPECT_EQ(array.data(), external);

    array.push_back(4);
    array[0] = 0;
    EXPECT_THAT(array, ElementsAre(0, 2, 3, 4));
    EXPECT_THAT(external, ElementsAre(1, 2, 3));
    // The three viewed elements double to a capacity of 6, and all of it is counted, though only
    // four are in use.
    EXPECT_EQ(UsedBytes(MemoryLabel::Texture), usedBefore + 6 * sizeof(int));

    array.assign_external(std::begin(external), std::end(external));
    EXPECT_EQ(UsedBytes(MemoryLabel::Texture), usedBefore);
}

TEST_F(DynamicArrayStorageTest, InsertsErasesCopiesAndMoves)
{
    const int kExtra[] = {8, 9};
    dynamic_array<int> array{1, 2};
    EXPECT_EQ(*array.insert(array.begin() + 1, std::begin(kExtra), std::end(kExtra)), 8);
    dynamic_array<int> front{1, 2};
    front.insert(front.begin(), std::begin(kExtra), std::end(kExtra));
    EXPECT_THAT(front, ElementsAre(8, 9, 1, 2));
    // Taken while the array holds 1, 8, 9, 2, so the erase that follows must not reach it.
    dynamic_array<int> copy = array;
    EXPECT_EQ(*array.erase(array.begin(), array.begin() + 2), 9);
    EXPECT_THAT(array, ElementsAre(9, 2));

    array = std::move(copy);
    EXPECT_THAT(array, ElementsAre(1, 8, 9, 2));
}

TEST_F(DynamicArrayStorageTest, AFailedGrowthChangesNothing)
{
    LogCapture log;
    dynamic_array<int> array{1, 2};
    // For a 4-byte int and a 64-bit size, this many elements come to 2^64 + 4 bytes, which wraps
    // round to 4. Unless the overflow is noticed, a tiny block would pass for enough.
    EXPECT_FALSE(array.resize_initialized(SIZE_MAX / sizeof(int) + 2));
    EXPECT_THAT(array, ElementsAre(1, 2));
    EXPECT_EQ(array.capacity(), 2u);
    // The line number is matched literally, so this text has to follow when the reported line
    // moves; the same goes for the other number below.
    EXPECT_TRUE(log.Contains("Line:318"));

    // A view that cannot take its copy stays the view, and the report names the copy's site.
    int external[] = {3, 4};
    array.assign_external(std::begin(external), std::end(external));
    EXPECT_FALSE(array.reserve(SIZE_MAX / sizeof(int) + 2));
    EXPECT_EQ(array.data(), external);
    EXPECT_FALSE(array.owns_data());
    EXPECT_TRUE(log.Contains("Line:299"));
}
} // namespace
