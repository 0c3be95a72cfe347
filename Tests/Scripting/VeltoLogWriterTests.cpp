// Text that scripts write to the console reaches the engine's console as it was written, one print for each write.
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
std::vector<std::string> s_Printed;

void Capture(PrintChannel /*channel*/, const char* format, va_list arguments)
{
    s_Printed.push_back(VFormat(format, arguments));
}
} // namespace

TEST(VeltoLogWriter, EachWriteIsOnePrintOfItsWholeTextAndNullPrintsNothing)
{
    s_Printed.clear();
    SetLogPrinter(Capture);
    ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "ConsoleWriter"), "WriteSome");
    invocation.Invoke();
    SetLogPrinter(nullptr);

    EXPECT_THAT(s_Printed, ElementsAre("two\nlines", "!", "\n", "end", "\n"));
}
