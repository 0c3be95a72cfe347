// The walk over the managed heap on graphs made by the test assembly: what it reports, in what batches, and that an
// object is reported once for the life of a walk.
#include "Objects/ClassID.h"
#include "Scripting/LivenessState.h"
#include "Scripting/MonoManager.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <vector>

using testing::ElementsAre;

namespace
{
struct Reports
{
    std::vector<int> batches;

    int Total() const
    {
        int total = 0;
        for (const int batch : batches)
            total += batch;
        return total;
    }

    static void Hear(MonoObject** /*objects*/, int count, void* reports)
    {
        static_cast<Reports*>(reports)->batches.push_back(count);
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

    state.FromRoot(array.Get());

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

    state.FromRoot(sharing.Element(0));
    current = &second;
    state.FromRoot(sharing.Element(1));
    state.FromRoot(sharing.Element(0));

    EXPECT_EQ(first.Total(), 1);
    EXPECT_EQ(second.Total(), 0);
}

TEST(LivenessState, AReferenceInAStructFieldOfAClassIsFound)
{
    const Subject holder("MakeHolder");
    Reports reports;
    LivenessState state(WrapperClass(), 0, Reports::Hear, &reports);

    state.FromRoot(holder.Get());

    EXPECT_EQ(reports.Total(), 1);
}

TEST(LivenessState, WithoutAFilterEverythingRecordedIsReported)
{
    const Subject holder("MakeHolder");
    Reports reports;
    LivenessState state(nullptr, 0, Reports::Hear, &reports);

    state.FromRoot(holder.Get());

    // The wrapper; the root is scanned, not reported, and the struct is held in place.
    EXPECT_EQ(reports.Total(), 1);
}
