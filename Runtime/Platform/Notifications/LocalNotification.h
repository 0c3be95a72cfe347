// Local notifications: what the device shows (a text and the badge number it sets), and the engine's wrapper that
// owns one for a script's VeltoEngine.LocalNotification. A wrapper without a notification answers every call by doing
// nothing. Main thread only, except that a wrapper may be released from any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct PlatformLocalNotification
{
    std::string alertBody;
    // What the application's icon shows once the notification is presented; 0 leaves it alone.
    std::int32_t applicationIconBadgeNumber = 0;
};

struct LocalNotificationWrapper
{
    std::unique_ptr<PlatformLocalNotification> notification;
};

// A wrapper around a new notification of the device.
std::unique_ptr<LocalNotificationWrapper> CreateLocalNotification();
// Takes over a notification that exists, such as a received one.
std::unique_ptr<LocalNotificationWrapper> WrapLocalNotification(
    std::unique_ptr<PlatformLocalNotification> notification);
// The wrapper then holds none.
void ReleaseLocalNotification(LocalNotificationWrapper& wrapper);
void SetLocalNotificationBadgeNumber(LocalNotificationWrapper& wrapper, std::int32_t number);
// Through the device's notification service.
void PresentLocalNotificationNow(const LocalNotificationWrapper& wrapper);
