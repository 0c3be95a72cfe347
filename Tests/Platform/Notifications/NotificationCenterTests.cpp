// The device side of notifications: what the replay file and the desktop's push service answer, and the outcome of a
// registration as the engine stores it.
#include "Platform/Notifications/LocalNotification.h"
#include "Platform/Notifications/ReceivedNotifications.h"
#include "Platform/Notifications/RemoteRegistration.h"
#include "Platform/Replay/ReplayDevice.h"
#include "Player/NotificationReception.h"
#include "Tests/Support/QuietEventSink.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Notes the notification events as "kind:body".
class NotificationRecorder final : public QuietEventSink
{
public:
    void OnNotification(NotificationKind kind, std::string_view body) override
    {
        events.push_back(std::to_string(static_cast<int>(kind)) + ":" + std::string(body));
    }

    std::vector<std::string> events;
};

TEST(NotificationCenterTests, AReplayDeliversNotificationsTokensAndErrors)
{
    ReplayDevice device;
    // A token is written as pairs of hex digits in either case, so 00ff7A becomes the three bytes
    // 00, ff and 7a. An error line may stand without words and then carries an empty body.
    ASSERT_EQ(device.Parse("notification local Time to play\n"
                           "notification remote {\"aps\": {\"badge\": 2}}\n"
                           "notification token 00ff7A\n"
                           "notification error\n"
                           "notification error The network is down\n",
                           "run"),
              "");
    NotificationRecorder recorder;
    device.PumpEvents(recorder);

    // The kinds show as their numbers: 0 local, 1 remote, 2 token, 3 error. The token's text needs
    // its length spelled out, since it starts with a zero byte that would otherwise end it at
    // once.
    EXPECT_THAT(recorder.events,
                ElementsAre("0:Time to play", "1:{\"aps\": {\"badge\": 2}}",
                            std::string("2:") + std::string("\x00\xff\x7a", 3), "3:", "3:The network is down"));
}

TEST(NotificationCenterTests, AReplayRefusesBadNotificationLines)
{
    // In turn: a digit that is not hex, an odd number of digits, no token, JSON cut short, an
    // unknown kind and a local notification without a body.
    const char* lines[] = {"notification token 0g",          "notification token abc",  "notification token",
                           "notification remote {\"aps\": ", "notification sideways x", "notification local"};
    for (const char* line : lines)
    {
        ReplayDevice device;
        EXPECT_THAT(device.Parse(line, "run"), HasSubstr("run line 1: ")) << line;
    }
}

TEST(NotificationCenterTests, ADesktopRegistrationFailsAndAPresentedNotificationComesBack)
{
    NotificationCenter desktop(NotificationCenter::PushService::Unavailable);
    NotificationRecorder recorder;
    PlatformLocalNotification notification{.alertBody = "Come back", .applicationIconBadgeNumber = 4};
    desktop.PresentLocalNotificationNow(notification);
    desktop.RegisterForRemoteNotifications(7);
    // The badge changes as soon as the notification is presented, while the notification itself
    // and the failed registration wait for DeliverEvents and come in the order of the calls.
    EXPECT_EQ(desktop.GetApplicationIconBadgeNumber(), 4);
    EXPECT_TRUE(recorder.events.empty()) << "answers wait for the device's events";
    desktop.DeliverEvents(recorder);

    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0], "0:Come back");
    EXPECT_THAT(recorder.events[1], HasSubstr("3:no push notification service"));
    notification.applicationIconBadgeNumber = -1;
    desktop.PresentLocalNotificationNow(notification);
    EXPECT_EQ(desktop.GetApplicationIconBadgeNumber(), 0) << "-1 clears the badge";

    // With this service the center makes up no answer of its own to a registration, so delivering
    // finds nothing.
    NotificationCenter replay(NotificationCenter::PushService::AnswersArriveAsEvents);
    replay.RegisterForRemoteNotifications(7);
    NotificationRecorder quiet;
    replay.DeliverEvents(quiet);
    EXPECT_TRUE(quiet.events.empty());
}

TEST(NotificationCenterTests, ARegistrationForgetsTheTokenAndTheErrorUntilTheDeviceAnswers)
{
    NotificationCenter replay(NotificationCenter::PushService::AnswersArriveAsEvents);
    // The service is kept as a pointer between calls and this center lives on the stack, so it is
    // set back to null before the test ends.
    SetNotificationService(&replay);
    const std::uint8_t first[] = {9, 9};
    const std::uint8_t token[] = {1, 2, 3};
    // Two bytes, then three: had the second token been appended, the length would be 5 and the
    // first byte 9.
    SetRemoteDeviceToken(first);
    SetRemoteDeviceToken(token);
    SetRemoteRegistrationError(std::nullopt);
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    ASSERT_EQ(GetDeviceTokenLength(), 3u);
    EXPECT_EQ(GetDeviceTokenBytes()[0], 1) << "a new token replaces the one before";
    EXPECT_EQ(GetDeviceTokenBytes()[2], 3);

    // This center gives no answer, so what is read afterwards is the cleared state itself: no
    // token bytes, length 0 and an empty error, which differs from the "unknown error" stored for
    // an error without words.
    RegisterForRemoteNotificationTypes(7);
    SetNotificationService(nullptr);

    EXPECT_EQ(GetDeviceTokenBytes(), nullptr);
    EXPECT_EQ(GetDeviceTokenLength(), 0u);
    EXPECT_EQ(GetRegistrationError(), "");

    // The registration reaches the device, whose answer comes as an event.
    NotificationCenter desktop(NotificationCenter::PushService::Unavailable);
    SetNotificationService(&desktop);
    RegisterForRemoteNotificationTypes(7);
    SetNotificationService(nullptr);
    NotificationRecorder recorder;
    // The center took the request at registration, so its answer still comes after the service has
    // been set to null.
    desktop.DeliverEvents(recorder);
    EXPECT_THAT(recorder.events, ElementsAre(HasSubstr("3:no push notification service")));
}

