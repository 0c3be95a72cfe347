// The services a device offers beside its display and input: notifications, the game service and the sensors of
// motion and place. Each driver owns
// one set, made for what that driver can reach, and hands their answers to the engine with its other events. Main
// thread only.
#pragma once

#include "Platform/Notifications/NotificationService.h"
#include "Platform/Sensors/SensorDevice.h"
#include "Platform/Social/AccountSocialService.h"

struct DeviceServices
{
    // The sensors belong to the driver and outlive the services.
    DeviceServices(NotificationCenter::PushService pushService, SensorDevice& sensorDevice)
        : notifications(pushService), sensors(sensorDevice)
    {
    }

    // What the services answered since the last call, as device events.
    void DeliverEvents(PlatformEventSink& sink)
    {
        notifications.DeliverEvents(sink);
        social.DeliverAnswers();
        sensors.DeliverEvents();
    }

    NotificationCenter notifications;
    // No player is signed in unless a replay signs one in.
    AccountSocialService social;
    SensorDevice& sensors;
};
