// The walk over the managed heap on graphs made by the test assembly: what it reports, in what batches, that an
// object is reported once for the life of a walk, and that the world stands still while it walks.
#include "Objects/ClassID.h"
#include "Scripting/LivenessState.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/StaticFieldData.h"
#include "Scripting/StoppedWorld.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/ProcessorWitness.h"

#include <gmock/gmock.h>
#include <mono/metadata/mono-gc.h>

#include <chrono>
#include <thread>
#include <vector>

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

namespace
{
struct Reports
{
    std::vector<int> batches;
    std::vector<MonoObject*> objects;

    int Total() const
    {
        int total = 0;
        for (const int batch : batches)
            total += batch;
        return total;
    }

    static void Hear(MonoObject** objects, int count, void* reports)
    {
        static_cast<Reports*>(reports)->batches.push_back(count);
        static_cast<Reports*>(reports)->objects.insert(static_cast<Reports*>(reports)->objects.end(), objects,
                                                       objects + count);
    }
};

// Keeps a graph made by the test assembly alive and in place while a test walks it.
class Subject
{
public:
    Subject(const char* method, int count = -1)
    {
        ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "LivenessSubjects"), method);
        if (count >= 0)
            invocation.arguments.AddInt(count);
        m_Object = invocation.InvokeChecked();
        m_Handle = mono_gchandle_new(m_Object, true);
    }

    ~Subject() { mono_gchandle_free(m_Handle); }

    MonoObject* Get() const { return m_Object; }
    MonoObject* Element(std::uintptr_t index) const
    {
        return mono_array_get(reinterpret_cast<MonoArray*>(m_Object), MonoObject*, index);
    }

private:
    MonoObject* m_Object;
    std::uint32_t m_Handle;
};

// One walk from `root`, with the world stopped.
bool WalkStoppedFrom(LivenessState& state, MonoObject* root)
{
    auto walk = [&] { state.FromRoot(root); };
    return RunWithWorldStopped(walk);
}

MonoClass* WrapperClass()
{
    return GetMonoManager()->GetScriptingClassByIndex(ClassID::Object);
}
} // namespace

TEST(LivenessState, AnArrayIsReportedInBatchesAndDrainedEverySixtyFourElements)
{
    const Subject array("MakeArray", 200);
    Reports reports;
    LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);
    ASSERT_TRUE(WalkStoppedFrom(state, array.Get()));

    EXPECT_THAT(reports.batches, ElementsAre(64, 64, 64, 8));
    EXPECT_EQ(state.GetArrayDrainCount(), 3u);
}

TEST(LivenessState, AnObjectIsReportedByTheFirstWalkThatReachesItOnly)
{
    const Subject sharing("MakeSharing");
    Reports first;
    Reports second;
    Reports* current = &first;
    LivenessState state(
        WrapperClass(), 0,
        [](MonoObject** objects, int count, void* reports) {
            Reports::Hear(objects, count, *static_cast<Reports**>(reports));
        },
        &current);
    auto walk = [&] {
        state.FromRoot(sharing.Element(0));
        current = &second;
        state.FromRoot(sharing.Element(1));
        state.FromRoot(sharing.Element(0));
    };
    ASSERT_TRUE(RunWithWorldStopped(walk));

    EXPECT_EQ(first.Total(), 1);
    EXPECT_EQ(second.Total(), 0);
}

// The wrapper in a struct field and the one behind a list are found; the list passed on the way is not reported.
TEST(LivenessState, AReferenceInAStructFieldOfAClassIsFound)
{
    for (const char* subject : {"MakeHolder", "MakeHolderOfList"})
    {
        const Subject holder(subject);
        Reports reports;
        LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);
        ASSERT_TRUE(WalkStoppedFrom(state, holder.Get()));

        EXPECT_EQ(reports.Total(), 1) << subject;
    }
}

TEST(LivenessState, TheStaticsWalkReachesTheScriptsStaticsAndNotThoseOfTheCoreLibrary)
{
    MonoClass* subjects = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "LivenessSubjects");
    const Subject kept("KeepInAStatic");
    const Subject hidden("HideBehindTheConsole");
    Reports reports;
    LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);
    auto walk = [&] { state.FromStatics(); };
    bool stopped = RunWithWorldStopped(walk);
    // The test assemblies' statics may hold more than the first room.
    for (int growth = 0; stopped && state.Overflowed() && growth < 8; ++growth)
    {
        state.Grow();
        reports = Reports();
        stopped = RunWithWorldStopped(walk);
    }
    ScriptingInvocation(subjects, "ForgetTheStatics").InvokeChecked();

    ASSERT_TRUE(stopped);
    ASSERT_FALSE(state.Overflowed());
    EXPECT_THAT(reports.objects, Contains(kept.Get()));
    EXPECT_THAT(reports.objects, Not(Contains(hidden.Get())));
}

