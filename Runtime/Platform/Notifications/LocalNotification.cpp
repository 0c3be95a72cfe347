#include "Platform/Notifications/LocalNotification.h"

#include "Platform/Notifications/NotificationService.h"

std::unique_ptr<LocalNotificationWrapper> CreateLocalNotification()
{
    return WrapLocalNotification(std::make_unique<PlatformLocalNotification>());
}

std::unique_ptr<LocalNotificationWrapper> WrapLocalNotification(std::unique_ptr<PlatformLocalNotification> notification)
{
    auto wrapper = std::make_unique<LocalNotificationWrapper>();
    wrapper->notification = std::move(notification);
    return wrapper;
}

void ReleaseLocalNotification(LocalNotificationWrapper& wrapper)
{
    wrapper.notification.reset();
}

void SetLocalNotificationBadgeNumber(LocalNotificationWrapper& wrapper, std::int32_t number)
{
    if (wrapper.notification != nullptr)
        wrapper.notification->applicationIconBadgeNumber = number;
}

void PresentLocalNotificationNow(const LocalNotificationWrapper& wrapper)
{
    if (wrapper.notification != nullptr)
        GetNotificationService().PresentLocalNotificationNow(*wrapper.notification);
}
