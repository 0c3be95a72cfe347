// What the device does with notifications for the engine: presents local ones, sets the application's badge, and
// asks the push service for a device token. Answers come back later as device events (PlatformEventSink): a received
// local notification, a device token or a registration error. Each driver owns one; the player installs the device's
// as the process's service. Main thread only.
#pragma once

#include "Platform/Notifications/LocalNotification.h"
#include "Platform/PlatformEvents.h"

#include <string>
#include <vector>

class NotificationService
{
public:
    virtual ~NotificationService() = default;

    // While the application is in the foreground the device hands a presented notification back as received.
    virtual void PresentLocalNotificationNow(const PlatformLocalNotification& notification) = 0;
    // Types are bits: badge 1, sound 2, alert 4.
    virtual void RegisterForRemoteNotifications(int types) = 0;
    virtual int GetApplicationIconBadgeNumber() const = 0;
};

// The device's notifications for both drivers. The desktop has no push service, so a registration fails there as on
// a device that cannot reach one; a replay's answers come from its file. Presented notifications and answers wait
// until the device delivers its events.
class NotificationCenter final : public NotificationService
{
public:
    enum class PushService
    {
        // Registering fails at once with a reason.
        Unavailable,
        // Registering waits for answers that arrive as events of their own.
        AnswersArriveAsEvents,
    };

    explicit NotificationCenter(PushService pushService) : m_PushService(pushService) {}

    void PresentLocalNotificationNow(const PlatformLocalNotification& notification) override;
    void RegisterForRemoteNotifications(int types) override;
    int GetApplicationIconBadgeNumber() const override { return m_BadgeNumber; }

    // Hands what waits to the sink, in order.
    void DeliverEvents(PlatformEventSink& sink);

private:
    struct PendingEvent
    {
        NotificationKind kind = NotificationKind::Local;
        std::string body;
    };

    PushService m_PushService;
    std::vector<PendingEvent> m_Pending;
    int m_BadgeNumber = 0;
};

// The process's service: the installed one, else one without a push service that no device delivers for.
NotificationService& GetNotificationService();
// Null puts the fallback back.
void SetNotificationService(NotificationService* service);
