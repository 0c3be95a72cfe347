#include "Input/TextKeyboard.h"
#include "Platform/PlatformEvents.h"

#include <gmock/gmock.h>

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

// What the scripts never finalised goes at shutdown: the one handed over once, the shown one closed first.
TEST_F(TextKeyboardTests, ShutdownDestroysTheKeyboardsLeftAliveOnce)
{
    TextKeyboard::Create("", {})->Show("shown");
    TextKeyboard::DestroyLater(TextKeyboard::Create("", {}));
    TextKeyboard::DestroyAll();
    EXPECT_EQ(TextKeyboard::GetActive(), nullptr);
    EXPECT_THAT(s_Shown, ElementsAre(true, false));
    TextKeyboard::DestroyAll();
    EXPECT_THAT(s_Shown, ElementsAre(true, false));
}
} // namespace
