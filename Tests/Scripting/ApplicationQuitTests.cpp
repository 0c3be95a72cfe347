#include "Input/InputManager.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

namespace
{
void CallApplication(const char* method)
{
    ScriptingInvocation invocation("VeltoEngine", "Application", method);
    invocation.Invoke();
}
} // namespace

// The player ends after a frame in which the input manager holds a quit request, so a script's quit must reach it.
TEST(ApplicationQuitTests, AScriptsQuitReachesThePlayersRequestAndCanBeWithdrawn)
{
    InputManager* input = GetInputManager();
    ASSERT_NE(input, nullptr);
    ASSERT_FALSE(input->IsQuitRequested());

    CallApplication("Quit");
    EXPECT_TRUE(input->IsQuitRequested());

    CallApplication("CancelQuit");
    EXPECT_FALSE(input->IsQuitRequested());
}
