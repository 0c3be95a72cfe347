// Hands the text of the player's key table to its reader, which gives two lines of byte values or says why it cannot.
#include "Tests/Fuzz/ManagedFuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ManagedFuzzEngine::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ManagedFuzzEngine::Read("KeyTable", {data, size});
    return 0;
}
