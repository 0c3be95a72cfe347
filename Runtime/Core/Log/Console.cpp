#include "Core/Log/Console.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace
{
constexpr std::size_t kDefaultMaxLineLength = 1023;
constexpr std::string_view kLineBreaks = "\r\n";

std::atomic<LogPrinter> s_Printer = nullptr;

std::string_view SkipLineBreaks(std::string_view text)
{
    return text.substr(std::min(text.find_first_not_of(kLineBreaks), text.size()));
}
} // namespace

void SetLogPrinter(LogPrinter printer)
{
    s_Printer = printer;
}

void PrintConsole(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(PrintChannel::Plain, format, arguments);
    va_end(arguments);
}

void PrintToChannel(PrintChannel channel, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintConsoleV(channel, format, arguments);
    va_end(arguments);
}

void PrintConsoleV(PrintChannel channel, const char* format, va_list arguments)
{
    static std::FILE* const s_Console = stdout;
    if (!s_Console)
        return;

    if (const LogPrinter printer = s_Printer)
    {
        va_list copy;
        va_copy(copy, arguments);
        printer(channel, format, copy);
        va_end(copy);
    }
    std::vfprintf(s_Console, format, arguments);
    std::fflush(s_Console);
}

void PrintLongMessageLines(std::string_view text, int maxLineLength)
{
    const std::size_t limit = maxLineLength > 0 ? static_cast<std::size_t>(maxLineLength) : kDefaultMaxLineLength;
    text = SkipLineBreaks(text.substr(0, text.find('\0')));
    while (!text.empty())
    {
        const std::string_view head = text.substr(0, limit);
        const std::string_view line = head.substr(0, head.find_first_of(kLineBreaks));
        PrintConsole("%.*s\n", static_cast<int>(line.size()), line.data());
        text = SkipLineBreaks(text.substr(line.size()));
    }
}
