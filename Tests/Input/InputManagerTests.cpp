#include "Input/InputManager.h"
#include "Objects/Managers/ManagerContext.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/GameManagersTest.h"

#include <algorithm>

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

    // Letting go of a key that was not held is no release.
    m_Input->SetKeyState(kLeftMouseButton + 1, false);
    EXPECT_FALSE(m_Input->GetKeyUp(kLeftMouseButton + 1));
}

// The frame's movement and typed text end with it; what is held and where the mouse is stay.
TEST_F(InputManagerTests, TheEndOfAFrameClearsItsMovementButKeepsTheHeldKeysAndThePosition)
{
    m_Input->SetKeyState(kLeftMouseButton, true);
    m_Input->SetMousePosition({.x = 30.0f, .y = 40.0f});
    m_Input->SetMouseDelta({.x = 5.0f, .y = -2.0f, .wheel = 1.0f});
    PlayFrame();
    EndFrame();
    const InputManager::MouseDelta delta = m_Input->GetMouseDelta();
    EXPECT_EQ(delta.x, 0.0f);
    EXPECT_EQ(delta.y, 0.0f);
    EXPECT_EQ(delta.wheel, 0.0f);
    EXPECT_TRUE(m_Input->GetKey(kLeftMouseButton));
    EXPECT_FALSE(m_Input->GetKeyDown(kLeftMouseButton));
    EXPECT_EQ(m_Input->GetMousePosition().x, 30.0f);
    EXPECT_EQ(m_Input->GetMousePosition().y, 40.0f);
    PlayFrame();
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 0.0f);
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

