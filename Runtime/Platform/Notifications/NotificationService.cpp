/*
 * Queues presented local notifications and failed registrations in one list until the device
 * passes a sink to take them, and keeps the badge number beside it. A process-wide pointer chooses
 * the service that callers reach, with a fallback when none is installed.
 */
#include "Platform/Notifications/NotificationService.h"

namespace
{
constexpr const char* kNoPushService = "no push notification service is available on this device";
NotificationService* s_Service = nullptr;
} // namespace

void NotificationCenter::PresentLocalNotificationNow(const PlatformLocalNotification& notification)
{
    // A count of 0 leaves the badge alone and a negative one clears it: from a badge of 5, 0 keeps
    // 5 and -1 gives 0.
    if (notification.applicationIconBadgeNumber != 0)
        m_BadgeNumber = notification.applicationIconBadgeNumber < 0 ? 0 : notification.applicationIconBadgeNumber;
    m_Pending.push_back({NotificationKind::Local, notification.alertBody});
}

void NotificationCenter::RegisterForRemoteNotifications(int /*types*/)
{
    if (m_PushService == PushService::Unavailable)
        m_Pending.push_back({NotificationKind::RegistrationError, kNoPushService});
}

void NotificationCenter::DeliverEvents(PlatformEventSink& sink)
{
    // The sink may present or register again, which adds to the list.
    std::vector<PendingEvent> pending;
    // What the sink adds during the loop waits for the next delivery; adding to the list being
    // walked would invalidate the iteration.
    pending.swap(m_Pending);
    for (const PendingEvent& event : pending)
        sink.OnNotification(event.kind, event.body);
}

NotificationService& GetNotificationService()
{
    static NotificationCenter s_Fallback(NotificationCenter::PushService::Unavailable);
    return s_Service != nullptr ? *s_Service : s_Fallback;
}

void SetNotificationService(NotificationService* service)
{
    // Not owned: the service must outlive its installation, so its owner passes null before
    // destroying it.
    s_Service = service;
}
