// The internal calls of VeltoEngine.LocalNotification. The managed object keeps its native wrapper in the pointer
// field notificationWrapper, found by name. The finaliser, on the runtime's own thread, hands the wrapper to the main
// thread, which frees it (Scripting/FinalizerRelease.h).
#include "Bindings/InternalCallTable.h"
#include "Bindings/Platform/LocalNotificationField.h"
#include "Platform/Notifications/LocalNotification.h"
#include "Scripting/FinalizerRelease.h"

namespace
{
void LocalNotification_InitWrapper(MonoObject* self)
{
    if (self == nullptr)
        RaiseNullException();
    delete GetLocalNotificationWrapper(self);
    SetLocalNotificationWrapper(self, CreateLocalNotification().release());
}

void LocalNotification_Destroy(MonoObject* self)
{
    LocalNotificationWrapper* wrapper = self != nullptr ? GetLocalNotificationWrapper(self) : nullptr;
    if (wrapper == nullptr)
        return;
    SetLocalNotificationWrapper(self, nullptr);
    ReleaseAfterFinalizer(
        +[](void* pointer) {
            auto* released = static_cast<LocalNotificationWrapper*>(pointer);
            ReleaseLocalNotification(*released);
            delete released;
        },
        wrapper);
}

void LocalNotification_set_applicationIconBadgeNumber(MonoObject* self, int number)
{
    if (self == nullptr)
        RaiseNullException();
    if (LocalNotificationWrapper* wrapper = GetLocalNotificationWrapper(self))
        SetLocalNotificationBadgeNumber(*wrapper, number);
}

const InternalCallTable kLocalNotificationCalls("VeltoEngine.LocalNotification",
                                                {
                                                    INTERNAL_CALL("InitWrapper", LocalNotification_InitWrapper),
                                                    INTERNAL_CALL("Destroy", LocalNotification_Destroy),
                                                    INTERNAL_CALL("set_applicationIconBadgeNumber",
                                                                  LocalNotification_set_applicationIconBadgeNumber),
                                                });
} // namespace
