// The window list's order, focus and modal capture as the GUI manager routes events, with windows declared the way
// scripts declare them (no managed function here, so no window runs).
#include "Gui/GUIState.h"
#include "Gui/GUIWindows.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
// Drives the window code through a fresh GUI state for each test: a helper writes the current
// event in place, windows are declared between BeginWindows and EndWindows, and the checks then
// read the resulting list, focus or logged errors. The state carries over from one pass to the
// next, so the steps within a test depend on their order. A lone BeginWindows with a MouseDown
// event is enough to route a press, with nothing declared.
class GUIWindowsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        GetSharedGUIState().hotControl = 0;
    }
    void TearDown() override { DestroyGUIState(); }

    GUIState& State() { return GetGUIState(); }
    GUIWindowState& Windows() { return *State().windowState; }

    Rectf Declare(int id, Rectf rect, bool isModal = false)
    {
        return DoWindow(State(), {.id = id, .clientRect = rect, .isModal = isModal});
    }

    // A layout pass in which the given windows are declared, as the GUI manager runs it.
    void LayoutPass(std::initializer_list<int> ids)
    {
        Event(InputEventType::Layout, {});
        // Read before BeginWindows and handed unchanged to EndWindows, so both ends of the pass
        // agree even when the modal window is first declared in between.
        const bool ignoreModal = !HasModalWindow(State());
        BeginWindows(State(), true, ignoreModal);
        for (const int id : ids)
            Declare(id, {id * 100.0f, 0.0f, 90.0f, 90.0f}, id == kModalID);
        EndWindows(State(), ignoreModal);
    }

    void Event(InputEventType type, Vector2f mouse)
    {
        // The event is changed in place, so its other fields keep whatever they held before.
        InputEvent& event = State().GetEvent();
        event.type = type;
        event.mousePosition = mouse;
    }

    // Ids from front to back. The modal window is held apart in modalWindow and never shows up
    // here.
    std::vector<int> Order()
    {
        std::vector<int> ids;
        for (const auto& window : Windows().windows)
            ids.push_back(window->id);
        return ids;
    }

    static constexpr int kModalID = 9;
};

TEST_F(GUIWindowsTest, NewWindowsComeInFrontInDeclarationOrderAndAClickBringsOneForwardWithFocus)
{
    LayoutPass({1, 2});
    LayoutPass({1, 2, 3, 4});
    // Window 1 starts at x = 100, so a press at x = 5 misses them all and the order shows
    // declaration alone: the new 3 and 4 ahead of the older 1 and 2.
    Event(InputEventType::MouseDown, {5.0f, 5.0f});
    BeginWindows(State(), true, true);
    EXPECT_THAT(Order(), testing::ElementsAre(3, 4, 1, 2));

    // Window 2 spans x from 200 to 290, so this press lands in it; the others keep their relative
    // order behind it.
    Event(InputEventType::MouseDown, {205.0f, 5.0f});
    BeginWindows(State(), true, true);
    EXPECT_THAT(Order(), testing::ElementsAre(2, 3, 4, 1));
    EXPECT_EQ(Windows().focusedWindow, 2);
    EXPECT_EQ(Windows().windows.front()->depth, 0);

    Event(InputEventType::MouseDown, {5.0f, 500.0f});
    BeginWindows(State(), true, true);
    EXPECT_EQ(Windows().focusedWindow, -1) << "a click on nothing";

    // From 2, 3, 4, 1, sending 2 back gives 3, 4, 1, 2, and raising 4 then gives 4, 3, 1, 2.
    BringWindowToBack(State(), 2);
    BringWindowToFront(State(), 4);
    LayoutPass({1, 2, 3, 4});
    EXPECT_THAT(Order(), testing::ElementsAre(4, 3, 1, 2));
}

// A window takes the presses from its left and top edges up to, but not on, its right and bottom ones.
TEST_F(GUIWindowsTest, APressOnAWindowsEdgeFocusesItOnlyOnTheLeftAndTopEdges)
{
    LayoutPass({1});
    // Window 1 covers x from 100 to 190 and y from 0 to 90. Misses expect -1, so a press outside
    // also clears the focus left by an earlier case.
    const struct
    {
        Vector2f mouse;
        int focused;
    } cases[] = {
        {{100.0f, 0.0f}, 1}, {{189.5f, 89.5f}, 1}, {{190.0f, 5.0f}, -1}, {{150.0f, 90.0f}, -1}, {{99.5f, 5.0f}, -1}};
    for (const auto& press : cases)
    {
        Event(InputEventType::MouseDown, press.mouse);
        BeginWindows(State(), true, true);
        EXPECT_EQ(Windows().focusedWindow, press.focused) << press.mouse.x << ", " << press.mouse.y;
    }
}

