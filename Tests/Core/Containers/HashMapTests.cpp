/*
 * Fills a HashMap past its first growth, then checks its memory, its values and the keys it must
 * not find.
 */
#include "Core/Containers/HashMap.h"
#include "Tests/Support/MemoryTest.h"

namespace
{
using HashMapTest = MemoryTest;

TEST_F(HashMapTest, GrowsInLabelledMemoryAndNeverFindsItsReservedKeys)
{
    const std::size_t usedBefore = UsedBytes(MemoryLabel::STL);
    HashMap<int, int> map(0, -1);
    EXPECT_EQ(map.bucket_count(), 32u);
    for (int key = 1; key <= 17; ++key)
        map[key] = 2 * key;
    map.erase(5);

    // The 17th key no longer fits the limit of 32 buckets, so there are 64.
    EXPECT_EQ(UsedBytes(MemoryLabel::STL), usedBefore + 64 * sizeof(std::pair<int, int>));
    EXPECT_EQ(map[17], 34);
    for (const int key : {5, 0, -1})
        EXPECT_FALSE(map.contains(key));
}
} // namespace
