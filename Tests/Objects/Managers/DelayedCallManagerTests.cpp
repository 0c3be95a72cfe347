/*
 * Schedules calls with the delayed call manager, runs its passes by hand and compares what ran and
 * what was cleaned up with an expected string. Schedule passes a heap copy of a Call as user data,
 * Run carries out its action and adds its name to s_Trace, and Release marks the clean-up and
 * frees the copy. Pass runs one manager pass and empties the trace, so an expectation covers what
 * happened since the last take. BeginFrameAfter moves the time between passes.
 */
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Tests/Support/GameManagersTest.h"

#include <cmath>
#include <functional>
#include <utility>

namespace
{
using enum DelayedCallMode;

// Filled by designated initialisers, which C++ accepts only in declaration order, so reordering
// the fields breaks the tests that name them.
struct Call
{
    char name;
    float delay = 0.0f;
    float repeatRate = 0.0f;
    DelayedCallMode mode = AfterUpdate;
    std::function<void()> action = [] {};
    // Null makes Schedule use m_Owner.
    Object* object = nullptr;
};

// Each call is user data on the heap, freed by its clean-up, so the sanitiser sees a clean-up that
// comes early, twice or never. The trace has "a" for a run of call a and "~a" for its clean-up.
class DelayedCallManagerTest : public GameManagersTest
{
protected:
    // The first two frames after a reset take nominal steps, so they are run here and a later
    // BeginFrameAfter(0.2) moves the clock by 0.2. The trace is static and outlives a test, so it
    // is cleared last.
    void SetUp() override
    {
        GameManagersTest::SetUp();
        m_Owner = &CreateGameObjectWithTransform();
        RunOpeningFrames();
        s_Trace.clear();
    }

    void Schedule(const Call& call, DelayedCallback callback = Run)
    {
        Object* object = call.object != nullptr ? call.object : m_Owner;
        // The copy belongs to the manager from here on; Release takes it back.
        CallDelayed(callback, object, call.delay, new Call(call), call.repeatRate, Release, call.mode);
    }

    // Matches calls of m_Owner made with Run whose user data has this name. The predicate gets the
    // address of the parameter, which is valid only until Cancel returns.
    void Cancel(char name)
    {
        const auto hasName = [](void* call, void* wanted) {
            return static_cast<Call*>(call)->name == *static_cast<char*>(wanted);
        };
        GetDelayedCallManager()->CancelCallDelayed(m_Owner, Run, hasName, &name);
    }

    static std::string TakeTrace() { return std::exchange(s_Trace, {}); }

    // The result also holds what was traced before the pass and not yet taken, such as the
    // clean-up of a call cancelled just before.
    static std::string Pass(DelayedCallMode pass = AfterUpdate)
    {
        GetDelayedCallManager()->Update(pass);
        return TakeTrace();
    }

    // Reads the user data after the action, as real callbacks do.
    static void Run(Object*, void* userData)
    {
        const Call& call = *static_cast<Call*>(userData);
        call.action();
        // Added after the action, so whatever the action itself causes stands before the name in
        // the trace.
        s_Trace += call.name;
    }

    static void Release(void* userData)
    {
        // Owning the call here frees it at the end of the scope, after its name has been read.
        const std::unique_ptr<Call> call(static_cast<Call*>(userData));
        s_Trace += {'~', call->name};
    }