TEST_F(GUIWindowsTest, AWindowNoLongerDeclaredGoesAtTheNextLayoutAndTakesItsFocus)
{
    LayoutPass({1, 2});
    FocusWindow(State(), 2);
    LayoutPass({1});
    EXPECT_THAT(Order(), testing::ElementsAre(1));
    EXPECT_EQ(Windows().focusedWindow, -1);
    // An id that is no longer listed yields an empty rect.
    EXPECT_EQ(GetWindowRect(State(), 2), Rectf{});
}

TEST_F(GUIWindowsTest, AMovedOrDraggedRectWinsOverTheNextDeclaration)
{
    LayoutPass({1});
    MoveWindow(State(), 1, GetWindowRect(State(), 1));
    EXPECT_FALSE(Windows().FindWindow(1)->moved) << "the same rect is no move";
    MoveWindow(State(), 1, {40.0f, 50.0f, 90.0f, 90.0f});
    // The moved rect wins for one declaration only; the next one takes the declared rect again.
    EXPECT_EQ(Declare(1, {100.0f, 0.0f, 90.0f, 90.0f}), (Rectf{40.0f, 50.0f, 90.0f, 90.0f}));
    EXPECT_EQ(Declare(1, {100.0f, 0.0f, 90.0f, 90.0f}), (Rectf{100.0f, 0.0f, 90.0f, 90.0f}));
}

TEST_F(GUIWindowsTest, AModalWindowTakesEveryClickAndKeepsTheFocusToItself)
{
    LayoutPass({1, 2, kModalID});
    ASSERT_TRUE(HasModalWindow(State()));
    EXPECT_THAT(Order(), testing::ElementsAre(1, 2)) << "the modal window is not in the list";

    FocusWindow(State(), 1);
    EXPECT_NE(Windows().focusedWindow, 1) << "ignored while another window is modal";
    FocusWindow(State(), kModalID);
    EXPECT_EQ(Windows().focusedWindow, kModalID);

    // The point lies inside window 1, and passing false for ignoreModal is what lets the modal
    // window claim the press.
    Event(InputEventType::MouseDown, {105.0f, 5.0f});
    BeginWindows(State(), true, false);
    EXPECT_EQ(Windows().focusedWindow, kModalID) << "the click on window 1 went to the modal window";

    LogCapture log;
    // With 9 already modal, an unlisted id gets its own rect back but is not added, and each
    // refused declaration logs its own error.
    EXPECT_EQ(Declare(8, {1.0f, 2.0f, 3.0f, 4.0f}, true), (Rectf{1.0f, 2.0f, 3.0f, 4.0f}));
    EXPECT_EQ(Windows().FindWindow(8), nullptr);
    EXPECT_EQ(Declare(1, {5.0f, 6.0f, 7.0f, 8.0f}, true), (Rectf{5.0f, 6.0f, 7.0f, 8.0f}));
    EXPECT_THAT(Order(), testing::ElementsAre(1, 2)) << "a listed window declared modal beside another stays listed";
    EXPECT_EQ(Windows().modalWindow->id, kModalID);
    EXPECT_THAT(log.Errors(),
                testing::ElementsAre("You cannot show two modal windows at once",
                                     "Attempting to show modal windows at once; the newer windows will not be modal"));

    LayoutPass({1, 2});
    EXPECT_FALSE(HasModalWindow(State())) << "not declared, so dropped";
}

TEST_F(GUIWindowsTest, DraggingOutsideAWindowFunctionIsRefused)
{
    LogCapture log;
    LayoutPass({1});
    // The layout pass has ended and no window function is running, so the call only logs an error.
    DragWindow(State(), {0.0f, 0.0f, 10.0f, 10.0f});
    EXPECT_THAT(log.Errors(), testing::ElementsAre("Dragwindow can only be called within a window callback"));
}
} // namespace
