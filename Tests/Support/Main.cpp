// Every test program runs on the allocators that the player uses.
#include "Core/Memory/MemoryManager.h"
#include "Tests/Support/ChildProcess.h"

#include <gmock/gmock.h>

// The GL driver keeps some of its allocations until the process ends (GraphicsTest keeps it loaded so that these
// match).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libEGL_mesa\nleak:_dri.so\nleak:libglapi\nleak:libLLVM\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    LeaveOutChildProcessSuites();
    MemoryManager::ThreadInitialize();
    const int result = RUN_ALL_TESTS();
    MemoryManager::ThreadCleanup();
    return result;
}
