// Runs one function on a thread of its own, with that thread's temporary memory set up around it.
// The owner starts it, joins it with WaitForExit and only then destroys it or runs it again.
// IsRunning, IsQuitSignaled and the static functions serve any thread; the rest is for the owner.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pthread.h>

// The values are those of the managed enum VeltoEngine.ThreadPriority.
enum class ThreadPriority
{
    Low = 0,
    BelowNormal = 1,
    Normal = 2,
    High = 4,
};

class Thread
{
public:
    using ID = pthread_t;
    using EntryFunction = int (*)(void* userData);

    static constexpr std::size_t kDefaultStackSize = 0;
    static constexpr int kAnyProcessor = -1;

    explicit Thread(std::string_view name = {}) : m_Name(name) {}
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Logs and answers false when no thread was started.
    bool Run(EntryFunction entry, void* userData, std::size_t stackSize = kDefaultStackSize,
             int processor = kAnyProcessor);

    // Joins the thread. `signalQuit` first raises the flag that a looping entry function polls.
    void WaitForExit(bool signalQuit = true);

    bool IsRunning() const { return m_State->isRunning; }
    bool IsQuitSignaled() const { return m_State->isQuitSignaled; }

    // Priority and processor are hints and only recorded: Linux gives ordinary threads a single priority.
    void SetPriority(ThreadPriority priority) { m_Priority = priority; }
    ThreadPriority GetPriority() const { return m_Priority; }
    int GetProcessor() const { return m_Processor; }

    // Sleeps at least this long, counted in whole microseconds.
    static void Sleep(double seconds);

    static ID GetCurrentThreadID() { return pthread_self(); }
    static bool EqualsCurrentThreadID(ID id) { return pthread_equal(id, pthread_self()) != 0; }

    // Makes the calling thread the main one. Until then it is the thread that started the process.
    static void RecordMainThread();
    static ID GetMainThreadID() { return s_MainThreadID.load(std::memory_order_relaxed); }
    static bool IsMainThread() { return EqualsCurrentThreadID(GetMainThreadID()); }

    // Ends the process as an abort with the calling thread's stack, saying that `what` was called against `rule`.
    // It passes by every signal handler: the script runtime's would wait for the threads it knows.
    [[noreturn]] static void StopAtThreadRule(const char* what, const char* rule);

    // Debug builds stop at a call of `what`, kept to the main thread, made on another one.
    static void AssertMainThread([[maybe_unused]] const char* what)
    {
#ifndef NDEBUG
        if (!IsMainThread())
            StopAtThreadRule(what, "off the main thread");
#endif
    }

private:
    // Shared with the running thread, which therefore survives an owner that forgets to join it.
    struct State
    {
        EntryFunction entry = nullptr;
        void* userData = nullptr;
        std::atomic<bool> isRunning = false;
        std::atomic<bool> isQuitSignaled = false;
    };
    using SharedState = std::shared_ptr<State>;

    int Start(std::size_t stackSize);
    static void* Body(void* ownedState);

    static std::atomic<ID> s_MainThreadID;

    const std::string m_Name;
    const SharedState m_State = std::make_shared<State>();
    std::optional<ID> m_Thread;
    ThreadPriority m_Priority = ThreadPriority::Normal;
    int m_Processor = kAnyProcessor;
};
