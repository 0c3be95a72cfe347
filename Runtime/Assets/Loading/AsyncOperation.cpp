/*
 * Counts references and delivers the one completion callback through a record that is emptied
 * before it is used.
 */
#include "Assets/Loading/AsyncOperation.h"

#include "Objects/Object.h"

#include <utility>

void AsyncOperation::Release()
{
    // The decrement's own result is tested, so only one thread sees 0 and deletes.
    if (--m_ReferenceCount == 0)
        delete this;
}

void AsyncOperation::SetCoroutineCallback(Callback callback, const Object* object, void* userData, CleanUp cleanUp)
{
    // Kept by ID, so that an object destroyed meanwhile is noticed.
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
    // Without an object, only the clean-up runs.
    m_Completion.object = kNoInstanceID;
    InvokeCoroutineCallback();
}
