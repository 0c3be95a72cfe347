// Control IDs, control names and Tab focus of the GUI state, over the lists that scripts and windows own.
#include "Gui/GUIState.h"

#include <gmock/gmock.h>

namespace
{
// Hints that a control passes when it asks for an ID. Tests ask with kA several times in one pass,
// so the hint alone does not tell two controls apart; their order does.
constexpr int kA = 11;
constexpr int kB = 22;
constexpr int kKeyboard = static_cast<int>(FocusType::Keyboard);
constexpr int kPassive = static_cast<int>(FocusType::Passive);

class GUIStateTest : public testing::Test
{
protected:
    void SetUp() override { CreateGUIState(); }
    void TearDown() override { DestroyGUIState(); }

    GUIState& State() { return GetGUIState(); }

    // The event type is written before the list is installed, because a pass depends on it: a used
    // event gives no IDs, and a key down records the Tab fields. Pair each call with
    // ClearBehaviourGUIState, which ends the pass.
    void Begin(BehaviourGUIState& list, InputEventType type = InputEventType::Repaint)
    {
        State().GetEvent().type = type;
        State().SetBehaviourGUIState(list);
    }
};

TEST_F(GUIStateTest, IDsStayTheSameFromPassToPassAndANewControlInBetweenGetsANewOne)
{
    // The list outlives the passes below, and its entries are what carries the IDs from one pass
    // to the next.
    BehaviourGUIState list;
    Begin(list);
    const int first = State().GetControlID(kA, kKeyboard);
    const int second = State().GetControlID(kB, kKeyboard);
    const int third = State().GetControlID(kA, kKeyboard);
    State().ClearBehaviourGUIState();
    // Positive, because 0 stands for no control and -1 is the answer during a used event.
    EXPECT_THAT((std::vector{first, second, third}), testing::Each(testing::Gt(0)));
    EXPECT_NE(first, third);

    Begin(list);
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), first);
    EXPECT_EQ(State().GetControlID(kB, kKeyboard), second);
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), third);
    State().ClearBehaviourGUIState();

    Begin(list);
    // The list holds A, B, A. Asking for B first moves the cursor past the first two entries, so
    // the next A is the third entry, and the A after that finds none left and gets a new ID.
    EXPECT_EQ(State().GetControlID(kB, kKeyboard), second) << "the A before it is passed over";
    const int fresh = State().GetControlID(kA, kKeyboard);
    EXPECT_EQ(fresh, third) << "the next A after the cursor";
    const int appended = State().GetControlID(kA, kKeyboard);
    EXPECT_GT(appended, third) << "entries before the cursor are not revisited";
    State().ClearBehaviourGUIState();
}

TEST_F(GUIStateTest, AUsedEventGivesNoIDAndOutsideAPassTheSharedCounterHandsThemOut)
{
    BehaviourGUIState list;
    Begin(list, InputEventType::Used);
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), -1);
    // The refused request adds no entry either, so a used event does not disturb the order that
    // later passes match against.
    EXPECT_TRUE(list.GetEntries().empty());
    State().ClearBehaviourGUIState();

    // With no list installed there are no entries to match, so the same hint gets a new number at
    // each call. The variant with a rect draws on the same counter, which is why the numbers run
    // on without a gap.
    const int next = GetSharedGUIState().nextControlID;
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), next);
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), next + 1);
    EXPECT_EQ(State().GetControlIDWithRect(kA, kKeyboard, {0, 0, 10, 10}), next + 2);
    EXPECT_EQ(State().GetControlID(kA, kKeyboard), next + 3);
}

