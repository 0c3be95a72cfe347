/*
 * Registers start-up and cleanup functions that each print a letter, and checks the order of the
 * letters in a child process.
 */
#include "Core/Process/RuntimeInitializers.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
template <char letter>
void Say()
{
    std::fputc(letter, stderr);
}

[[noreturn]] void StartUpAndShutDown()
{
    RegisterRuntimeInitializeAndCleanup(Say<'A'>, Say<'a'>);
    // D is registered while the initializations already run, so it comes after C, and its cleanup
    // d comes first.
    RegisterRuntimeInitializeAndCleanup([] { RegisterRuntimeInitializeAndCleanup(Say<'D'>, Say<'d'>); }, nullptr);
    for (int i = 0; i < 100; ++i)
        RegisterRuntimeInitializeAndCleanup(nullptr, nullptr);
    RegisterRuntimeInitializeAndCleanup(nullptr, Say<'b'>);
    RegisterRuntimeInitializeAndCleanup(Say<'C'>, nullptr);

    ExecuteRuntimeInitializations();
    ExecuteRuntimeCleanups();
    // Leaves with the code the test expects, without running static destructors.
    std::_Exit(0);
}
} // namespace

// In a process of its own, since registrations last for good.
TEST(RuntimeInitializersDeathTest, RunInOrderIncludingLateOnesAndCleanUpBackwards)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartUpAndShutDown(), testing::ExitedWithCode(0), "ACDdba");
}
