// A script exception that reaches the engine is logged with its trace in the log's form, made by the managed
// stack-trace formatting that the engine calls by name.
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <string>

using testing::Contains;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace
{
std::vector<std::string> s_Printed;

void Capture(PrintChannel /*channel*/, const char* format, va_list arguments)
{
    s_Printed.push_back(VFormat(format, arguments));
}
} // namespace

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

// The class library's own frames shrink to the one the script called, and the console names the script's line.
TEST(ScriptExceptionTrace, LibraryFramesShrinkToTheCallAndTheConsoleNamesTheScriptsLine)
{
    LogCapture log;
    s_Printed.clear();
    SetLogPrinter(Capture);
    ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngineTests", "ExceptionThrower"),
                                   "ReadPastTheEnd");
    invocation.Invoke();
    SetLogPrinter(nullptr);

    EXPECT_THAT(
        log.StackTraceOf("ArgumentOutOfRangeException"),
        MatchesRegex(
            "System\\.Collections\\.Generic\\.List`1\\[T\\]\\.get_Item \\(System\\.Int32 index\\)\n"
            "VeltoEngineTests\\.ExceptionThrower\\.ReadPastTheEnd \\(\\) \\(at [^)]*/ExceptionThrower\\.cs:30\\)\n"));
    EXPECT_THAT(s_Printed,
                Contains(MatchesRegex("ArgumentOutOfRangeException: (.|\n)*\\(Filename: /[^ ]*/ExceptionThrower\\.cs "
                                      "Line: 30\\)\n\n")));
}