TEST_F(GUIStateTest, ANameGoesToTheNextControlThatCanTakeFocusInItsPassAndTheLaterOfTwoKeepsIt)
{
    BehaviourGUIState list;
    Begin(list);
    // The passive control comes first but cannot take the focus, so the name waits for the kB
    // control after it.
    State().SetNextControlName("field");
    State().GetControlIDWithRect(kA, kPassive, {0, 0, 10, 10});
    const int named = State().GetControlIDWithRect(kB, kKeyboard, {0, 0, 10, 10});
    State().SetNextControlName("twice");
    State().GetControlID(kA, kKeyboard);
    // The second "twice" also passes over a passive control and lands on the last one. The name
    // then belongs to that control, and FocusControl finds it instead of the first.
    State().SetNextControlName("twice");
    State().GetControlID(kB, kPassive);
    const int later = State().GetControlID(kA, kKeyboard);
    // No control follows in this pass. The next pass opens with a focusable control that would
    // pick the name up if it were still waiting.
    State().SetNextControlName("left over");
    State().ClearBehaviourGUIState();
    BehaviourGUIState next;
    Begin(next);
    const int nextPassFirst = State().GetControlID(kA, kKeyboard);

    State().keyboardControl = named;
    EXPECT_EQ(State().GetNameOfFocusedControl(), "field");
    State().FocusControl("twice");
    EXPECT_EQ(State().keyboardControl, later);
    // An unknown name does not leave the focus where it was: it clears it to 0, and no control
    // means an empty name.
    State().FocusControl("never given");
    EXPECT_EQ(State().keyboardControl, 0);
    EXPECT_EQ(State().GetNameOfFocusedControl(), "");
    State().keyboardControl = nextPassFirst;
    EXPECT_EQ(State().GetNameOfFocusedControl(), "") << "a name still waiting when its pass ends is dropped";
    State().ClearBehaviourGUIState();
}

TEST_F(GUIStateTest, ANameGivenDuringAUsedEventKeepsTheControlItHad)
{
    BehaviourGUIState list;
    Begin(list);
    State().SetNextControlName("field");
    const int named = State().GetControlID(kA, kKeyboard);
    State().ClearBehaviourGUIState();
    // In this pass GetControlID answers -1. If the name were bound to that answer, FocusControl
    // below would lose the control found in the first pass.
    Begin(list, InputEventType::Used);
    State().SetNextControlName("field");
    State().GetControlID(kA, kKeyboard);
    State().ClearBehaviourGUIState();
    State().FocusControl("field");
    EXPECT_EQ(State().keyboardControl, named);
}

TEST_F(GUIStateTest, APassStartsWhiteEnabledUnchangedAtDepthOneAndTooltipsLastOnePass)
{
    EXPECT_EQ(State().depth, 0);
    EXPECT_TRUE(State().enabled);
    EXPECT_TRUE(State().keyboardFocusVisible);
    // A newly built object rather than the shared one, whose counter may already have moved on.
    const SharedGUIState fresh;
    EXPECT_EQ(fresh.nextControlID, 1) << "0 is no control";
    EXPECT_EQ(fresh.hotControl, 0);
    EXPECT_TRUE(fresh.hoverAllowed);
    BehaviourGUIState list;
    // Each value is moved off its default first, so the checks below show that starting a pass
    // resets it.
    State().color = {1, 0, 0, 1};
    State().backgroundColor = {0, 1, 0, 1};
    State().contentColor = {0, 0, 1, 1};
    State().enabled = false;
    State().changed = true;
    // The result is 1 for a pass begun outside any other, and guiDepth is back to 0 once the pass
    // is cleared.
    EXPECT_EQ(State().SetBehaviourGUIState(list), 1);
    EXPECT_EQ(State().color, GUIState::kWhite);
    EXPECT_EQ(State().backgroundColor, GUIState::kWhite);
    EXPECT_EQ(State().contentColor, GUIState::kWhite);
    EXPECT_TRUE(State().enabled);
    EXPECT_FALSE(State().changed);
    EXPECT_EQ(State().depth, 1);
    State().SetKeyboardTooltip(u"keys");
    EXPECT_EQ(State().GetTooltip(), std::u16string(u"keys"));
    // Set after the keyboard tooltip, the mouse tooltip is the one GetTooltip answers with.
    State().SetMouseTooltip(u"mouse");
    EXPECT_EQ(State().GetTooltip(), std::u16string(u"mouse"));
    State().ClearBehaviourGUIState();
    EXPECT_FALSE(State().GetTooltip().has_value());
    EXPECT_EQ(State().guiDepth, 0);
}

