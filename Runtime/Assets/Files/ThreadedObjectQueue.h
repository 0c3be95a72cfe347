// The objects that the loading thread has read and the main thread has yet to integrate, in the order their loads
// began. They are not registered, so the queue owns them. Any thread may call it; its mutex is the persistent
// manager's integration mutex, which is never held while an object's code runs or another lock is taken.
#pragma once

#include "Core/Memory/PoolAllocator.h"
#include "Objects/InstanceID.h"

#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <vector>

class Object;

struct ThreadedObjectRecord
{
    InstanceID instanceID = kNoInstanceID;
    // Null until the read begins, and for an object that could not be made.
    Object* object = nullptr;
    bool isCompleted = false;
};

class ThreadedObjectQueue
{
public:
    ThreadedObjectQueue() = default;
    ThreadedObjectQueue(const ThreadedObjectQueue&) = delete;
    ThreadedObjectQueue& operator=(const ThreadedObjectQueue&) = delete;
    ~ThreadedObjectQueue();

    // The record belongs to the calling thread until it is completed.
    ThreadedObjectRecord& Begin(InstanceID instanceID);
    void Complete(ThreadedObjectRecord& record);

    // Only while no other thread is reading an object, which the persistent manager's main mutex ensures.
    std::optional<ThreadedObjectRecord> Find(InstanceID instanceID) const;
    bool Contains(InstanceID instanceID) const;
    bool IsEmpty() const;
    // Whether the main thread may integrate an object now.
    bool IsIntegrable() const;

    // Hands over the object of one record, or those of all.
    Object* Take(InstanceID instanceID);
    std::vector<Object*> TakeAll();

    // The objects that were read out of turn during the current batch, because another one asked for them.
    void AddToLoadingSet(InstanceID instanceID);
    bool IsInLoadingSet(InstanceID instanceID) const;
    void ClearLoadingSet();

    // Loading thread: lets the main thread integrate, calls `allowed` once it may, and returns when it has integrated
    // everything.
    void AllowIntegrationAndWait(const std::function<void()>& allowed = {});

    // Main thread: hands the oldest object to `integrate`. Answers false, without ever waiting, when integration is not
    // allowed or there is nothing to integrate.
    bool IntegrateNext(void (*integrate)(Object*));

private:
    using Records = std::list<ThreadedObjectRecord, PoolAllocator<ThreadedObjectRecord>>;
    using RecordEntry = std::pair<const InstanceID, Records::iterator>;

    Object* Remove(Records::iterator record);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Drained;
    Records m_Records;
    std::map<InstanceID, Records::iterator, std::less<>, PoolAllocator<RecordEntry>> m_RecordsByID;
    std::unordered_set<InstanceID> m_LoadingSet;
    bool m_IntegrationAllowed = false;
    // An object that has left the queue may not be registered yet. Were the loading thread to go on, it would read it
    // a second time.
    int m_IntegrationsUnderWay = 0;
};
