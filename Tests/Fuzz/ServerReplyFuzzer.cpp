// Hands a status line and a reply text of the game's server to the reply classes, which refuse what does not fit them
// with the mapper's own error.
#include "Tests/Fuzz/ManagedFuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ManagedFuzzEngine::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ManagedFuzzEngine::Read("ServerReply", {data, size});
    return 0;
}
