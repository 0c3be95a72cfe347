/*
 * Writes the block's address to standard error between two fixed texts, using only stack and
 * constant data, then aborts.
 */
#include "Core/Memory/HeapFault.h"

#include "Core/Log/SignalSafeWrite.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

void AbortOnSecondFree(const void* block)
{
    constexpr char kStart[] = "Heap fault: the block at 0x";
    constexpr char kEnd[] = " was freed twice, or by two threads at once; the stack below is the second free's\n";
    constexpr char kDigits[] = "0123456789abcdef";
    char address[2 * sizeof(std::uintptr_t)];
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(block);
    // Fills from the last digit back, so leading zeros stay: with 8-byte pointers, 0x1a2b is
    // written as 0000000000001a2b.
    for (std::size_t index = sizeof(address); index-- > 0; value >>= 4)
        address[index] = kDigits[value & 0xF];
    // With system calls alone, since the heap may be what broke.
    WriteSignalSafe(STDERR_FILENO, {kStart, sizeof(kStart) - 1});
    WriteSignalSafe(STDERR_FILENO, {address, sizeof(address)});
    // Less one, to leave out the terminating null.
    WriteSignalSafe(STDERR_FILENO, {kEnd, sizeof(kEnd) - 1});
    std::abort();
}
