// A serial queue of work on a thread of its own: operations run one after another, in the order they were added,
// on that thread. It starts with the first operation and stops when the queue is destroyed, after the operations that
// were added before. Any thread may add work and wait for it.
#pragma once

#include "Core/Threads/Thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

class OperationQueue
{
public:
    explicit OperationQueue(std::string_view name) : m_Thread(name) {}
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Returns once every operation added before the call has run. Not from the queue's own thread.
    void WaitUntilAllOperationsAreFinished();

private:
    static int RunOperations(void* queue);

    Thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Operations;
    bool m_IsStarted = false;
    bool m_IsRunningOne = false;
    bool m_IsStopping = false;
};
