// Hands a song's chart to the play screen's chart reader, which keeps what it read up to a bad line.
#include "Tests/Fuzz/ManagedFuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ManagedFuzzEngine::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ManagedFuzzEngine::Read("Chart", {data, size});
    return 0;
}
