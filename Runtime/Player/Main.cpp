// The player's entry: records the main thread, prepares memory and the command line, and hands the thread to the
// application shell. The managed code compiled ahead of time registered itself before this ran.
#include "Core/Files/ApplicationPaths.h"
#include "Core/Files/SystemFolders.h"
#include "Core/Log/CrashReport.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Process/CommandLine.h"
#include "Core/Threads/Thread.h"
#include "Player/PlayerShell.h"
#include "Scripting/AheadOfTimeCode.h"

#include <cstdio>

// The managed runtime keeps some of its own allocations until the process ends, as the leak checker of the sanitiser
// builds would otherwise report.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\nleak:__vasprintf_internal\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:dri.so\n";
}

namespace
{
int EnginePreInit(int argc, char** argv)
{
    // What the player saves holds the player's key and password: every folder and file it makes is its user's alone.
    // The programs it starts and what it writes elsewhere for its user get the user's own mask.
    MakeNewFilesPrivate();
    // Before any other thread, and before the managed runtime, which hands native faults on to it.
    InstallCrashReport();
    Thread::RecordMainThread();
    MemoryManager::ThreadInitialize();
    SetupCommandLine(argc, argv);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // A newline first, as the log expects; a piped output is still written to once for each line.
    std::fputc('\n', stdout);
    if (EnginePreInit(argc, argv) != 1)
        return -1;
    std::printf("-> registered mono modules %p\n", static_cast<const void*>(GetAheadOfTimeModules().data()));
    std::fflush(stdout);
    int exitCode = 0;
    {
        PlayerShell shell;
        exitCode = shell.Run(GetBundlePath());
    }
    MemoryManager::ThreadCleanup();
    return exitCode;
}
