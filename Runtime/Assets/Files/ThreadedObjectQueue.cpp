/*
 * Passes objects from the loading thread to the main thread in the order of their Begin calls. The
 * loading thread begins, fills and completes a record, which then waits until
 * AllowIntegrationAndWait opens the gate and IntegrateNext takes it from the front. One mutex
 * guards the list, its index by ID, the loading set and the gate.
 */
#include "Assets/Files/ThreadedObjectQueue.h"

#include "Core/Log/Log.h"
#include "Objects/Object.h"

#include <chrono>

using namespace std::chrono_literals;

ThreadedObjectQueue::~ThreadedObjectQueue()
{
    for (Object* object : TakeAll())
        DestroyObjectLocked(object);
}

// The reference stays valid while other records come and go, as list nodes do not move. An ID must
// not be begun again while it is queued, because the index keeps its first entry.
ThreadedObjectRecord& ThreadedObjectQueue::Begin(InstanceID instanceID)
{
    const std::scoped_lock lock(m_Mutex);
    const auto record = m_Records.insert(m_Records.end(), {.instanceID = instanceID});
    m_RecordsByID.emplace(instanceID, record);
    return *record;
}

void ThreadedObjectQueue::Complete(ThreadedObjectRecord& record)
{
    const std::scoped_lock lock(m_Mutex);
    record.isCompleted = true;
}

std::optional<ThreadedObjectRecord> ThreadedObjectQueue::Find(InstanceID instanceID) const
{
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_RecordsByID.find(instanceID);
    return found != m_RecordsByID.end() ? std::optional(*found->second) : std::nullopt;
}

bool ThreadedObjectQueue::Contains(InstanceID instanceID) const
{
    const std::scoped_lock lock(m_Mutex);
    return m_RecordsByID.contains(instanceID);
}

bool ThreadedObjectQueue::IsEmpty() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Records.empty();
}

bool ThreadedObjectQueue::IsIntegrable() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_IntegrationAllowed && !m_Records.empty();
}

// The caller holds the mutex. The index entry goes first, because its key is read from the record.
Object* ThreadedObjectQueue::Remove(Records::iterator record)
{
    Object* object = record->object;
    m_RecordsByID.erase(record->instanceID);
    m_Records.erase(record);
    return object;
}

Object* ThreadedObjectQueue::Take(InstanceID instanceID)
{
    const std::scoped_lock lock(m_Mutex);
    const auto found = m_RecordsByID.find(instanceID);
    return found != m_RecordsByID.end() ? Remove(found->second) : nullptr;
}

std::vector<Object*> ThreadedObjectQueue::TakeAll()
{
    const std::scoped_lock lock(m_Mutex);
    std::vector<Object*> objects;
    objects.reserve(m_Records.size());
    for (const ThreadedObjectRecord& record : m_Records)
    {
        if (record.object != nullptr)
            objects.push_back(record.object);
    }
    m_RecordsByID.clear();
    m_Records.clear();
    return objects;
}

void ThreadedObjectQueue::AddToLoadingSet(InstanceID instanceID)
{
    const std::scoped_lock lock(m_Mutex);
    m_LoadingSet.insert(instanceID);
}

bool ThreadedObjectQueue::IsInLoadingSet(InstanceID instanceID) const
{
    const std::scoped_lock lock(m_Mutex);
    return m_LoadingSet.contains(instanceID);
}

void ThreadedObjectQueue::ClearLoadingSet()
{
    const std::scoped_lock lock(m_Mutex);
    m_LoadingSet.clear();
}

void ThreadedObjectQueue::AllowIntegrationAndWait(const std::function<void()>& allowed)
{
    std::unique_lock lock(m_Mutex);
    m_IntegrationAllowed = true;
    if (allowed)
    {
        // The callback may call into the queue, and the mutex is not recursive.
        lock.unlock();
        allowed();
        lock.lock();
    }
    // IntegrateNext notifies, but Take and TakeAll can empty the queue without doing so; the
    // timeout makes the loop notice that.
    while (!m_Records.empty() || m_IntegrationsUnderWay > 0)
        m_Drained.wait_for(lock, 100ms);
    m_IntegrationAllowed = false;
}

bool ThreadedObjectQueue::IntegrateNext(void (*integrate)(Object*))
{
    std::unique_lock lock(m_Mutex, std::try_to_lock);
    if (!lock || !m_IntegrationAllowed || m_Records.empty())
        return false;
    if (!m_Records.front().isCompleted)
    {
        lock.unlock();
        LogError("Stalling Integration because ThreadAwake for object is not completed");
        return false;
    }

    // Removed and counted under one lock, so the waiting thread cannot find the queue empty and
    // the count at 0 while the last object is still being integrated. The object may be null.
    Object* object = Remove(m_Records.begin());
    ++m_IntegrationsUnderWay;
    lock.unlock();
    integrate(object);
    lock.lock();
    --m_IntegrationsUnderWay;
    if (m_Records.empty())
        m_Drained.notify_all();
    return true;
}
