// Every test program runs on the allocators that the player uses.
#include "Core/Memory/MemoryManager.h"
#include "Tests/Support/ChildProcess.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    LeaveOutChildProcessSuites();
    MemoryManager::ThreadInitialize();
    const int result = RUN_ALL_TESTS();
    MemoryManager::ThreadCleanup();
    return result;
}