// Two scripts with two focusable controls each; a key-down pass records where the focus is.
class TabTest : public GUIStateTest
{
protected:
    // Each script asks for two keyboard controls with a native one between them, which Tab has to
    // step over. The lists are kept between calls, so the IDs in m_IDs stay the same from pass to
    // pass.
    void RunKeyDownPass()
    {
        for (int script = 0; script < 2; ++script)
        {
            Begin(m_Lists[script], InputEventType::KeyDown);
            m_IDs[script][0] = State().GetControlID(kA, kKeyboard);
            State().GetControlID(kB, static_cast<int>(FocusType::Native));
            m_IDs[script][1] = State().GetControlID(kA, kKeyboard);
            State().ClearBehaviourGUIState();
        }
    }

    int Cycle(bool forward)
    {
        // The pass must come first: the neighbours of the focus are recorded while controls ask
        // for their IDs, so those from before the last move describe the old focus.
        RunKeyDownPass();
        BehaviourGUIState* lists[] = {&m_Lists[0], &m_Lists[1]};
        State().CycleKeyboardControl(lists, forward);
        return State().keyboardControl;
    }

    BehaviourGUIState m_Lists[2];
    int m_IDs[2][2] = {};
};

TEST_F(TabTest, TabMovesThroughTheControlsAndWrapsBetweenScriptsBothWays)
{
    // Gives the controls their IDs before the focus is cleared; the passes inside Cycle hand out
    // the same ones again.
    RunKeyDownPass();
    State().keyboardControl = 0;
    EXPECT_EQ(Cycle(true), m_IDs[0][0]) << "no focus: the first control of the first script";
    EXPECT_EQ(Cycle(true), m_IDs[0][1]);
    // The focus was on the last control of the first list, which has no next one, so the move goes
    // on to the first control of the second list.
    EXPECT_EQ(Cycle(true), m_IDs[1][0]);
    EXPECT_EQ(Cycle(true), m_IDs[1][1]);
    EXPECT_EQ(Cycle(true), m_IDs[0][0]) << "from the last, around to the first";
    EXPECT_EQ(Cycle(false), m_IDs[1][1]) << "back from the first, around to the last";
    EXPECT_EQ(Cycle(false), m_IDs[1][0]);
    EXPECT_EQ(Cycle(false), m_IDs[0][1]);
    State().keyboardControl = 0;
    EXPECT_EQ(Cycle(false), m_IDs[1][1]) << "no focus: back to the last control of the last script";
}

TEST_F(GUIStateTest, TabPassesOverAControlDrawnWithTheGUIDisabled)
{
    BehaviourGUIState list;
    int ids[3] = {};
    // The second key-down pass finds the focus on the first control.
    for (int pass = 0; pass < 2; ++pass)
    {
        Begin(list, InputEventType::KeyDown);
        ids[0] = State().GetControlID(kA, kKeyboard);
        // The flag counts at the moment a control asks for its ID, so it is switched off for the
        // middle request alone and back on before the third.
        State().enabled = false;
        ids[1] = State().GetControlID(kA, kKeyboard);
        State().enabled = true;
        ids[2] = State().GetControlID(kA, kKeyboard);
        State().ClearBehaviourGUIState();
        // Set after the pass has ended. The first time it prepares the second pass, which then
        // records ids[2] as the next control; the second time it leaves the focus there for the
        // cycle below.
        State().keyboardControl = ids[0];
    }
    BehaviourGUIState* lists[] = {&list};
    State().CycleKeyboardControl(lists, true);
    EXPECT_EQ(State().keyboardControl, ids[2]);
}

TEST_F(GUIStateTest, TabWithNothingFocusableClearsTheFocus)
{
    BehaviourGUIState list;
    Begin(list, InputEventType::KeyDown);
    // The list does take part in the pass and gets an entry, but a passive control gives Tab
    // nowhere to go.
    State().GetControlID(kA, kPassive);
    State().ClearBehaviourGUIState();
    BehaviourGUIState* lists[] = {&list};
    for (const bool forward : {true, false})
    {
        // Any value other than 0 will do, and it is set again before each call because the call
        // before has just cleared it.
        State().keyboardControl = 99;
        State().CycleKeyboardControl(lists, forward);
        EXPECT_EQ(State().keyboardControl, 0) << forward;
        State().keyboardControl = 99;
        State().CycleKeyboardControl({}, forward);
        EXPECT_EQ(State().keyboardControl, 0) << "no list took part; " << forward;
    }
}

