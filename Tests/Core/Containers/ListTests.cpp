/*
 * Checks a List whose nodes live inside the items, so that joining a list links the item itself
 * and takes it out of the list it was in.
 */
#include "Core/Containers/List.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Item
{
    char name;
    ListNode<Item> node{this};
};

std::string Names(const List<Item>& list)
{
    std::string names;
    for (const Item& item : list)
        names += item.name;
    return names;
}

TEST(List, ANodeIsInOneListAndLeavesWhenEitherIsDestroyed)
{
    Item a{'a'}, b{'b'};
    {
        List<Item> first, second;
        first.push_back(a.node);
        first.push_back(b.node);
        {
            Item c{'c'};
            second.push_back(c.node);
            second.push_front(b.node);
            // Pushing b to second took it out of first, so only a is left to append.
            second.append(first);
            EXPECT_EQ(Names(second), "bca");
            EXPECT_TRUE(first.empty());
        }
        EXPECT_EQ(Names(second), "ba");
    }
    EXPECT_FALSE(a.node.IsInList());
}

TEST(List, ASafeWalkSkipsNodesThatLeaveOrJoinOnTheWay)
{
    Item a{'a'}, b{'b'}, c{'c'}, d{'d'}, late{'x'};
    List<Item> list;
    for (Item* item : {&a, &b, &c, &d})
        list.push_back(item->node);
    {
        SafeListIterator walk(list);
        EXPECT_EQ(walk.Peek(), &a);
        EXPECT_EQ(walk.Next(), &a);
        // Peek counts from the item that Next would give: b is 0, c is 1, d is 2.
        EXPECT_EQ(walk.Peek(2), &d);
        EXPECT_EQ(walk.Peek(3), nullptr);
        // Removes the very item the walk would give next.
        b.node.RemoveFromList();
        list.push_back(late.node);
        EXPECT_EQ(walk.Peek(), &c);
        EXPECT_EQ(walk.Next(), &c);
    }
    // The late item joined when only a had been walked, so c and d come after it.
    EXPECT_EQ(Names(list), "axcd");
}
} // namespace
