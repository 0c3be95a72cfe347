/*
 * Wraps a POSIX thread whose entry function, user data and flags sit in a state block shared by
 * owner and thread. Run fills that block, and Start hands the new thread a reference of its own.
 * Body then calls the entry function between setting up and cleaning up the thread's memory.
 * WaitForExit joins and clears the handle, and only then does Run accept another start.
 */
#include "Core/Threads/Thread.h"

#include "Core/Log/Log.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Text/Format.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <thread>
#include <unistd.h>

// Constant initialisation, so no later static initialiser overwrites the ID that
// RecordStartingThread stored.
constinit std::atomic<Thread::ID> Thread::s_MainThreadID{};

namespace
{
// The earliest priority open to programs, so that static initialisers already know the main thread.
[[gnu::constructor(101)]] void RecordStartingThread()
{
    Thread::RecordMainThread();
}
} // namespace

Thread::~Thread()
{
    if (!m_Thread)
        return;
    LogError(Format("***Thread '%s' was not cleaned up!***", m_Name.c_str()));
    pthread_detach(*m_Thread);
}

bool Thread::Run(EntryFunction entry, void* userData, std::size_t stackSize, int processor)
{
    if (m_Thread)
    {
        LogError(Format("Thread '%s' must be joined before it runs again", m_Name.c_str()));
        return false;
    }

    m_State->entry = entry;
    m_State->userData = userData;
    m_State->isQuitSignaled = false;
    // Raised before the thread exists: set afterwards, it could overwrite the false left by an
    // entry function that had already returned.
    m_State->isRunning = true;
    m_Processor = processor;

    if (const int error = Start(stackSize); error != 0)
    {
        m_State->isRunning = false;
        LogError(Format("Error creating thread '%s': %d", m_Name.c_str(), error));
        return false;
    }
    return true;
}

int Thread::Start(std::size_t stackSize)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // A size below the system's minimum is refused, which leaves the default.
    if (stackSize != kDefaultStackSize)
        pthread_attr_setstacksize(&attributes, stackSize);

    auto state = std::make_unique<SharedState>(m_State);
    ID thread;
    const int error = pthread_create(&thread, &attributes, Body, state.get());
    pthread_attr_destroy(&attributes);
    if (error == 0)
    {
        // The new thread owns this reference now and Body deletes it; after a failure the
        // unique_ptr frees it here.
        state.release();
        m_Thread = thread;
    }
    return error;
}

void* Thread::Body(void* ownedState)
{
    const std::unique_ptr<SharedState> owner(static_cast<SharedState*>(ownedState));
    State& state = **owner;

    MemoryManager::ThreadInitialize();
    const std::intptr_t result = state.entry(state.userData);
    state.isRunning = false;
    MemoryManager::ThreadCleanup();
    return reinterpret_cast<void*>(result);
}

void Thread::WaitForExit(bool signalQuit)
{
    if (signalQuit && IsRunning())
        m_State->isQuitSignaled = true;

    if (m_Thread)
    {
        if (const int error = pthread_join(*m_Thread, nullptr); error != 0)
            LogError(Format("Error joining threads: %d", error));
        m_Thread.reset();
    }

    // Body clears the flag once the entry function returns, so after an ordinary join it is
    // already false.
    if (m_State->isRunning.exchange(false))
        LogError("Thread shouldn't be running anymore");
}

void Thread::Sleep(double seconds)
{
    using namespace std::chrono;
    if (seconds > 0)
        std::this_thread::sleep_for(duration_cast<microseconds>(duration<double>(seconds)));
}

void Thread::RecordMainThread()
{
    s_MainThreadID = GetCurrentThreadID();
}

void Thread::StopAtThreadRule(const char* what, const char* rule)
{
    constexpr int kMaxFrames = 64;
    std::fprintf(stderr, "%s was called %s; native stack:\n", what, rule);
    std::fflush(stderr);
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
    // Reached only when the raised signal did not end the process, for example because this thread
    // blocks it.
    std::_Exit(EXIT_FAILURE);
}