// Between events the keyboard focus, the names and the focus-visible flag live in the keyboard state.
TEST_F(GUIStateTest, TheKeyboardStateLendsTheFocusAndTheNamesForAnEventAndTakesThemBack)
{
    GUIKeyboardState kept;
    kept.keyboardControl = 5;
    kept.keyboardFocusVisible = false;
    // The ID 5 equals the kept keyboard control, which is how the name is found again once both
    // are loaded.
    kept.namedControls = std::make_unique<NamedControls>(NamedControls{{"field", {5, -1}}});
    kept.LoadIntoGUIState(State());
    EXPECT_EQ(State().keyboardControl, 5);
    EXPECT_FALSE(State().keyboardFocusVisible);
    EXPECT_EQ(State().GetNameOfFocusedControl(), "field");

    // Changed as an event might change them, so the save has to bring back new values and not
    // those that were loaded.
    State().keyboardControl = 7;
    State().keyboardFocusVisible = true;
    kept.SaveFromGUIState(State());
    EXPECT_EQ(kept.keyboardControl, 7);
    EXPECT_TRUE(kept.keyboardFocusVisible);
    ASSERT_NE(kept.namedControls, nullptr);
    // The names are held by a unique pointer, so there is one owner at a time: the GUI state
    // during the event, the keyboard state between events.
    EXPECT_EQ(State().namedControls, nullptr) << "given back";
    EXPECT_EQ(State().windowState, nullptr);
}
// A key-down pass records the first and last focusable IDs and the neighbours of the keyboard control, passing over
// native and passive controls; other passes record nothing, and each pass starts afresh.
TEST_F(GUIStateTest, TheTabFieldsDescribeTheKeyDownPassTheyWereMadeIn)
{
    constexpr int kNative = static_cast<int>(FocusType::Native);
    BehaviourGUIState list;
    int ids[4] = {};
    // Seven requests, of which four can take the focus and are kept in ids. Each pass repeats them
    // in the same order, so the IDs hold across the whole test.
    const auto ask = [&] {
        ids[0] = State().GetControlID(kA, kKeyboard);
        State().GetControlID(kB, kPassive);
        ids[1] = State().GetControlID(kA, kKeyboard);
        State().GetControlID(kB, kNative);
        ids[2] = State().GetControlID(kA, kKeyboard);
        ids[3] = State().GetControlID(kA, kKeyboard);
        State().GetControlID(kB, kPassive);
    };
    // This repaint pass is there to learn the IDs, since the focus has to be on ids[1] before the
    // key-down pass begins.
    Begin(list);
    ask();
    State().ClearBehaviourGUIState();
    State().keyboardControl = ids[1];
    struct Fields
    {
        int first, last, previous, next;
        bool seen;
        BehaviourGUIState::TabSearch search;
    };
    // Read from the list after its pass was cleared: the fields stay there until the next pass
    // starts.
    const auto fields = [&] {
        return Fields{list.firstID, list.lastID, list.previousID, list.nextID, list.hasKeyboardControl, list.tabState};
    };
    const auto expect = [&](const Fields& expected, const char* what) {
        const Fields actual = fields();
        EXPECT_EQ(actual.first, expected.first) << what;
        EXPECT_EQ(actual.last, expected.last) << what;
        EXPECT_EQ(actual.previous, expected.previous) << what;
        EXPECT_EQ(actual.next, expected.next) << what;
        EXPECT_EQ(actual.seen, expected.seen) << what;
        EXPECT_EQ(actual.search, expected.search) << what;
    };
    // Here -1 means that nothing was recorded.
    const Fields untouched{-1, -1, -1, -1, false, BehaviourGUIState::TabSearch::LookingForFocus};

    Begin(list, InputEventType::KeyDown);
    ask();
    State().ClearBehaviourGUIState();
    // With the focus on ids[1], the previous control is ids[0] across the passive one, and the
    // next is ids[2] across the native one. The last is ids[3], as the passive control after it
    // does not count.
    expect({ids[0], ids[3], ids[0], ids[2], true, BehaviourGUIState::TabSearch::NextSeen}, "key down");

    Begin(list, InputEventType::KeyDown);
    State().ClearBehaviourGUIState();
    // The focus is still ids[1], but no control asked for that ID in this pass, so it counts as
    // not seen and the values of the pass before are gone.
    expect(untouched, "a key-down pass that asks for nothing");

    State().keyboardControl = ids[3];
    Begin(list, InputEventType::KeyDown);
    ask();
    State().ClearBehaviourGUIState();
    // Nothing focusable follows ids[3], so the next ID stays -1 and the search ends at FocusSeen
    // without reaching NextSeen.
    expect({ids[0], ids[3], ids[2], -1, true, BehaviourGUIState::TabSearch::FocusSeen}, "the focus on the last");

    // The list still holds the values of the key-down pass and the focus is still on ids[3], so
    // untouched fields show that starting any of these passes resets them.
    for (const InputEventType type : {InputEventType::Repaint, InputEventType::Layout, InputEventType::KeyUp})
    {
        Begin(list, type);
        ask();
        State().ClearBehaviourGUIState();
        expect(untouched, "a pass that is no key down");
    }
}

