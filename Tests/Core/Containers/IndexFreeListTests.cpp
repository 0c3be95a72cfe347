/*
 * Allocates 1, 2 and 3, frees 2 and then 1, and expects 1, 2 and the new index 4.
 */
#include "Core/Containers/IndexFreeList.h"

#include <gtest/gtest.h>

TEST(IndexFreeListTest, ReusesTheLastFreedIndexBeforeNewOnes)
{
    IndexFreeList list;
    for (const std::uint32_t expected : {1, 2, 3})
        EXPECT_EQ(list.Allocate(), expected);

    list.Free(2);
    list.Free(1);
    for (const std::uint32_t expected : {1, 2, 4})
        EXPECT_EQ(list.Allocate(), expected);
}
