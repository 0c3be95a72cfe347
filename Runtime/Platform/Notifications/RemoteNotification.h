// A received remote notification as scripts may see it: the alert text, whether to show the view, the badge, the
// sound and every key of the payload besides "aps". Made from the payload the device delivered; owns a copy of it.
#pragma once

#include "Platform/Notifications/NotificationPayload.h"

#include <cstdint>
#include <optional>
#include <string>

struct RemoteNotification
{
    std::string alertBody;
    bool showView = true;
    std::int32_t badge = 0;
    std::string soundName;
    // An object of the top-level keys other than "aps"; none when there are none.
    std::optional<NotificationPayload> userInfo;
};

// Reads "aps" → "alert" (its text, or the "body" and "show-view" of an object), "badge" and "sound"; a value of
// another kind than these take is left at its default, and a payload that is not an object gives the defaults.
RemoteNotification ParseRemoteNotification(const NotificationPayload& payload);