// Entries keep whether their control can take the keyboard, and, given with a rect, the rect of a focusable control
// outside layout passes; native and passive controls, and layout passes, leave the rect unknown.
TEST_F(GUIStateTest, AnEntryKeepsItsFocusAndTheRectOfAFocusableControl)
{
    constexpr int kNative = static_cast<int>(FocusType::Native);
    const Rectf unknown{-1.0f, -1.0f, -1.0f, -1.0f};
    const Rectf rect{1.0f, 2.0f, 3.0f, 4.0f};
    BehaviourGUIState list;
    // The layout pass creates the three entries. The repaint pass below asks in the same order,
    // matches them again and fills in the rect of the first.
    Begin(list, InputEventType::Layout);
    State().GetControlIDWithRect(kA, kKeyboard, rect);
    State().GetControlIDWithRect(kA, kNative, rect);
    State().GetControlIDWithRect(kA, kPassive, rect);
    State().ClearBehaviourGUIState();
    ASSERT_EQ(list.GetEntries().size(), 3u);
    EXPECT_EQ(list.GetEntries()[0].rect, unknown) << "a layout pass stores no rect";
    EXPECT_TRUE(list.GetEntries()[0].isKeyboardFocusable);
    EXPECT_FALSE(list.GetEntries()[1].isKeyboardFocusable);
    EXPECT_FALSE(list.GetEntries()[2].isKeyboardFocusable);

    Begin(list, InputEventType::Repaint);
    State().GetControlIDWithRect(kA, kKeyboard, rect);
    State().GetControlIDWithRect(kA, kNative, rect);
    State().GetControlIDWithRect(kA, kPassive, rect);
    State().ClearBehaviourGUIState();
    // The keyboard control's entry had no rect after the layout pass and gets it now; the native
    // and passive entries still have none.
    EXPECT_EQ(list.GetEntries()[0].rect, rect);
    EXPECT_EQ(list.GetEntries()[1].rect, unknown);
    EXPECT_EQ(list.GetEntries()[2].rect, unknown);

    // An event used by the first control: the next one gets no ID and leaves the first one's rect alone.
    Begin(list, InputEventType::MouseDown);
    State().GetControlIDWithRect(kA, kKeyboard, rect);
    // Stands in for a control that takes the event in the middle of a pass.
    State().GetEvent().type = InputEventType::Used;
    // The unknown rect is passed on purpose: had this call written to the first entry, the check
    // below would find -1 in it instead of 1, 2, 3, 4.
    EXPECT_EQ(State().GetControlIDWithRect(kA, kKeyboard, unknown), -1);
    State().ClearBehaviourGUIState();
    EXPECT_EQ(list.GetEntries()[0].rect, rect);
}
} // namespace
