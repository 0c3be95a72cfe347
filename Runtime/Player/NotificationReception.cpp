/*
 * Picks by the event's kind how the same body is read: as alert text, JSON payload, raw token
 * bytes or error text.
 */
#include "Player/NotificationReception.h"

#include "Platform/Notifications/ReceivedNotifications.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace
{
NotificationPayload ReadPayload(std::string_view body)
{
    NotificationPayload payload;
    // A body such as [1] is valid JSON but no object, so it is wrapped like plain text:
    // {"aps":{"alert":"[1]"}}.
    if (NotificationPayload::Parse(body, payload).empty() && payload.IsObject())
        return payload;
    NotificationPayload aps = NotificationPayload::MakeObject();
    aps.Set("alert", NotificationPayload::MakeString(std::string(body)));
    payload = NotificationPayload::MakeObject();
    payload.Set("aps", std::move(aps));
    return payload;
}
} // namespace

void ReceiveNotification(NotificationKind kind, std::string_view body)
{
    switch (kind)
    {
    case NotificationKind::Local:
        QueueLocalNotification(PlatformLocalNotification{.alertBody = std::string(body)});
        break;
    case NotificationKind::Remote:
        QueueRemoteNotification(ReadPayload(body));
        break;
    case NotificationKind::DeviceToken:
        // The length comes from the view, so a zero byte inside the token does not cut it short.
        SetRemoteDeviceToken(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
        break;
    case NotificationKind::RegistrationError:
        // An empty body is passed on as no error, not as an empty text.
        SetRemoteRegistrationError(body.empty() ? std::nullopt : std::optional<std::string_view>(body));
        break;
    }
}