    static inline std::string s_Trace;
    GameObject* m_Owner = nullptr;
};

TEST_F(DelayedCallManagerTest, CallsRunWhenDueByTimeAndThenByOrderOfScheduling)
{
    Schedule({.name = 'a', .delay = 0.25f});
    // A NaN delay counts as due now and a NaN rate as no repeat: b runs once, after d, which was
    // due 10 seconds ago, and before c, which has the same time but was scheduled later.
    Schedule({.name = 'b', .delay = NAN, .repeatRate = NAN});
    Schedule({.name = 'c'});
    Schedule({.name = 'd', .delay = -10.0f});
    EXPECT_EQ(Pass(), "d~db~bc~c");

    BeginFrameAfter(0.2);
    EXPECT_EQ(Pass(), "");
    // Due at its very time.
    BeginFrameAfter(0.05);
    EXPECT_EQ(Pass(), "a~a");
    EXPECT_EQ(GetDelayedCallManager()->GetCallCount(), 0u);
}

// Due at minus infinity and repeating at plus infinity, the next time would be NaN, which sorts nowhere.
TEST_F(DelayedCallManagerTest, AnEndlessPastAndAnEndlessRateDoNotHoldUpLaterCalls)
{
    Schedule({.name = 'a', .delay = -INFINITY, .repeatRate = INFINITY});
    Schedule({.name = 'b'});
    // After its first run a comes up once more behind b in the same pass. The run after that is
    // infinitely far off, so the next pass runs c alone and the one call left is a.
    EXPECT_EQ(Pass(), "ab~ba");

    Schedule({.name = 'c'});
    EXPECT_EQ(Pass(), "c~c");
    EXPECT_EQ(GetDelayedCallManager()->GetCallCount(), 1u);
}

TEST_F(DelayedCallManagerTest, ACallWaitsForItsPassAndItsFrame)
{
    Schedule({.name = 'a', .mode = AfterUpdate | WaitForNextFrame});
    Schedule({.name = 'b', .mode = AfterFixedStep | StartOfFrame});
    // e is due at once but scheduled during a pass, so it waits for the next one instead of
    // following d.
    Schedule({.name = 'c', .action = [&] { Schedule({.name = 'e'}); }});
    Schedule({.name = 'd'});

    EXPECT_EQ(Pass(EndOfFrame), "");
    EXPECT_EQ(Pass(), "c~cd~d");
    EXPECT_EQ(Pass(), "e~e");
    EXPECT_EQ(Pass(StartOfFrame), "b~b");
    BeginFrameAfter(0.01);
    EXPECT_EQ(Pass(), "a~a");
}

TEST_F(DelayedCallManagerTest, ALoneRepeatingCallCatchesUpByOneRunAPass)
{
    Schedule({.name = 'a', .delay = 0.1f, .repeatRate = 0.1f});
    BeginFrameAfter(0.25);

    // After 0.25 seconds the runs for 0.1 and 0.2 are owed and the one for 0.3 is not, so the
    // third pass finds nothing.
    for (const char* trace : {"a", "a", ""})
        EXPECT_EQ(Pass(), trace);
}

TEST_F(DelayedCallManagerTest, ANegativeRateRunsInEveryPassOrOnceAFrame)
{
    Schedule({.name = 'a', .repeatRate = -1.0f, .mode = AfterUpdate | WaitForNextFrame});
    Schedule({.name = 'b', .repeatRate = -1.0f});

    BeginFrameAfter(0.01);
    EXPECT_EQ(Pass(), "ab");
    // Still the same frame, so a, which waits for the next one, sits this pass out.
    EXPECT_EQ(Pass(), "b");
    BeginFrameAfter(0.01);
    EXPECT_EQ(Pass(), "ba");
}

TEST_F(DelayedCallManagerTest, RatesTooSmallToMoveTheTimeDoNotHangThePass)
{
    // Added to the clock, 1e-20 is lost in rounding and the next time equals the current one. A
    // pass that went on until nothing was due would never end.
    Schedule({.name = 'a', .repeatRate = 1e-20f});
    Schedule({.name = 'b', .repeatRate = 1e-20f});

    EXPECT_EQ(Pass(), "ab");
    EXPECT_EQ(Pass(), "ab");
}

TEST_F(DelayedCallManagerTest, CancellingTakesOnlyTheNamedObjectsNamedCallbacks)
{
    const DelayedCallback second = [](Object*, void*) { s_Trace += '2'; };
    const DelayedCallback third = [](Object*, void*) { s_Trace += '3'; };
    Schedule({.name = 'a'});
    Schedule({.name = 'b'}, second);
    Schedule({.name = 'c'}, third);
    // The transform belongs to the owner's game object but is another object, so cancelling the
    // owner's calls leaves d to run.
    Schedule({.name = 'd', .object = m_Owner->GetTransform()});

    GetDelayedCallManager()->CancelEitherCallDelayed(m_Owner, third, Run);
    EXPECT_EQ(TakeTrace(), "~a~c");
    GetDelayedCallManager()->CancelCallDelayed(m_Owner, second);
    EXPECT_EQ(Pass(), "~bd~d");
}

TEST_F(DelayedCallManagerTest, ARepeatingCallThatCancelsItselfAndTheNextKeepsItsDataUntilItReturns)
{
    const auto cancelBoth = [&] {
        Cancel('a');
        Cancel('b');
    };
    Schedule({.name = 'a', .repeatRate = -1.0f, .action = cancelBoth});
    Schedule({.name = 'b'});
    Schedule({.name = 'c'});

    // b is cleaned up at once, inside a's action. The clean-up of a waits until Run has returned,
    // as Run still reads the name after the action.
    EXPECT_EQ(Pass(), "~ba~ac~c");
    EXPECT_EQ(Pass(), "");
}

TEST_F(DelayedCallManagerTest, APassInsideACallbackDoesNotDisturbTheOuterOne)
{
    const auto runInnerPass = [&] {
        Schedule({.name = 'e'});
        GetDelayedCallManager()->Update(AfterLevelLoad);
    };
    Schedule({.name = 'a', .repeatRate = -1.0f, .action = runInnerPass});
    Schedule({.name = 'b', .mode = AfterLevelLoad, .action = [&] { Cancel('a'); }});
    Schedule({.name = 'c'});
    Schedule({.name = 'd', .mode = AfterLevelLoad});

    // The inner pass runs b and d to their end while a is still running, and b's cancelling of a
    // takes effect when a returns. The outer pass then goes on with c, and e waits for the next
    // pass.
    EXPECT_EQ(Pass(), "b~bd~da~ac~c");
    EXPECT_EQ(Pass(), "e~e");
}

TEST_F(DelayedCallManagerTest, ACleanUpMayCancelTheCallThatComesNext)
{
    const auto cancelNext = [](void*) { GetDelayedCallManager()->ClearAll(); };
    // The user data is the fixture and not a Call, so Run must never get it; the call is cancelled
    // before a pass could run it.
    CallDelayed(Run, m_Owner, 0.0f, this, 0.0f, cancelNext, AfterUpdate);
    Schedule({.name = 'a'});

    // Matches both calls. The clean-up of the first clears the manager while the cancelling is
    // under way, and a must still be cleaned up exactly once.
    GetDelayedCallManager()->CancelCallDelayed(m_Owner, Run);
    EXPECT_EQ(Pass(), "~a");
}

TEST_F(DelayedCallManagerTest, CallsOfObjectsReparentedAndDestroyedByACallbackAreDropped)
{
    GameObject& adopted = CreateGameObjectWithTransform();
    GameObject& rescued = CreateGameObjectWithTransform();
    rescued.GetTransform()->SetParent(m_Owner->GetTransform());
    const auto swapChildrenAndDie = [&] {
        adopted.GetTransform()->SetParent(m_Owner->GetTransform());
        rescued.GetTransform()->SetParent(nullptr);
        DestroyObjectImmediate(m_Owner);
    };
    Schedule({.name = 'a', .repeatRate = -1.0f, .action = swapChildrenAndDie});
    Schedule({.name = 'b', .object = &adopted});
    Schedule({.name = 'c', .object = &rescued});
    Schedule({.name = 'd', .mode = EndOfFrame, .object = adopted.GetTransform()});

    // Destroying the owner takes adopted, by now its child, along and spares rescued, so b is
    // dropped and c runs. The clean-ups do not come with the destruction but when a pass reaches
    // the call: a in the next pass, d in its own.
    EXPECT_EQ(Pass(), "a~bc~c");
    EXPECT_EQ(Pass(), "~a");
    EXPECT_EQ(Pass(EndOfFrame), "~d");
}

TEST_F(DelayedCallManagerTest, DestroyingTheManagerCleansUpEveryCallEvenDuringAPass)
{
    Schedule({.name = 'a', .repeatRate = 1.0f, .action = [] { DestroySingleObject(GetDelayedCallManager()); }});
    Schedule({.name = 'b', .delay = 9.0f});
    Schedule({.name = 'c'});
    // The waiting calls are cleaned up during the destruction in order of due time, c before b,
    // and the running a once it has returned.
    EXPECT_EQ(Pass(), "~c~ba~a");

    // With the manager gone, a new call is cleaned up at once and never runs.
    Schedule({.name = 'd'});
    EXPECT_EQ(TakeTrace(), "~d");
}
} // namespace
