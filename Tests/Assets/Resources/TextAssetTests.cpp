// A text asset keeps its bytes; a text that scripts could not read as a string loses the bytes they cannot hold.
#include "Assets/Resources/TextAsset.h"
#include "Objects/Transfer/SerializedState.h"
#include "Tests/Support/AssetTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TextAssetTest : public AssetTest
{
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        m_Text = static_cast<TextAsset*>(CreateObjectFromClassID(ClassID::TextAsset));
    }

    TextAsset* m_Text = nullptr;
};

struct TextCase
{
    std::string given;
    bool force;
    std::string kept;
};

TEST_F(TextAssetTest, TextThatIsNotUtf8KeepsOnlyItsBytesBelow127UnlessForced)
{
    // One bad byte sends the whole text through the filter: the third case loses 0xff and 0x80,
    // and 0x7f with them, though 0x7f alone is valid UTF-8. The literals are split because a hex
    // escape would otherwise take a following b or c as another digit.
    const TextCase cases[] = {
        {"tempo 120\n", false, "tempo 120\n"},
        {"caf\xc3\xa9", false, "caf\xc3\xa9"},
        {"a\xff"
         "b\x7f"
         "c\x80",
         false, "abc"},
        {"caf\xc3", false, "caf"},
        {"a\xff"
         "b",
         true,
         "a\xff"
         "b"},
    };
    for (const TextCase& text : cases)
    {
        // The result is true even where bytes were dropped, so it does not tell a caller that the
        // text changed.
        EXPECT_TRUE(m_Text->SetScriptText(text.given, text.force));
        EXPECT_EQ(m_Text->GetScript(), text.kept) << text.given;
    }

    m_Text->AssignScriptText("x\xfey");
    EXPECT_EQ(m_Text->GetScript(), "xy");
    EXPECT_EQ(m_Text->GetScriptClassName(), "");
}

TEST_F(TextAssetTest, ReadsItsNameTextAndPathFromStoredBytes)
{
    // Each string is a little-endian four-byte count, its bytes, then zeros up to a multiple of
    // four: a count of 5 is followed by five bytes and three zeros.
    const std::vector<std::uint8_t> bytes = {
        5, 0, 0, 0, 'C', 'h',  'a', 'r', 't', 0, 0, 0, // m_Name
        3, 0, 0, 0, 'a', 0xff, 'b', 0,                 // m_Script, as stored: not UTF-8, and kept
        5, 0, 0, 0, 'x', '.',  't', 'x', 't', 0, 0, 0, // m_PathName
    };

    ASSERT_TRUE(ReadObjectFromBuffer(*m_Text, bytes, kNoTransferFlags));

    EXPECT_STREQ(m_Text->GetName(), "Chart");
    EXPECT_EQ(m_Text->GetScript(), "a\xff"
                                   "b");
    EXPECT_EQ(m_Text->GetPathName(), "x.txt");
    dynamic_array<std::uint8_t> written(MemoryLabel::Serialization);
    ASSERT_TRUE(WriteObjectToBuffer(*m_Text, written, kNoTransferFlags));
    EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}
} // namespace