// The wrapper behind a script's local notification: a new notification of the device, the badge it sets, presenting
// it; once released it holds none and every call does nothing.
TEST(NotificationCenterTests, ALocalNotificationWrapperSetsItsBadgeAndPresentsUntilReleased)
{
    NotificationCenter desktop(NotificationCenter::PushService::Unavailable);
    SetNotificationService(&desktop);
    const std::unique_ptr<LocalNotificationWrapper> wrapper = CreateLocalNotification();
    ASSERT_NE(wrapper->notification, nullptr);
    SetLocalNotificationBadgeNumber(*wrapper, 6);
    EXPECT_EQ(wrapper->notification->applicationIconBadgeNumber, 6);
    PresentLocalNotificationNow(*wrapper);
    EXPECT_EQ(desktop.GetApplicationIconBadgeNumber(), 6);

    ReleaseLocalNotification(*wrapper);
    EXPECT_EQ(wrapper->notification, nullptr);
    // The service is still set here, so it is the empty wrapper that turns both calls into
    // nothing: the badge stays 6 instead of becoming 8, and one event comes back.
    SetLocalNotificationBadgeNumber(*wrapper, 8);
    PresentLocalNotificationNow(*wrapper);
    SetNotificationService(nullptr);
    EXPECT_EQ(desktop.GetApplicationIconBadgeNumber(), 6);
    NotificationRecorder recorder;
    desktop.DeliverEvents(recorder);
    EXPECT_EQ(recorder.events.size(), 1u) << "only the notification presented before the release comes back";
}

TEST(NotificationCenterTests, RemoteNotificationsQueueInOrderUntilCleared)
{
    // The remote queue outlives a single test, so it is emptied before anything is counted; the
    // second call clears a queue that is already empty.
    ClearRemoteNotifications();
    ClearRemoteNotifications();
    NotificationPayload first;
    ASSERT_EQ(NotificationPayload::Parse(R"({"aps": {"alert": "one"}})", first), "");
    QueueRemoteNotification(first);
    QueueRemoteNotification(NotificationPayload::MakeObject());
    // The local queue may hold entries from earlier tests, so places are counted from its present
    // size: with n before, the new ones stand at n and n + 1.
    const std::size_t localBefore = GetReceivedLocalNotifications().size();
    QueueLocalNotification({.alertBody = "local"});
    QueueLocalNotification({.alertBody = "later"});

    ASSERT_EQ(GetReceivedRemoteNotifications().size(), 2u);
    EXPECT_EQ(GetReceivedRemoteNotifications()[0]->alertBody, "one");
    const auto& local = GetReceivedLocalNotifications();
    ASSERT_EQ(local.size(), localBefore + 2);
    EXPECT_EQ(local[localBefore]->notification->alertBody, "local") << "in arrival order";
    EXPECT_EQ(local.back()->notification->alertBody, "later");
    ClearRemoteNotifications();
    EXPECT_TRUE(GetReceivedRemoteNotifications().empty());
    EXPECT_FALSE(GetReceivedLocalNotifications().empty()) << "nothing clears the local ones";
}

// What the device hands over enters the queues and the stored registration outcome: a remote body that is no JSON
// object is the text of its alert, a local one is its notification's alert, and an error without words is an unknown
// one.
TEST(NotificationCenterTests, AReceivedBodyBecomesTheAlertUnlessItIsAPayloadAndAWordlessErrorIsUnknown)
{
    ClearRemoteNotifications();
    // The last two are valid JSON, but an array and a number: only an object is read as a payload,
    // and the rest keep their text unchanged.
    for (const char* body : {R"({"aps": {"alert": "from the payload"}})", "plain words", "[1, 2]", "7"})
        ReceiveNotification(NotificationKind::Remote, body);
    std::vector<std::string> alerts;
    for (const auto& notification : GetReceivedRemoteNotifications())
        alerts.push_back(notification->alertBody);
    EXPECT_THAT(alerts, ElementsAre("from the payload", "plain words", "[1, 2]", "7"));
    ClearRemoteNotifications();
    ReceiveNotification(NotificationKind::Local, "Time to play");
    EXPECT_EQ(GetReceivedLocalNotifications().back()->notification->alertBody, "Time to play");

    // An empty body is what a replay's error line without words delivers. Storing it as "unknown
    // error" keeps it apart from having no error, which reads as empty text.
    ReceiveNotification(NotificationKind::RegistrationError, "");
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    ReceiveNotification(NotificationKind::RegistrationError, "The network is down");
    EXPECT_EQ(GetRegistrationError(), "The network is down");
}
} // namespace
