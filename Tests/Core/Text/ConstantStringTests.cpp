/*
 * Checks when a ConstantString pays for a copy of its text and when it uses the table of common
 * texts instead. The fixture sets the table up and takes it down around each test, and the byte
 * counts kept for each memory label show what was taken and given back.
 */
#include "Core/Text/ConstantString.h"
#include "Tests/Support/MemoryTest.h"

namespace
{
constexpr MemoryLabel kLabel = MemoryLabel::BaseObject;

class CommonStringTest : public MemoryTest
{
protected:
    CommonStringTest() { InitializeCommonStrings(); }
    ~CommonStringTest() override { CleanupCommonStrings(); }
};

TEST_F(CommonStringTest, OnlyUncommonTextsCostMemory)
{
    const std::size_t usedBefore = UsedBytes(kLabel);
    // TextMesh and the empty text cost nothing. Text is only the beginning of a common text, which
    // is not enough, so it is copied like Cube.
    const std::pair<std::string_view, std::size_t> kCosts[] = {{"Cube", 9}, {"TextMesh", 0}, {"Text", 9}, {"", 0}};
    ConstantString name;
    for (const auto& [text, cost] : kCosts)
    {
        name.Assign(text, kLabel);
        EXPECT_EQ(name.view(), text);
        EXPECT_EQ(name.OwnsText(), cost != 0) << text;
        // Only the current text is counted, so each assignment must have freed the copy before it:
        // TextMesh after Cube brings the count from 9 back to 0 above the start.
        EXPECT_EQ(UsedBytes(kLabel), usedBefore + cost);
    }

    // A copy is freed under the label it was made under, whatever label the next text takes.
    const std::size_t texturesBefore = UsedBytes(MemoryLabel::Texture);
    name.Assign("Cube", MemoryLabel::Texture);
    EXPECT_EQ(UsedBytes(MemoryLabel::Texture), texturesBefore + 9);
    name.Assign("Text", kLabel);
    EXPECT_EQ(UsedBytes(MemoryLabel::Texture), texturesBefore);
    EXPECT_EQ(UsedBytes(kLabel), usedBefore + 9);
}

TEST_F(CommonStringTest, CleanupReturnsWhatTheTableTook)
{
    // The fixture has already built the table; it has to go first, or the counts below would
    // include it.
    CleanupCommonStrings();
    const std::size_t textsBefore = UsedBytes(MemoryLabel::StaticString);
    const std::size_t tableBefore = UsedBytes(MemoryLabel::String);
    InitializeCommonStrings();
    EXPECT_GT(UsedBytes(MemoryLabel::StaticString), textsBefore);
    EXPECT_GT(UsedBytes(MemoryLabel::String), tableBefore);
    // Releasing a text of the table, or no text at all, changes nothing but the value.
    for (const std::string_view text : {"TextMesh", "", "Cube"})
    {
        ConstantString name;
        name.Release();
        name.Assign(text, kLabel);
        name.Release();
        EXPECT_FALSE(name.OwnsText()) << text;
        EXPECT_EQ(name.view(), "") << text;
        name.Release();
    }
    EXPECT_EQ(ConstantString().view(), "");
    CleanupCommonStrings();
    EXPECT_EQ(UsedBytes(MemoryLabel::StaticString), textsBefore);
    EXPECT_EQ(UsedBytes(MemoryLabel::String), tableBefore);
    // The fixture's destructor cleans up once more, so it needs a table to take down.
    InitializeCommonStrings();
}
} // namespace
