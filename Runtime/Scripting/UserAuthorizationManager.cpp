/*
 * Keeps the granted permission bits and at most one open request, whose bits in m_Requested also
 * serve as the "request open" flag. A request stores its bits and hands out an operation that
 * reads them back; Update shows or removes the dialog by the same value, and the reply clears it
 * and wakes the waiting coroutine.
 */
#include "Scripting/UserAuthorizationManager.h"

#include "Core/Log/Log.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScript.h"

class UserAuthorizationManager::RequestOperation final : public AsyncOperation
{
public:
    explicit RequestOperation(const UserAuthorizationManager& manager) : m_Manager(manager) {}

    bool IsDone() const override { return m_Manager.GetUserAuthorizationRequestMode() == 0; }
    float GetProgress() override { return 0.0f; }

private:
    const UserAuthorizationManager& m_Manager;
};

namespace
{
// What a refused or needless request gives back: done at once.
class ErrorOperation final : public AsyncOperation
{
public:
    bool IsDone() const override { return true; }
    float GetProgress() override { return 0.0f; }
};
} // namespace

OperationRef<> UserAuthorizationManager::RequestUserAuthorization(std::uint32_t mode)
{
    // Tested first, so while a request is open even a mode that is already allowed is refused.
    if (m_Requested != 0)
    {
        LogError("A RequestUserAuthorization is already pending.");
        return OperationRef<>(new ErrorOperation());
    }
    // With the initial bits 3, mode 1 passes at once, while mode 4 gives 3 & 4 = 0 and opens a
    // request. Mode 0 passes too, so an open request is never 0.
    if (HasUserAuthorization(mode))
        return OperationRef<>(new ErrorOperation());
    m_Requested = mode;
    m_Pending = new RequestOperation(*this);
    // The manager's own reference, released after the reply, keeps the operation alive if the
    // caller drops its own early.
    m_Pending->Retain();
    return OperationRef<>(m_Pending);
}

void UserAuthorizationManager::ReplyToUserAuthorizationRequest(bool granted, bool /*remember*/)
{
    if (granted)
        m_Authorized |= m_Requested;
    // Both members are cleared before the callback, so that the operation already counts as done
    // and a request made from the callback is accepted and not overwritten afterwards.
    m_Requested = 0;
    if (RequestOperation* pending = m_Pending)
    {
        m_Pending = nullptr;
        pending->InvokeCoroutineCallback();
        pending->Release();
    }
}

MonoBehaviour* UserAuthorizationManager::Update()
{
    GameObject* dialog = m_Dialog.Get();
    if (m_Requested == 0)
    {
        if (dialog != nullptr)
            DestroyObjectImmediate(dialog);
        m_Dialog = PPtr<GameObject>();
        return nullptr;
    }
    if (dialog == nullptr)
    {
        // The dialog is an engine script that no scene brings along.
        MonoManager* scripts = GetMonoManager();
        if (MonoClass* klass = scripts != nullptr ? scripts->GetEngineClass(kDialogClassName, true) : nullptr;
            klass != nullptr && FindScriptByClass(klass) == nullptr)
            CreateMonoScriptForClass(klass);
        dialog = &CreateGameObjectWithComponents("", {"Transform", kDialogClassName});
        dialog->SetHideFlags(HideFlags::HideInHierarchy);
        m_Dialog = PPtr<GameObject>(dialog);
    }
    return static_cast<MonoBehaviour*>(dialog->GetComponentExact(ClassID::MonoBehaviour));
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    static UserAuthorizationManager manager;
    return manager;
}
