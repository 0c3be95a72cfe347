// Every test program runs on the allocators that the player uses.
//
// Suites whose names end in "ChildProcess" are the second half of tests that run this program again as a child
// process, with VELTO_TEST_CHILD set. Only then are they listed or run; otherwise they are filtered out.
#include "Core/Memory/MemoryManager.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace
{
void LeaveOutChildProcessSuites()
{
    if (std::getenv("VELTO_TEST_CHILD") != nullptr)
        return;
    std::string& filter = testing::GTEST_FLAG(filter);
    filter += filter.find('-') == std::string::npos ? "-" : ":";
    filter += "*ChildProcess.*";
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    LeaveOutChildProcessSuites();
    MemoryManager::ThreadInitialize();
    const int result = RUN_ALL_TESTS();
    MemoryManager::ThreadCleanup();
    return result;
}
