#include "Input/InputManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Tests/Support/GameManagersTest.h"

#include <gmock/gmock.h>

namespace
{
constexpr int kLeftMouseButton = 323;

class InputManagerTests : public GameManagersTest
{
protected:
    void RegisterTestClasses() override { RegisterInputClasses(); }

    void SetUp() override
    {
        GameManagersTest::SetUp();
        m_Input = CreateObject<InputManager>();
        SetManagerInContext(ManagerSlot::InputManager, m_Input);
        RunOpeningFrames();
    }

    // One frame of 0.1 s: the axes update, then the frame's key edges end.
    void PlayFrame()
    {
        BeginFrameAfter(0.1);
        m_Input->ProcessInput();
    }

    void EndFrame() { m_Input->InputEndFrame(); }

    InputAxis& Axis(int index) { return const_cast<InputAxis&>(m_Input->GetAxes()[index]); }

    InputManager* m_Input = nullptr;
};

TEST_F(InputManagerTests, APressAndReleaseWithinOneFrameIsHeldDownAndUpInIt)
{
    m_Input->SetKeyState(kLeftMouseButton, true);
    m_Input->SetKeyState(kLeftMouseButton, false);
    PlayFrame();
    EXPECT_TRUE(m_Input->GetKey(kLeftMouseButton));
    EXPECT_TRUE(m_Input->GetKeyDown(kLeftMouseButton));
    EXPECT_TRUE(m_Input->GetKeyUp(kLeftMouseButton));
    // "Fire1" moves as if the button were held for that frame.
    EXPECT_GT(m_Input->GetAxis("Fire1"), 0.0f);
    EndFrame();
    EXPECT_FALSE(m_Input->GetKey(kLeftMouseButton));
    EXPECT_FALSE(m_Input->GetKeyUp(kLeftMouseButton));
}

TEST_F(InputManagerTests, KeyCodesOutsideTheKeySpaceAreIgnored)
{
    for (const int code : {-1, 570, 100000})
    {
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code));
        EXPECT_FALSE(m_Input->GetKeyDown(code));
    }
    EXPECT_EQ(m_Input->GetJoystickAxis(-1, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(0, -3), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxis(12, 0), 0.0f);
}

TEST_F(InputManagerTests, HorizontalSnapsBackToZeroThenGrows)
{
    InputAxis& horizontal = Axis(0);
    horizontal.value = -0.5f;
    m_Input->SetKeyState(KeyNameToCode("right"), true);
    PlayFrame();
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    PlayFrame();
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Horizontal"), 0.3f);

    // Both directions keep the value.
    m_Input->SetKeyState(KeyNameToCode("left"), true);
    PlayFrame();
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Horizontal"), 0.3f);
}

TEST_F(InputManagerTests, TheAxisOfLargestSizeAnswersForItsName)
{
    Axis(1).value = 0.3f;
    Axis(10).value = -0.8f;
    EXPECT_EQ(m_Input->GetAxis("Vertical"), -0.8f);
    Axis(10).value = -0.3f;
    EXPECT_EQ(m_Input->GetAxis("Vertical"), 0.3f);
    EXPECT_EQ(m_Input->GetAxis("Nothing"), 0.0f);
}

TEST_F(InputManagerTests, ResettingTheAxesReleasesEveryKey)
{
    m_Input->SetKeyState(KeyNameToCode("space"), true);
    Axis(5).value = 1.0f;
    m_Input->ResetInputAxes();
    EXPECT_FALSE(m_Input->GetKey(KeyNameToCode("space")));
    EXPECT_EQ(m_Input->GetAxis("Jump"), 0.0f);
}

TEST(KeyNamesTests, NamesAndCodesMatchBothWays)
{
    BuildKeyNameTables();
    const std::pair<int, const char*> table[] = {
        {8, "backspace"},
        {27, "escape"},
        {33, "!"},
        {64, "@"},
        {97, "a"},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {271, "enter"},
        {296, "f15"},
        {322, "undo"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {569, "joystick 11 button 19"},
    };
    for (const auto& [code, name] : table)
    {
        EXPECT_EQ(KeyCodeToName(code), name);
        EXPECT_EQ(KeyNameToCode(name), code);
    }
    for (const int unnamed : {0, 37, 65, 90, 128, 297})
        EXPECT_EQ(KeyCodeToName(unnamed), "");
    EXPECT_EQ(KeyNameToCode(""), 0);
    EXPECT_EQ(KeyNameToCode("no such key"), 0);
}
} // namespace
