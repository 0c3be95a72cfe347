// The notifications that reached the application, at launch or while it runs, in order of arrival, until scripts
// deal with them: scripts clear the remote ones; the local ones stay for the life of the process. Also where the
// device's answers to a registration enter. Main thread only.
#pragma once

#include "Platform/Notifications/LocalNotification.h"
#include "Platform/Notifications/RemoteNotification.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Each keeps a copy of what the device handed over.
void QueueLocalNotification(const PlatformLocalNotification& notification);
void QueueRemoteNotification(const NotificationPayload& payload);
void SetRemoteDeviceToken(std::span<const std::uint8_t> token);
void SetRemoteRegistrationError(std::optional<std::string_view> description);
void ClearRemoteNotifications();

const std::vector<std::unique_ptr<LocalNotificationWrapper>>& GetReceivedLocalNotifications();
const std::vector<std::unique_ptr<RemoteNotification>>& GetReceivedRemoteNotifications();
