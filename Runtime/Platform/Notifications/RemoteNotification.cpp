/*
 * Turns a payload tree into the flat notification that scripts see. The top level is walked once:
 * "aps" goes through the readers for its known keys, and every other key is copied into userInfo.
 * Each reader writes a field only when it finds a usable value, so the defaults of
 * RemoteNotification stand for whatever is absent.
 */
#include "Platform/Notifications/RemoteNotification.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
using Kind = NotificationPayload::Kind;

// As the device reads a number out of a value: numbers, and texts that begin with one; 0 otherwise.
std::int32_t ReadInteger(const NotificationPayload& value)
{
    double number = 0.0;
    if (value.GetKind() == Kind::Number)
        number = value.GetNumber();
    else if (value.GetKind() == Kind::String)
    {
        const std::string& text = value.GetString();
        // The result is not checked because a failed or out-of-range parse leaves number at 0. "3
        // new" gives 3; "new 3" gives 0.
        std::from_chars(text.data(), text.data() + text.size(), number);
    }
    else if (value.GetKind() == Kind::Boolean)
        number = value.GetBoolean() ? 1.0 : 0.0;
    // A text such as "inf" or "nan" parses to a value that has no integer.
    if (!std::isfinite(number))
        return 0;
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Clamped before the cast, since converting a double outside the range of int32 is undefined.
    // 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647.
    return static_cast<std::int32_t>(std::trunc(std::fmax(kLowest, std::fmin(kHighest, number))));
}

bool ReadBoolean(const NotificationPayload& value, bool fallback)
{
    switch (value.GetKind())
    {
    case Kind::Boolean:
        return value.GetBoolean();
    case Kind::Number:
    case Kind::String:
        // A number has an empty text, so only its integer part counts: 0.5 is false. For texts
        // "1", "true" and "yes" are true, in lower case only; any other text without a leading
        // nonzero integer is false, not the fallback.
        return ReadInteger(value) != 0 || value.GetString() == "true" || value.GetString() == "yes";
    default:
        return fallback;
    }
}

void ReadAlert(const NotificationPayload& alert, RemoteNotification& notification)
{
    if (alert.GetKind() == Kind::String)
    {
        notification.alertBody = alert.GetString();
        return;
    }
    if (!alert.IsObject())
        return;
    if (const NotificationPayload* body = alert.Find("body"); body != nullptr && body->GetKind() == Kind::String)
        notification.alertBody = body->GetString();
    // The current value serves as fallback, so a null, array or object here leaves showView as it
    // was.
    if (const NotificationPayload* showView = alert.Find("show-view"))
        notification.showView = ReadBoolean(*showView, notification.showView);
}

void ReadAps(const NotificationPayload& aps, RemoteNotification& notification)
{
    if (!aps.IsObject())
        return;
    if (const NotificationPayload* alert = aps.Find("alert"))
        ReadAlert(*alert, notification);
    if (const NotificationPayload* badge = aps.Find("badge"))
        notification.badge = ReadInteger(*badge);
    if (const NotificationPayload* sound = aps.Find("sound"); sound != nullptr && sound->GetKind() == Kind::String)
        notification.soundName = sound->GetString();
}
} // namespace

RemoteNotification ParseRemoteNotification(const NotificationPayload& payload)
{
    RemoteNotification notification;
    for (const NotificationPayload::Member& member : payload.GetMembers())
    {
        if (member.first == "aps")
        {
            ReadAps(member.second, notification);
            continue;
        }
        // Made on the first other key, so a payload with nothing but "aps" leaves userInfo without
        // a value rather than with an empty object.
        if (!notification.userInfo)
            notification.userInfo = NotificationPayload::MakeObject();
        notification.userInfo->Set(member.first, member.second);
    }
    return notification;
}
