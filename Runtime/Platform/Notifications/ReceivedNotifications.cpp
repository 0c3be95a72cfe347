/*
 * Keeps received notifications in two process-wide lists and hands the device's registration
 * answers on to the registration state. Remote payloads are parsed once, on arrival, so readers of
 * the list get finished objects.
 */
#include "Platform/Notifications/ReceivedNotifications.h"

#include "Platform/Notifications/RemoteRegistration.h"

namespace
{
// Held by pointer, so a notification keeps its address while the list grows.
std::vector<std::unique_ptr<LocalNotificationWrapper>> s_Local;
std::vector<std::unique_ptr<RemoteNotification>> s_Remote;
} // namespace

void QueueLocalNotification(const PlatformLocalNotification& notification)
{
    s_Local.push_back(WrapLocalNotification(std::make_unique<PlatformLocalNotification>(notification)));
}

void QueueRemoteNotification(const NotificationPayload& payload)
{
    s_Remote.push_back(std::make_unique<RemoteNotification>(ParseRemoteNotification(payload)));
}

void SetRemoteDeviceToken(std::span<const std::uint8_t> token)
{
    StoreDeviceToken(token);
}

void SetRemoteRegistrationError(std::optional<std::string_view> description)
{
    StoreRegistrationError(description);
}

void ClearRemoteNotifications()
{
    // Destroys the notifications too: pointers taken from this list dangle afterwards.
    s_Remote.clear();
}

const std::vector<std::unique_ptr<LocalNotificationWrapper>>& GetReceivedLocalNotifications()
{
    return s_Local;
}

const std::vector<std::unique_ptr<RemoteNotification>>& GetReceivedRemoteNotifications()
{
    return s_Remote;
}
