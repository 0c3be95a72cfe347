/*
 * Checks that copies of a TempString share one text until an assignment separates them.
 */
#include "Core/Text/TempString.h"

#include <gtest/gtest.h>

namespace
{
TEST(TempString, CopiesShareTheTextUntilOneIsAssigned)
{
    const TempString original("Forward pass");
    TempString copy = original;
    // Equal pointers, not just equal characters, prove the sharing.
    EXPECT_EQ(copy.c_str(), original.c_str());

    // The new text is a view into the copy's own old text.
    copy.Assign(copy.view().substr(0, 7));
    EXPECT_STREQ(copy.c_str(), "Forward");
    EXPECT_STREQ(original.c_str(), "Forward pass");
    EXPECT_LT(copy.Compare(original), 0);
    EXPECT_TRUE(TempString::FromCString(nullptr).empty());
}
} // namespace
