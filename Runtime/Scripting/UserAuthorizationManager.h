// What the user allowed the game to use, as bits of the managed enum VeltoEngine.UserAuthorization, and the one
// request that may be open. While a request is open, a dialog object shows it and takes every GUI event until the
// dialog replies. The webcam and the microphone (bits 1 and 2) are allowed from the start. Main thread only.
#pragma once

#include "Assets/Loading/AsyncOperation.h"
#include "Objects/PPtr.h"

#include <cstdint>

class GameObject;
class MonoBehaviour;

class UserAuthorizationManager
{
public:
    static constexpr const char* kDialogClassName = "UserAuthorizationDialog";

    // An operation the caller holds one reference to: done at once when everything asked for is allowed already or
    // a request is open (which is refused with an error), else done when the user replies.
    OperationRef<> RequestUserAuthorization(std::uint32_t mode);
    bool HasUserAuthorization(std::uint32_t mode) const { return (m_Authorized & mode) == mode; }
    void ReplyToUserAuthorizationRequest(bool granted, bool remember);
    std::uint32_t GetUserAuthorizationRequestMode() const { return m_Requested; }

    // Before the GUI events go out: creates the dialog object when a request is open and destroys it when none is.
    // The dialog's script, which alone gets the events while it exists; null when there is none.
    MonoBehaviour* Update();

private:
    class RequestOperation;

    std::uint32_t m_Authorized = 3;
    std::uint32_t m_Requested = 0;
    RequestOperation* m_Pending = nullptr;
    PPtr<GameObject> m_Dialog;
};

UserAuthorizationManager& GetUserAuthorizationManager();
