// Hands a stored entry to the saved-value store, whose reads count what does not decipher or parse as missing.
#include "Tests/Fuzz/ManagedFuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ManagedFuzzEngine::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ManagedFuzzEngine::Read("SavedValue", {data, size});
    return 0;
}
