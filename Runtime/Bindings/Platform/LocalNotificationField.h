// The native wrapper behind a managed VeltoEngine.LocalNotification, in its pointer field found by name. Null for a
// notification without one.
#pragma once

#include "Platform/Notifications/LocalNotification.h"
#include "Scripting/ScriptingTypes.h"

LocalNotificationWrapper* GetLocalNotificationWrapper(MonoObject* notification);
void SetLocalNotificationWrapper(MonoObject* notification, LocalNotificationWrapper* wrapper);
