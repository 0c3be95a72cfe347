// The internal calls of VeltoEngine.LocalNotification. The managed object keeps its native wrapper in the pointer
// field notificationWrapper, found by name. The wrapper owns plain memory only, so the finaliser may free it on the
// runtime's own thread.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Platform/LocalNotificationField.h"
#include "Platform/Notifications/LocalNotification.h"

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
    ReleaseLocalNotification(*wrapper);
    delete wrapper;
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
