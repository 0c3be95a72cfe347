// Plain printing to standard output, flushed at once, for banners and long texts. Failures go through Log.h.
// Any thread may print.
#pragma once

#include <cstdarg>
#include <string_view>

enum class PrintChannel
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Plain = 5,
};

using LogPrinter = void (*)(PrintChannel channel, const char* format, va_list arguments);

// The printer sees everything just before standard output does. Null removes it. Main thread only.
void SetLogPrinter(LogPrinter printer);

[[gnu::format(printf, 1, 2)]] void PrintConsole(const char* format, ...);
[[gnu::format(printf, 2, 3)]] void PrintToChannel(PrintChannel channel, const char* format, ...);
[[gnu::format(printf, 2, 0)]] void PrintConsoleV(PrintChannel channel, const char* format, va_list arguments);

// Prints line by line, leaving out empty lines and breaking those longer than `maxLineLength` (-1 means 1,023).
void PrintLongMessageLines(std::string_view text, int maxLineLength = -1);
