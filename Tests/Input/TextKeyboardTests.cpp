#include "Input/TextKeyboard.h"
#include "Platform/PlatformEvents.h"

#include <gmock/gmock.h>

#include <utility>
#include <vector>

namespace
{
using testing::ElementsAre;

std::vector<bool> s_Shown;

class TextKeyboardTests : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Shown.clear();
        TextKeyboard::SetShowCallback([](bool isShown) { s_Shown.push_back(isShown); });
    }
    void TearDown() override { TextKeyboard::SetShowCallback(nullptr); }
};

TEST_F(TextKeyboardTests, CancelGivesBackTheOpeningTextAndReturnClosesLikeDone)
{
    TextKeyboard keyboard("name", {});
    keyboard.Show("Mo");
    TextKeyboard::ReceiveText("rik");
    TextKeyboard::ReceiveKey(DeviceKey::Escape);
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_TRUE(keyboard.IsCancelled());
    EXPECT_EQ(keyboard.GetText(), "Mo");

    keyboard.Show("Mo");
    TextKeyboard::ReceiveText("rik");
    TextKeyboard::ReceiveKey(DeviceKey::Return);
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.IsCancelled());
    EXPECT_EQ(keyboard.GetText(), "Morik");

    // Shown again from script: empty, with the placeholder it was made with.
    keyboard.SetActive(true);
    EXPECT_EQ(keyboard.GetText(), "");
    EXPECT_EQ(keyboard.GetPlaceholder(), "name");
    EXPECT_FALSE(keyboard.IsDone());
}

TEST_F(TextKeyboardTests, ATurnTakesTheEntryAwayAndBringsItBackAndALevelLoadClosesIt)
{
    TextKeyboard keyboard("", {});
    TextKeyboard::StartReorientation();
    TextKeyboard::FinishReorientation();
    EXPECT_TRUE(s_Shown.empty()) << "no keyboard is active";

    keyboard.Show("");
    TextKeyboard::StartReorientation();
    TextKeyboard::FinishReorientation();
    TextKeyboard::HideActive();
    EXPECT_THAT(s_Shown, ElementsAre(true, false, true, false));
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_EQ(TextKeyboard::GetActive(), nullptr);
}

// Backspace takes the last character away whole, however many bytes it has, and does nothing to an empty text.
TEST_F(TextKeyboardTests, BackspaceTakesAWholeCharacter)
{
    const std::pair<const char*, const char*> cases[] = {{"ab", "a"},          {"a\u00e9", "a"}, {"a\u266a", "a"},
                                                         {"a\U0001F3B5", "a"}, {"\u00e9", ""},   {"", ""}};
    for (const auto& [typed, left] : cases)
    {
        TextKeyboard keyboard("", {});
        keyboard.Show(typed);
        TextKeyboard::ReceiveKey(DeviceKey::Backspace);
        EXPECT_EQ(keyboard.GetText(), left) << typed;
        EXPECT_FALSE(keyboard.IsDone()) << typed;
    }
}

// A keyboard opened while another is open closes that one, which is done with what it held.
TEST_F(TextKeyboardTests, ASecondKeyboardClosesTheFirst)
{
    TextKeyboard first("", {});
    TextKeyboard second("", {});
    first.Show("one");
    second.Show("two");
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(first.GetText(), "one");
    EXPECT_EQ(TextKeyboard::GetActive(), &second);
    TextKeyboard::ReceiveText("!");
    EXPECT_EQ(first.GetText(), "one");
    EXPECT_EQ(second.GetText(), "two!");
    EXPECT_THAT(s_Shown, ElementsAre(true, false, true));

    // Closing the one that is no longer shown leaves the shown one as it is.
    first.Hide();
    EXPECT_EQ(TextKeyboard::GetActive(), &second);
    EXPECT_THAT(s_Shown, ElementsAre(true, false, true));
}

// Return in a multi-line entry starts a new line and leaves the entry open.
TEST_F(TextKeyboardTests, ReturnInAMultiLineEntryAddsALineBreak)
{
    TextKeyboard keyboard("", {.multiline = true});
    keyboard.Show("one");
    TextKeyboard::ReceiveKey(DeviceKey::Return);
    TextKeyboard::ReceiveText("two");
    EXPECT_EQ(keyboard.GetText(), "one\ntwo");
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_TRUE(keyboard.IsActive());
}

// What the scripts never finalised goes at shutdown: the one handed over once, the shown one closed first.
TEST_F(TextKeyboardTests, ShutdownDestroysTheKeyboardsLeftAliveOnce)
{
    TextKeyboard::Create("", {})->Show("shown");
    TextKeyboard::DestroyLater(TextKeyboard::Create("", {}));
    TextKeyboard::DestroyAll();
    EXPECT_EQ(TextKeyboard::GetActive(), nullptr);
    EXPECT_THAT(s_Shown, ElementsAre(true, false));
    TextKeyboard::DestroyAll();
    TextKeyboard::ReleaseDestroyed();
    EXPECT_THAT(s_Shown, ElementsAre(true, false));
}

// One handed over from another thread goes at the next frame's release, closing its entry if it is shown.
TEST_F(TextKeyboardTests, AKeyboardHandedOverIsDestroyedAtTheNextRelease)
{
    TextKeyboard* keyboard = TextKeyboard::Create("", {});
    keyboard->Show("");
    TextKeyboard::DestroyLater(keyboard);
    EXPECT_EQ(TextKeyboard::GetActive(), keyboard);
    TextKeyboard::ReleaseDestroyed();
    EXPECT_EQ(TextKeyboard::GetActive(), nullptr);
    EXPECT_THAT(s_Shown, ElementsAre(true, false));
}
} // namespace