// A button axis without snapping, moving 0.3 a frame under a held button and falling back 0.3 a frame by gravity:
// it stops at 1 and at 0, gravity helps a turn the other way, and an inverted axis moves in its own sense.
TEST_F(InputManagerTests, AButtonAxisRisesFallsAndTurnsWithinItsRange)
{
    const int right = KeyNameToCode("right");
    const int left = KeyNameToCode("left");
    struct Case
    {
        float before;
        int held;
        bool invert;
        float after;
    };
    const Case cases[] = {
        {0.9f, right, false, 1.0f}, {-0.9f, left, false, -1.0f}, {-0.5f, right, false, 0.1f},
        {0.5f, left, false, -0.1f}, {0.2f, 0, false, 0.0f},      {-0.2f, 0, false, 0.0f},
        {0.4f, right, true, -0.2f},
    };
    for (const Case& one : cases)
    {
        if (one.held != 0)
            m_Input->SetKeyState(one.held, true);
        PlayFrame();
        InputAxis axis;
        axis.type = static_cast<int>(InputAxisType::KeyOrMouseButton);
        axis.positiveButton = right;
        axis.negativeButton = left;
        axis.sensitivity = 3.0f;
        axis.gravity = 3.0f;
        axis.invert = one.invert;
        axis.value = one.before;
        axis.Update(*m_Input, 0.1f);
        EXPECT_NEAR(axis.value, one.after, 1e-5f) << "from " << one.before << " holding " << one.held;
        if (one.held != 0)
            m_Input->SetKeyState(one.held, false);
        EndFrame();
        PlayFrame();
        EndFrame();
    }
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

namespace
{
// The bytes of a string as stored: its length, its characters, then padding to four bytes.
Bytes StoredString(std::string_view text)
{
    Bytes bytes = Pack(static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}

Bytes Concatenate(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// An axis as the settings data stores it, written out by hand: buttons by key name, strings and the two bools
// padded to four bytes.
const Bytes kStoredAxis = Concatenate({
    StoredString("Jump"), StoredString("Leap"), StoredString(""),
    StoredString(""),        // negativeButton: none
    StoredString("space"),   // positiveButton
    StoredString("no key"),  // altNegativeButton: not a key name, read as none
    StoredString("mouse 0"), // altPositiveButton
    Pack(1000.0f, 0.25f, 3.0f),
    Pack(std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}), // snap, invert, padding
    Pack(std::int32_t{2}, std::int32_t{5}, std::int32_t{3}),                  // type, axis, joyNum
});
} // namespace

TEST_F(InputManagerTests, AnAxisIsStoredWithItsButtonsByKeyName)
{
    const InputAxis loaded = Load<InputAxis>(kStoredAxis);
    EXPECT_EQ(loaded.m_Name, "Jump");
    EXPECT_EQ(loaded.descriptiveName, "Leap");
    EXPECT_EQ(loaded.negativeButton, 0);
    EXPECT_EQ(loaded.positiveButton, KeyNameToCode("space"));
    EXPECT_EQ(loaded.altNegativeButton, 0);
    EXPECT_EQ(loaded.altPositiveButton, kLeftMouseButton);
    EXPECT_EQ(loaded.gravity, 1000.0f);
    EXPECT_EQ(loaded.dead, 0.25f);
    EXPECT_EQ(loaded.sensitivity, 3.0f);
    EXPECT_TRUE(loaded.snap);
    EXPECT_FALSE(loaded.invert);
    EXPECT_EQ(loaded.type, 2);
    EXPECT_EQ(loaded.axis, 5);
    EXPECT_EQ(loaded.joyNum, 3);

    // Written back, the name that is no key is gone and a code without a name is written empty.
    InputAxis written = loaded;
    written.altNegativeButton = 37;
    Bytes expected = kStoredAxis;
    const Bytes noKey = StoredString("no key");
    const Bytes empty = StoredString("");
    const auto at = std::search(expected.begin(), expected.end(), noKey.begin(), noKey.end());
    ASSERT_NE(at, expected.end());
    expected.erase(at, at + static_cast<std::ptrdiff_t>(noKey.size()));
    expected.insert(at, empty.begin(), empty.end());
    EXPECT_EQ(Store(written), expected);

    // The four fields the Part marks 0x800 carry it; the two bools are padded before the type.
    const std::string outline = OutlineOf<InputAxis>();
    EXPECT_THAT(outline, testing::StartsWith("InputAxis value -1 v3 #8000 {string m_Name -1 #8000"));
    EXPECT_THAT(outline, testing::HasSubstr("string descriptiveNegativeName -1 #8000 {Array Array -1 #4001 "
                                            "{SInt32 size 4 #1, char data 1 #1}}, string negativeButton -1 #8800"));
    EXPECT_THAT(outline, testing::HasSubstr("string positiveButton -1 #8800"));
    EXPECT_THAT(outline, testing::HasSubstr("string altNegativeButton -1 #8000"));
    EXPECT_THAT(outline, testing::HasSubstr("string altPositiveButton -1 #8000 {Array Array -1 #4001 {SInt32 size 4 "
                                            "#1, char data 1 #1}}, float gravity 4, float dead 4, float sensitivity "
                                            "4 #800, bool snap 1, bool invert 1 #4000, int type 4 #800, int axis 4, "
                                            "int joyNum 4}"));
}

// The default axes, by the table: names, kinds, buttons and rates.
TEST_F(InputManagerTests, ANewManagerHasTheFifteenDefaultAxes)
{
    const std::vector<InputAxis>& axes = m_Input->GetAxes();
    ASSERT_EQ(axes.size(), 15u);
    const char* names[] = {"Horizontal", "Vertical",          "Fire1",      "Fire2",    "Fire3", "Jump",  "Mouse X",
                           "Mouse Y",    "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3",
                           "Jump"};
    for (std::size_t index = 0; index < axes.size(); ++index)
        EXPECT_EQ(axes[index].m_Name, names[index]) << index;
    EXPECT_EQ(axes[0].altNegativeButton, KeyNameToCode("a"));
    EXPECT_EQ(axes[4].positiveButton, KeyNameToCode("left cmd"));
    EXPECT_EQ(axes[4].altPositiveButton, KeyNameToCode("mouse 2"));
    EXPECT_EQ(axes[8].axis, 2);
    EXPECT_EQ(axes[8].dead, 0.0f);
    EXPECT_EQ(axes[10].type, 2);
    EXPECT_EQ(axes[10].dead, 0.19f);
    EXPECT_TRUE(axes[10].invert);
    EXPECT_EQ(axes[14].positiveButton, KeyNameToCode("joystick button 3"));
    EXPECT_EQ(axes[14].gravity, 1000.0f);
}

// Mouse movement is scaled and never clamped; a button axis without gravity keeps its value; an inverted axis reads
// the other way.
TEST_F(InputManagerTests, MouseAndRestingAxesFollowTheirKinds)
{
    m_Input->SetMouseDelta({.x = 40.0f, .y = -20.0f, .wheel = 3.0f});
    InputAxis resting;
    resting.value = 0.4f;
    InputAxis inverted = m_Input->GetAxes()[7];
    inverted.invert = true;

    m_Input->ProcessInput();
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(m_Input->GetAxis("Mouse ScrollWheel"), 0.3f);
    inverted.Update(*m_Input, 0.1f);
    EXPECT_FLOAT_EQ(inverted.value, 2.0f);
    resting.Update(*m_Input, 0.1f);
    EXPECT_EQ(resting.value, 0.4f);
}
