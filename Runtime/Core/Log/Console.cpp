/*
 * Formats log lines, passes them through TextForLog, hands them to an optional printer and then
 * writes them to standard output. The other print functions all end in PrintConsoleV, so masking
 * and flushing apply to them too. The printer is atomic, so it can be replaced while other threads
 * print.
 */
#include "Core/Log/Console.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace
{
constexpr std::size_t kDefaultMaxLineLength = 1023;
constexpr std::string_view kLineBreaks = "\r\n";

std::atomic<LogPrinter> s_Printer = nullptr;

std::string_view SkipLineBreaks(std::string_view text)
{
    // The clip is needed because substr throws on npos, which is what text made only of line
    // breaks gives.
    return text.substr(std::min(text.find_first_not_of(kLineBreaks), text.size()));
}

std::string FormatWhole(const char* format, va_list arguments)
{
    va_list measuring;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and leaves the
    // original for the real one.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is the terminator, which falls on the string's own final null.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

// Wraps finished text in the argument list that a printer expects.
void CallPrinter(LogPrinter printer, PrintChannel channel, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    printer(channel, format, arguments);
    va_end(arguments);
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

    // Every line passes here, so here the secrets of the addresses in it are masked, whoever wrote the line.
    const std::string text = TextForLog(FormatWhole(format, arguments));
    // The printer is loaded once, so the one tested is the one called. The text goes in as an
    // argument because a percent sign in it would otherwise be read as a format.
    if (const LogPrinter printer = s_Printer)
        CallPrinter(printer, channel, "%s", text.c_str());
    std::fwrite(text.data(), 1, text.size(), s_Console);
    // Flushing hands each line to the system at once, so a crash soon after does not lose it.
    std::fflush(s_Console);
}

void PrintLongMessageLines(std::string_view text, int maxLineLength)
{
    const std::size_t limit = maxLineLength > 0 ? static_cast<std::size_t>(maxLineLength) : kDefaultMaxLineLength;
    text = SkipLineBreaks(text.substr(0, text.find('\0')));
    while (!text.empty())
    {
        const std::string_view head = text.substr(0, limit);
        // The text never starts with a line break here and the limit is at least 1, so each pass
        // takes something and the loop ends. With a limit of 4, "abcdef\n\ng" prints as "abcd",
        // "ef" and "g"; blank lines vanish.
        const std::string_view line = head.substr(0, head.find_first_of(kLineBreaks));
        // The view has no terminator of its own, so the precision sets where printing stops.
        PrintConsole("%.*s\n", static_cast<int>(line.size()), line.data());
        text = SkipLineBreaks(text.substr(line.size()));
    }
}
