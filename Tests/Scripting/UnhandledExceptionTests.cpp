// What the engine does with an exception that no script caught once it reaches the main thread: it logs the exception
// and stops the player.
#include "Core/Log/Console.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// Where the death test looks for what was logged.
void PrintToStandardError(PrintChannel /*channel*/, const char* format, va_list arguments)
{
    std::vfprintf(stderr, format, arguments);
}
} // namespace

// In a process of its own, since the player stops.
TEST(UnhandledExceptionDeathTest, OnTheMainThreadTheExceptionIsLoggedAndThePlayerStops)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetLogPrinter(PrintToStandardError);
            ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "LostException"),
                                           "ReachTheHandler");
            invocation.Invoke();
        },
        testing::ExitedWithCode(EXIT_FAILURE), "lost on the main thread(.|\n)*the player stops");
}
