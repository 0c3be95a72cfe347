#include "Assets/Loading/AsyncOperation.h"

#include "Core/Threads/Mutex.h"
#include "Objects/Object.h"

#include <utility>
#include <vector>

namespace
{
Mutex s_HandedOverLock;
std::vector<AsyncOperation*> s_HandedOver;
} // namespace

void AsyncOperation::Release()
{
    if (--m_ReferenceCount == 0)
        delete this;
}

void AsyncOperation::ReleaseOnMainThread()
{
    const ScopedLock lock(s_HandedOverLock);
    s_HandedOver.push_back(this);
}

void AsyncOperation::ReleaseHandedOverReferences()
{
    std::vector<AsyncOperation*> handedOver;
    {
        const ScopedLock lock(s_HandedOverLock);
        handedOver.swap(s_HandedOver);
    }
    for (AsyncOperation* operation : handedOver)
        operation->Release();
}

void AsyncOperation::SetCoroutineCallback(Callback callback, const Object* object, void* userData, CleanUp cleanUp)
{
    m_Completion = {callback, cleanUp, userData, object != nullptr ? object->GetInstanceID() : kNoInstanceID};
}

void AsyncOperation::InvokeCoroutineCallback()
{
    // Taken out first: the resumed coroutine may clear the callback, or release the operation.
    const Completion completion = std::exchange(m_Completion, {});
    if (completion.callback == nullptr)
        return;
    if (Object* object = InstanceIDToObject(completion.object))
        completion.callback(object, completion.userData);
    if (completion.cleanUp != nullptr)
        completion.cleanUp(completion.userData);
}

void AsyncOperation::CleanupCoroutineCallback()
{
    m_Completion.object = kNoInstanceID;
    InvokeCoroutineCallback();
}
