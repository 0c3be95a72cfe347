#include "Scripting/ScriptingRuntime.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cerrno>
#include <string_view>

// The test program that carries compiled code runs nothing else, as the game does: code made while it runs is refused.
// The other one compiles managed code as it runs.
TEST(AheadOfTimeCodeTests, OnlyTheProgramWithCompiledCodeRefusesCodeMadeWhileItRuns)
{
    const bool isAheadOfTimeProgram = std::string_view(program_invocation_short_name).ends_with("AheadOfTime");
    MonoMethod* answer = mono_class_get_method_from_name(
        ScriptingTestEngine::FindClass("VeltoEngine.Tests", "EmittedCode"), "Answer", 0);
    ASSERT_NE(answer, nullptr);

    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(answer, nullptr, nullptr, &exception);

    EXPECT_EQ(IsRunningAheadOfTime(), isAheadOfTimeProgram);
    if (isAheadOfTimeProgram)
    {
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "ExecutionEngineException");
    }
    else
    {
        ASSERT_EQ(exception, nullptr);
        EXPECT_EQ(*static_cast<int*>(mono_object_unbox(result)), 42);
    }
}
