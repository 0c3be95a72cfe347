// Reads arbitrary bytes as a stored font and writes what was read back out. Whatever the bytes, the read must end
// with a font or with a report of corruption, never with a crash, a leak or an allocation the bytes cannot back.
#include "Objects/ObjectModel.h"
#include "Objects/Transfer/SerializedState.h"
#include "Text/Font.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeObjectModel([] { RegisterTextClasses(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Font& font = *CreateObject<Font>();
    ReadObjectFromBuffer(font, std::span(data, size), kNoTransferFlags);
    dynamic_array<std::uint8_t> again;
    WriteObjectToBuffer(font, again, kNoTransferFlags);
    DestroySingleObject(&font);
    return 0;
}
