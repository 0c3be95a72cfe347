// The internal calls of VeltoEngine.NotificationServices.
#include "Bindings/InternalCallTable.h"
#include "Bindings/Platform/LocalNotificationField.h"
#include "Platform/Notifications/ReceivedNotifications.h"
#include "Platform/Notifications/RemoteRegistration.h"
#include "Scripting/ScriptingStrings.h"

#include <cstring>

namespace
{
// A null notification raises, but one that has no native wrapper is passed over silently.
void NotificationServices_PresentLocalNotificationNow(MonoObject* notification)
{
    if (notification == nullptr)
        RaiseNullExceptionMessage("(null)");
    if (const LocalNotificationWrapper* wrapper = GetLocalNotificationWrapper(notification))
        PresentLocalNotificationNow(*wrapper);
}

void NotificationServices_ClearRemoteNotifications()
{
    ClearRemoteNotifications();
}

// The number from the script is passed on unchanged; nothing here interprets it.
void NotificationServices_RegisterForRemoteNotificationTypes(int types)
{
    RegisterForRemoteNotificationTypes(types);
}

// Copies the token into a new managed array, so a script that changes the array leaves the native
// bytes alone. Null means that there is no token yet, which differs from a token of no length.
MonoArray* NotificationServices_get_deviceToken()
{
    const std::uint8_t* bytes = GetDeviceTokenBytes();
    if (bytes == nullptr)
        return nullptr;
    const std::size_t length = GetDeviceTokenLength();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), length);
    // With no bytes there is no element 0 to copy to, so a token of length 0 gives an empty array.
    if (length > 0)
        std::memcpy(mono_array_addr(array, std::uint8_t, 0), bytes, length);
    return array;
}

// Null while the last registration has not failed.
MonoString* NotificationServices_get_registrationError()
{
    const std::string& error = GetRegistrationError();
    // Empty text stands for no error and becomes null, so scripts can test for failure with a null
    // check.
    return error.empty() ? nullptr : ScriptingStringNew(error);
}

// The names are what the managed class declares; the get_ entries are the getters of its
// properties deviceToken and registrationError.
const InternalCallTable kNotificationServicesCalls(
    "VeltoEngine.NotificationServices",
    {
        INTERNAL_CALL("PresentLocalNotificationNow", NotificationServices_PresentLocalNotificationNow),
        INTERNAL_CALL("ClearRemoteNotifications", NotificationServices_ClearRemoteNotifications),
        INTERNAL_CALL("RegisterForRemoteNotificationTypes", NotificationServices_RegisterForRemoteNotificationTypes),
        INTERNAL_CALL("get_deviceToken", NotificationServices_get_deviceToken),
        INTERNAL_CALL("get_registrationError", NotificationServices_get_registrationError),
    });
} // namespace
