// The native side of the test assembly's Notifications: the device's notification events enter as the shell hands
// them over, and what the engine keeps of them can be read back.
#include "Bindings/InternalCallTable.h"
#include "Platform/Notifications/NotificationService.h"
#include "Platform/Notifications/ReceivedNotifications.h"
#include "Player/NotificationReception.h"
#include "Scripting/ScriptingStrings.h"
#include "Tests/Support/QuietEventSink.h"

#include <memory>

namespace
{
// Hands the notification events of the test's device to the engine.
class NotificationSink final : public QuietEventSink
{
public:
    void OnNotification(NotificationKind kind, std::string_view body) override { ReceiveNotification(kind, body); }
};

// Owns the device's notification centre, while the engine is given a plain pointer to it. It stays
// empty until a test calls UseDevice.
std::unique_ptr<NotificationCenter> s_Center;

void Notifications_UseDevice(bool hasPushService)
{
    // Assigning destroys the centre of an earlier call, so the engine has to be pointed at the new
    // one straight afterwards.
    s_Center =
        std::make_unique<NotificationCenter>(hasPushService ? NotificationCenter::PushService::AnswersArriveAsEvents
                                                            : NotificationCenter::PushService::Unavailable);
    SetNotificationService(s_Center.get());
}

// Passes on what the centre has waiting through a sink that lives for this call. Without a device
// it does nothing.
void Notifications_DeliverDeviceEvents()
{
    NotificationSink sink;
    if (s_Center != nullptr)
        s_Center->DeliverEvents(sink);
}

void Notifications_Arrive(int kind, MonoArray* body)
{
    // The array's address and length are read only when there is an array, and a null body becomes
    // an empty view. The view points into the managed array, so its bytes are not copied here.
    const auto* bytes = body != nullptr ? mono_array_addr(body, char, 0) : nullptr;
    ReceiveNotification(static_cast<NotificationKind>(kind),
                        std::string_view(bytes, body != nullptr ? mono_array_length(body) : 0));
}

int Notifications_get_remoteCount()
{
    return static_cast<int>(GetReceivedRemoteNotifications().size());
}

MonoString* Notifications_get_lastRemoteAlert()
{
    const auto& remote = GetReceivedRemoteNotifications();
    // The newest entry is the last one. With nothing received the result is an empty string, not
    // null.
    return ScriptingStringNew(remote.empty() ? std::string() : remote.back()->alertBody);
}

int Notifications_get_localCount()
{
    return static_cast<int>(GetReceivedLocalNotifications().size());
}

int Notifications_get_badgeNumber()
{
    // Asks the service the engine uses rather than s_Center, so the test sees the number as the
    // engine does.
    return GetNotificationService().GetApplicationIconBadgeNumber();
}

// The names with "get_" are the getters of managed properties.
const InternalCallTable kNotificationCalls("VeltoEngine.Testing.Notifications",
                                           {
                                               INTERNAL_CALL("UseDevice", Notifications_UseDevice),
                                               INTERNAL_CALL("DeliverDeviceEvents", Notifications_DeliverDeviceEvents),
                                               INTERNAL_CALL("Arrive", Notifications_Arrive),
                                               INTERNAL_CALL("get_remoteCount", Notifications_get_remoteCount),
                                               INTERNAL_CALL("get_lastRemoteAlert", Notifications_get_lastRemoteAlert),
                                               INTERNAL_CALL("get_localCount", Notifications_get_localCount),
                                               INTERNAL_CALL("get_badgeNumber", Notifications_get_badgeNumber),
                                           });
} // namespace
