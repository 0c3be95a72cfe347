// Hands a settings file to the game's settings reader, which must count what it cannot read as missing and keep the key
// of the saved values usable.
#include "Tests/Fuzz/ManagedFuzzEngine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ManagedFuzzEngine::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ManagedFuzzEngine::Read("SettingsFile", {data, size});
    return 0;
}
