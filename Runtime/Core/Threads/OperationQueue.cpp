/*
 * One mutex guards the deque and the flags, and one condition variable serves both directions: it
 * wakes the thread for new work or for stopping, and it wakes waiters when an operation has ended.
 */
#include "Core/Threads/OperationQueue.h"

#include <utility>

OperationQueue::~OperationQueue()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_IsStopping = true;
    }
    m_Changed.notify_all();
    m_Thread.WaitForExit(false);
}

void OperationQueue::AddOperation(std::function<void()> operation)
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
        // The thread starts with the first operation; it runs until the queue goes.
        if (!m_IsStarted)
            m_IsStarted = m_Thread.Run(RunOperations, this);
    }
    m_Changed.notify_all();
}

void OperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock lock(m_Mutex);
    m_Changed.wait(lock, [this] { return m_Operations.empty() && !m_IsRunningOne; });
}

int OperationQueue::RunOperations(void* userData)
{
    OperationQueue& queue = *static_cast<OperationQueue*>(userData);
    std::unique_lock lock(queue.m_Mutex);
    while (true)
    {
        queue.m_Changed.wait(lock, [&queue] { return !queue.m_Operations.empty() || queue.m_IsStopping; });
        // The deque decides, not the stop flag: operations still pending at destruction run first,
        // and the thread returns only once none is left.
        if (queue.m_Operations.empty())
            return 0;
        std::function<void()> operation = std::move(queue.m_Operations.front());
        queue.m_Operations.pop_front();
        // Set under the same lock as the pop, so no waiter finds the deque empty while the
        // operation has yet to run.
        queue.m_IsRunningOne = true;
        lock.unlock();
        operation();
        lock.lock();
        queue.m_IsRunningOne = false;
        queue.m_Changed.notify_all();
    }
}