TEST(LivenessState, WithoutAFilterEverythingRecordedIsReported)
{
    const Subject holder("MakeHolder");
    Reports reports;
    LivenessState state(nullptr, 0, Reports::Hear, &reports);
    ASSERT_TRUE(WalkStoppedFrom(state, holder.Get()));

    // The wrapper; the root is scanned, not reported, and the struct is held in place.
    EXPECT_EQ(reports.Total(), 1);
}

TEST(LivenessState, AWalkThatMeetsMoreThanItHasRoomForSaysSoAndAfterGrowingReportsEverything)
{
    // Room for 4,000 objects: the array's 5,000 wrappers do not fit, and nothing is reported of them.
    const Subject array("MakeArray", 5000);
    Reports reports;
    LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);
    ASSERT_TRUE(WalkStoppedFrom(state, array.Get()));
    EXPECT_TRUE(state.Overflowed());
    EXPECT_EQ(reports.Total(), 0);

    state.Grow();
    ASSERT_TRUE(WalkStoppedFrom(state, array.Get()));

    EXPECT_FALSE(state.Overflowed());
    EXPECT_EQ(reports.Total(), 5000);
}

TEST(LivenessState, AScriptsOwnThreadAndTheCollectorStandStillForTheWholeWalk)
{
    MonoClass* subjects = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "LivenessSubjects");
    ASSERT_NE(subjects, nullptr);
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), subjects);
    MonoClassField* countField = mono_class_get_field_from_name(subjects, "s_Counted");
    ASSERT_NE(countField, nullptr);
    // Read in place: nothing may run managed code or take memory while the world stands still.
    const auto* countAddress = static_cast<const volatile int*>(GetStaticFieldAddress(vtable, countField));
    ASSERT_NE(countAddress, nullptr);
    const auto counted = [&] { return *countAddress; };
    const auto waitUntilCountedPast = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (counted() <= count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return counted();
    };
    // The script's thread counts and makes garbage as fast as it can, so that young collections come often.
    ScriptingInvocation(subjects, "StartCounting").InvokeChecked();
    waitUntilCountedPast(10000);

    const Subject array("MakeArray", 200);
    Reports reports;
    int countAtStart = -1;
    int countAtEnd = -1;
    int collectionsAtStart = -1;
    int collectionsAtEnd = -1;
    LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);
    // Each half of the walk lasts until a thread beside the script's has had 20 ms of the processor, in which the
    // script's thread, were it let run, would count thousands.
    const ProcessorWitness witness;
    bool witnessed = true;
    auto walk = [&] {
        countAtStart = counted();
        collectionsAtStart = mono_gc_collection_count(0);
        state.FromStatics();
        witnessed = witness.WaitUntilItHasHad(std::chrono::milliseconds(20)) && witnessed;
        state.FromRoot(array.Get());
        witnessed = witness.WaitUntilItHasHad(std::chrono::milliseconds(20)) && witnessed;
        countAtEnd = counted();
        collectionsAtEnd = mono_gc_collection_count(0);
    };
    const bool stopped = RunWithWorldStopped(walk);
    const int countAfter = waitUntilCountedPast(countAtEnd + 1000);
    ScriptingInvocation(subjects, "StopCounting").InvokeChecked();

    ASSERT_TRUE(stopped);
    EXPECT_TRUE(witnessed);
    EXPECT_GT(countAtStart, 10000);
    EXPECT_EQ(countAtEnd, countAtStart) << "the script's thread counted while the heap was walked";
    EXPECT_EQ(collectionsAtEnd, collectionsAtStart) << "the collector ran while the heap was walked";
    EXPECT_GT(countAfter, countAtEnd + 1000) << "the script's thread goes on once the walk is over";
    EXPECT_GE(reports.Total(), 200);
}

TEST(LivenessState, NoWorkRunsNestedInWorkWithTheWorldStopped)
{
    bool nested = true;
    bool ranInner = false;
    auto inner = [&] { ranInner = true; };
    auto outer = [&] { nested = RunWithWorldStopped(inner); };
    ASSERT_TRUE(RunWithWorldStopped(outer));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(ranInner);
    EXPECT_FALSE(IsWorldStoppedForThisThread());
}
