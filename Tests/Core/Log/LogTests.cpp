/*
 * Follows log messages to their two receivers, the script callback and the console printer. The
 * fixture hooks a recorder to each and captures standard output; both recorders write to the
 * static s_Heard, which the tests then inspect. On the way out it unhooks them and compares the
 * captured output with the recorded prints, so each test also checks that the console repeats the
 * printer exactly.
 */
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"

#include <gmock/gmock.h>

#include <thread>

using testing::ElementsAre;

namespace
{
// Listens at both ends: as the scripts and as the printer.
class LogTest : public testing::Test
{
protected:
    // Messages and prints pile up over a test, while the stack trace, type and channel hold only
    // the latest call.
    struct Heard
    {
        std::vector<std::string> messages;
        std::string stackTrace;
        LogType type;
        std::vector<std::string> prints;
        PrintChannel channel;
    };

    LogTest()
    {
        // s_Heard is static and still holds what the previous test heard.
        s_Heard = {};
        SetScriptLogCallback(Hear, false);
        SetLogPrinter(Print);
        testing::internal::CaptureStdout();
    }

    ~LogTest() override
    {
        SetScriptLogCallback(nullptr, false);
        SetLogPrinter(nullptr);

        std::string printed;
        for (const std::string& text : s_Heard.prints)
            printed += text;
        // GetCapturedStdout also ends the capture, which gtest requires before the next fixture
        // can begin one.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), printed) << "the console shows what the printer saw, once";
    }

    static void Hear(std::string_view message, std::string_view stackTrace, LogType type)
    {
        s_Heard.messages.emplace_back(message);
        s_Heard.stackTrace = stackTrace;
        s_Heard.type = type;
    }

    static void Print(PrintChannel channel, const char* format, va_list arguments)
    {
        s_Heard.prints.push_back(VFormat(format, arguments));
        s_Heard.channel = channel;
    }

    // Static because Hear and Print are called without a fixture object.
    static inline Heard s_Heard;
};

using LogThreadTest = LogTest;
} // namespace

TEST_F(LogTest, EngineMessagesPrintTheirOriginOnALineOfItsOwn)
{
    // The "%s" must come out untouched, so the message may not serve as a format. An empty file
    // name still prints its label, and error number 0 is left out where -5 is shown.
    LogMessage("100%s", 0, "", 12, LogMode::Error);
    LogMessage("Broken", -5, "A.cpp", 12, LogMode::Error);
    // The warning must stay on the line directly below, or the number expected further down no
    // longer matches.
    const int line = __LINE__ + 1;
    LogWarning("Odd");

    EXPECT_THAT(s_Heard.messages, ElementsAre("100%s", "Broken", "Odd"));
    EXPECT_THAT(s_Heard.prints, ElementsAre("100%s\n \n(Filename:  Line: 12)\n\n",
                                            "Broken\n \n(Error: -5 Filename: A.cpp Line: 12)\n\n",
                                            Format("Odd\n \n(Filename: LogTests.cpp Line: %d)\n\n", line)));
}

TEST_F(LogTest, ScriptsGetTheStackTraceAndTheConsoleTheRawOne)
{
    // Without a raw trace the origin follows on the message's own line; with one, the trace is
    // printed and the origin gets a line after it. "tidy" goes to the script callback and never to
    // the console.
    DispatchLogMessage("Thrown", "", std::nullopt, 0, "A.cs", 3, LogMode::Exception);
    DispatchLogMessage("Thrown", "", std::nullopt, 7, "A.cs", 3, LogMode::Exception);
    DispatchLogMessage("Thrown", "tidy", "raw", 0, "A.cs", 3, LogMode::Exception);

    EXPECT_EQ(s_Heard.stackTrace, "tidy");
    EXPECT_THAT(s_Heard.prints,
                ElementsAre("Thrown (Filename: A.cs Line: 3)\n", "Thrown (Error: 7 Filename: A.cs Line: 3)\n",
                            "Thrown\nraw \n(Filename: A.cs Line: 3)\n\n"));
}

