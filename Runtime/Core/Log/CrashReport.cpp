/*
 * Installs one handler for five fatal signals and keeps the actions it replaces. When a signal
 * arrives, the handler prints its name, the thread, the process and the stack, runs the replaced
 * handler if there was one, and then raises the signal again under its default action. The saved
 * actions follow the order of the signal table, so one index serves both.
 */
#include "Core/Log/CrashReport.h"

#include "Core/Log/SignalSafeWrite.h"

#include <array>
#include <csignal>
#include <execinfo.h>
#include <unistd.h>

namespace
{
struct FatalSignal
{
    int number;
    const char* name;
};

constexpr std::array kFatalSignals = {
    FatalSignal{SIGSEGV, "SIGSEGV"}, FatalSignal{SIGBUS, "SIGBUS"},   FatalSignal{SIGILL, "SIGILL"},
    FatalSignal{SIGFPE, "SIGFPE"},   FatalSignal{SIGABRT, "SIGABRT"},
};
constexpr int kMaxFrames = 64;

std::array<struct sigaction, kFatalSignals.size()> s_PreviousActions{};
volatile sig_atomic_t s_IsReporting = 0;

void WriteText(const char* text)
{
    WriteSignalSafe(STDERR_FILENO, text);
}

// Decimal without the C library's formatting, which may allocate.
void WriteNumber(unsigned long value)
{
    // The largest 64-bit value has 20 digits, so 24 places hold it and its terminator. Digits come
    // out last first: 305 is stored as 5, 0, 3 from the end backwards.
    char digits[24];
    char* end = digits + sizeof(digits) - 1;
    *end = '\0';
    do
    {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    WriteText(end);
}

std::size_t IndexOf(int number)
{
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index)
        if (kFatalSignals[index].number == number)
            return index;
    return 0;
}

void ReportCrash(int number, siginfo_t* info, void* context)
{
    const std::size_t index = IndexOf(number);
    // A fault while reporting, or a second thread's crash, goes straight to the end.
    if (s_IsReporting == 0)
    {
        s_IsReporting = 1;
        WriteText("\nCrash: ");
        WriteText(kFatalSignals[index].name);
        WriteText(" in thread ");
        WriteNumber(static_cast<unsigned long>(gettid()));
        WriteText(" of process ");
        WriteNumber(static_cast<unsigned long>(getpid()));
        WriteText("; native stack:\n");
        void* frames[kMaxFrames];
        backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
        WriteText("Crash: the process ends.\n");
    }
    const struct sigaction& previous = s_PreviousActions[index];
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
    {
        previous.sa_sigaction(number, info, context);
    }
    else if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN)
    {
        previous.sa_handler(number);
    }
    // The signal is blocked while its own handler runs. Without the unblocking below, `raise`
    // would leave it pending and the process would end through `_exit` instead, with status 139
    // for signal 11.
    signal(number, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, number);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(number);
    _exit(128 + number);
}
} // namespace

void InstallCrashReport()
{
    // The first walk of a stack loads the unwinder, which allocates: done here, not in the handler.
    void* frames[1];
    backtrace(frames, 1);
    struct sigaction action = {};
    action.sa_sigaction = ReportCrash;
    // SA_ONSTACK uses a thread's alternate stack where it has one, which lets an overflow of the
    // normal stack be reported.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < kFatalSignals.size(); ++index)
        sigaction(kFatalSignals[index].number, &action, &s_PreviousActions[index]);
}
