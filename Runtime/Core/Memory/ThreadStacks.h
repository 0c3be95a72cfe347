// Owns the stack allocators of all running threads, so that a temporary block is recognised whichever thread frees it.
// A stack whose thread ends while blocks of it are still live outlives the thread: whoever frees those blocks later
// frees them here, and the stack goes with the last of them. Any thread.
#pragma once

#include "Core/Memory/Allocators/StackAllocator.h"
#include "Core/Threads/Mutex.h"
#include "Core/Threads/Thread.h"

#include <list>
#include <optional>

class ThreadStacks
{
public:
    StackAllocator& CreateForThisThread(const char* name);
    void DestroyForThisThread();

    // The size of `block`, if one of the stacks owns it.
    std::optional<std::size_t> FindBlockSize(const void* block) const;
    // Hands `block` back to the stack that owns it, unless that is the main thread's, or frees it there when the
    // stack's thread has ended. Answers whether it did.
    bool HandBackToWorker(void* block);

private:
    struct Entry
    {
        explicit Entry(const char* name);

        Thread::ID thread;
        // Its thread is gone, and its identifier may be another thread's by now.
        bool hasEnded = false;
        StackAllocator stack;
    };

    // While it is held, no stack can be destroyed. It also stands for the thread of a stack whose thread has ended.
    mutable Mutex m_Mutex;
    std::list<Entry> m_Entries;
};
