// The services a device offers beside its display and input: notifications and the game service. Each driver owns
// one set, made for what that driver can reach, and hands their answers to the engine with its other events. Main
// thread only.
#pragma once

#include "Platform/Notifications/NotificationService.h"
#include "Platform/Social/AccountSocialService.h"

struct DeviceServices
{
    explicit DeviceServices(NotificationCenter::PushService pushService) : notifications(pushService) {}

    // What the services answered since the last call, as device events.
    void DeliverEvents(PlatformEventSink& sink)
    {
        notifications.DeliverEvents(sink);
        social.DeliverAnswers();
    }

    NotificationCenter notifications;
    // No player is signed in unless a replay signs one in.
    AccountSocialService social;
};
