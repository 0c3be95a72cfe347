// The end of the process at a free that the heap cannot take: the block was freed already, or another thread frees it
// at the same moment. Such a free writes nothing; it names the block and aborts, and the crash report adds the native
// stack of the thread that made it, which is where the fault is.
#pragma once

[[noreturn]] void AbortOnSecondFree(const void* block);
