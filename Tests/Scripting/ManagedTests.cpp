/*
 * Turns the names that a managed runner lists into GoogleTest tests and plays each one against the
 * running engine. A registered test reloads the first level, hands its name to Start, then
 * alternates one played frame with one Step while the answer is true, and last asks Finish for a
 * failure text, where null means a pass. Registration already calls managed code, so the engine
 * must be up before it and stay up until the tests have run.
 */
#include "Tests/Scripting/ManagedTests.h"

#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingStrings.h"
#include "Tests/Scripting/PlaySupport.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr std::string_view kRunnerNamespace = "VeltoEngine.Testing";
constexpr std::string_view kRunnerClass = "TestRunner";

MonoObject* CallRunner(std::string_view method, const std::string* testName = nullptr)
{
    ScriptingInvocation invocation(ScriptingTestEngine::FindClass(kRunnerNamespace, kRunnerClass), method);
    if (testName != nullptr)
        invocation.arguments.AddString(*testName);
    return invocation.InvokeChecked();
}

bool CallRunnerForBool(std::string_view method, const std::string* testName = nullptr)
{
    MonoObject* result = CallRunner(method, testName);
    // The boxed bool is read as one byte. A null result counts as false, so a Step without an
    // answer ends the frame loop instead of keeping it running.
    return result != nullptr && *static_cast<const std::uint8_t*>(mono_object_unbox(result)) != 0;
}

// One C# test: a fresh first level, then the test's frames until it is done.
class ManagedTest : public testing::Test
{
public:
    explicit ManagedTest(std::string name) : m_Name(std::move(name)) {}

    void TestBody() override
    {
        ScriptingTestEngine::ReloadFirstLevel();
        // A runner that cannot be called ran nothing, which must not pass.
        MonoObject* started = CallRunner("Start", &m_Name);
        if (started == nullptr)
        {
            // This early way out must end the log capture too, as the normal path does after
            // Finish.
            EndPlayLogCapture();
            ADD_FAILURE() << "The test runner could not start " << m_Name;
            return;
        }
        bool waitsForFrame = *static_cast<const std::uint8_t*>(mono_object_unbox(started)) != 0;
        while (waitsForFrame)
        {
            ScriptingTestEngine::PlayFrame();
            waitsForFrame = CallRunnerForBool("Step");
        }
        auto* failure = reinterpret_cast<MonoString*>(CallRunner("Finish"));
        EndPlayLogCapture();
        if (failure != nullptr)
            ADD_FAILURE() << ScriptingStringToStdString(failure);
    }

private:
    std::string m_Name;
};
} // namespace

void RegisterManagedTests()
{
    auto* names = reinterpret_cast<MonoArray*>(CallRunner("ListTests"));
    if (names == nullptr)
    {
        ADD_FAILURE() << "The test assembly lists no tests";
        return;
    }
    for (std::uintptr_t index = 0; index < mono_array_length(names); ++index)
    {
        std::string name = ScriptingStringToStdString(mono_array_get(names, MonoString*, index));
        // Splits at the last dot: "A.B.Moves" gives suite "A.B" and test "Moves". Without a dot
        // both become the whole name, as npos + 1 wraps to 0.
        const std::size_t split = name.rfind('.');
        const std::string suite = name.substr(0, split);
        const std::string test = name.substr(split + 1);
        // The factory runs later, inside RUN_ALL_TESTS, so it captures its own copy of the name.
        testing::RegisterTest(suite.c_str(), test.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                              [name]() -> testing::Test* { return new ManagedTest(name); });
    }
}
