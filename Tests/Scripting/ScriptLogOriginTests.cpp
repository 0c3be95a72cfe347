// What scripts log through the Debug class is printed on the channel of its level, with the one origin that every
// script message carries and no error number.
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

using testing::ElementsAre;
using testing::Pair;

namespace
{
std::vector<std::pair<PrintChannel, std::string>> s_Printed;

void Capture(PrintChannel channel, const char* format, va_list arguments)
{
    s_Printed.emplace_back(channel, VFormat(format, arguments));
}
} // namespace

TEST(ScriptLogOrigin, EachLevelPrintsOnItsChannelFromTheScriptOrigin)
{
    s_Printed.clear();
    SetLogPrinter(Capture);
    ScriptingInvocation invocation(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "DebugLogger"), "LogEachLevel");
    invocation.Invoke();
    SetLogPrinter(nullptr);

    // The message is followed by its empty stack trace, so the origin goes on a line of its own.
    const std::string origin =
        "\n \n(Filename: Runtime/ExportGenerated/iPhonePlayer-armv7/VeltoEngineDebug Line: 54)\n\n";
    EXPECT_THAT(s_Printed,
                ElementsAre(Pair(PrintChannel::Log, "tap" + origin), Pair(PrintChannel::Warning, "late" + origin),
                            Pair(PrintChannel::Error, "miss" + origin), Pair(PrintChannel::Error, "odd" + origin)));
}