TEST_F(LogTest, TheModeChoosesTypeAndChannelSeparately)
{
    // Bits add up and act on the two results apart: 0x4 is Log for both, 0x44 turns the type into
    // Error but leaves the channel at Log, and 0x4000 does the reverse. 0x4200 moves both to
    // Warning.
    const struct
    {
        std::uint32_t mode;
        LogType type;
        PrintChannel channel;
    } cases[] = {
        {0x1, LogType::Error, PrintChannel::Error},
        {0x2, LogType::Assert, PrintChannel::Assert},
        {0x4, LogType::Log, PrintChannel::Log},
        {0x44, LogType::Error, PrintChannel::Log},
        {0x804, LogType::Error, PrintChannel::Log},
        {0x8011, LogType::Error, PrintChannel::Error},
        {0x4100, LogType::Error, PrintChannel::Error},
        {0x4200, LogType::Warning, PrintChannel::Warning},
        {0x4400, LogType::Log, PrintChannel::Log},
        {0x20104, LogType::Exception, PrintChannel::Log},
        {0x40001, LogType::Error, PrintChannel::Error},
        {0x1000, LogType::Warning, PrintChannel::Error},
        // The bits no caller passes alone classify all the same.
        {0x10, LogType::Error, PrintChannel::Error},
        {0x80, LogType::Warning, PrintChannel::Warning},
        {0x2000, LogType::Error, PrintChannel::Error},
        {0x100000, LogType::Error, PrintChannel::Error},
        {0x4000, LogType::Log, PrintChannel::Error},
    };
    for (const auto& [mode, type, channel] : cases)
    {
        LogMessage("Text", 0, "", 1, static_cast<LogMode>(mode));
        EXPECT_EQ(s_Heard.type, type) << std::hex << mode;
        EXPECT_EQ(s_Heard.channel, channel) << std::hex << mode;
    }
}

TEST_F(LogTest, AMessageLoggedByTheCallbackIsDropped)
{
    // Logging from inside the callback would call it again without end. "Inner" is missing from
    // the prints too, so the console drops it as well, and "Second" shows that logging works again
    // once the callback has returned.
    SetScriptLogCallback([](std::string_view, std::string_view, LogType) { LogError("Inner"); }, false);
    LogError("First");
    LogError("Second");

    EXPECT_THAT(s_Heard.prints, ElementsAre(testing::StartsWith("First"), testing::StartsWith("Second")));
}

TEST_F(LogThreadTest, OtherThreadsReachScriptsOnlyWhenAllowed)
{
    // Joined before the callback is set anew, so this message is surely handled under the old
    // setting.
    std::thread([] { LogInfo("Unheard"); }).join();
    SetScriptLogCallback(Hear, true);
    std::thread([] { LogInfo("Heard"); }).join();

    EXPECT_THAT(s_Heard.messages, ElementsAre("Heard"));
    // Both messages reach the console: the flag decides only what scripts hear.
    EXPECT_EQ(s_Heard.prints.size(), 2u);
}

TEST_F(LogTest, LongTextsPrintInBoundedLinesWithoutEmptyOnes)
{
    PrintLongMessageLines("\r\n\r\nAB\r\nCDE\n", 2);
    PrintLongMessageLines(std::string(1030, 'x'));
    // A text ends at its first NUL.
    PrintLongMessageLines(std::string_view("FG\0H", 4), 1);

    // With a bound of 2, "CDE" splits into "CD" and "E", and the blank lines vanish. The default
    // bound is 1023, so 1030 characters leave 7 for a second line. The view of 4 characters
    // carries its NUL into the call, and "H" behind it is not printed.
    EXPECT_THAT(s_Heard.prints,
                ElementsAre("AB\n", "CD\n", "E\n", std::string(1023, 'x') + "\n", "xxxxxxx\n", "F\n", "G\n"));
    EXPECT_EQ(s_Heard.channel, PrintChannel::Plain);
}
