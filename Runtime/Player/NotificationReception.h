// Where the device's notification events enter the engine: received notifications join their queues, and the
// push service's answers become the stored registration outcome. Main thread only.
#pragma once

#include "Platform/PlatformEvents.h"

#include <string_view>

// A remote notification's body is its JSON payload; a body that is no JSON object is taken as the text of its alert.
void ReceiveNotification(NotificationKind kind, std::string_view body);
