#include "Core/Memory/HeapFault.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace
{
// With system calls alone, since the heap may be what broke.
void WriteText(const char* text, std::size_t length)
{
    while (length > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}
} // namespace

void AbortOnSecondFree(const void* block)
{
    constexpr char kStart[] = "Heap fault: the block at 0x";
    constexpr char kEnd[] = " was freed twice, or by two threads at once; the stack below is the second free's\n";
    constexpr char kDigits[] = "0123456789abcdef";
    char address[2 * sizeof(std::uintptr_t)];
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(block);
    for (std::size_t index = sizeof(address); index-- > 0; value >>= 4)
        address[index] = kDigits[value & 0xF];
    WriteText(kStart, sizeof(kStart) - 1);
    WriteText(address, sizeof(address));
    WriteText(kEnd, sizeof(kEnd) - 1);
    std::abort();
}
