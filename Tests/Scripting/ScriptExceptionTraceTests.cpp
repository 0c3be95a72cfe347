// A script exception that reaches the engine is logged with its trace in the log's form, made by the managed
// stack-trace formatting that the engine calls by name.
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <string>

using testing::ElementsAre;
using testing::MatchesRegex;

TEST(ScriptExceptionTrace, TheLogShowsTheInnermostFailureAndEachFrameWithItsFile)
{
    LogCapture log;
    ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngineTests", "ExceptionThrower"),
                                   "ThrowWrapped");
    invocation.Invoke();

    EXPECT_THAT(log.Messages(), ElementsAre("InvalidOperationException: the note is gone"));
    const std::string trace = log.StackTraceOf("the note is gone");
    EXPECT_THAT(
        trace,
        MatchesRegex(
            "VeltoEngineTests\\.ExceptionThrower\\.Fail \\(\\) \\(at [^)]*/ExceptionThrower\\.cs:24\\)\n"
            "VeltoEngineTests\\.ExceptionThrower\\.ThrowWrapped \\(\\) \\(at [^)]*/ExceptionThrower\\.cs:13\\)\n"
            "Rethrow as ApplicationException: while playing\n"
            "VeltoEngineTests\\.ExceptionThrower\\.ThrowWrapped \\(\\) \\(at [^)]*/ExceptionThrower\\.cs:17\\)\n"));
}
