// Remote notifications as a device delivers them: JSON payloads written by hand, read into records.
#include "Platform/Notifications/RemoteNotification.h"

#include <gmock/gmock.h>

namespace
{
RemoteNotification Read(std::string_view json)
{
    NotificationPayload payload;
    const std::string error = NotificationPayload::Parse(json, payload);
    EXPECT_EQ(error, "") << json;
    return ParseRemoteNotification(payload);
}

TEST(RemoteNotificationTests, APayloadWithoutApsKeepsTheDefaultsAndItsKeysAsUserInfo)
{
    const RemoteNotification notification = Read(R"({"song": "Starlit", "rank": [1, 2]})");

    EXPECT_EQ(notification.alertBody, "");
    EXPECT_TRUE(notification.showView);
    EXPECT_EQ(notification.badge, 0);
    EXPECT_EQ(notification.soundName, "");
    ASSERT_TRUE(notification.userInfo.has_value());
    ASSERT_EQ(notification.userInfo->GetMembers().size(), 2u);
    EXPECT_EQ(notification.userInfo->Find("song")->GetString(), "Starlit");
    EXPECT_EQ(notification.userInfo->Find("rank")->GetElements().size(), 2u);
}

TEST(RemoteNotificationTests, AnAlertIsItsTextOrTheBodyAndShowViewOfAnObject)
{
    const RemoteNotification plain = Read(R"({"aps": {"alert": "New song \u2605", "badge": 3, "sound": "chime"}})");
    EXPECT_EQ(plain.alertBody, "New song \xE2\x98\x85");
    EXPECT_TRUE(plain.showView);
    EXPECT_EQ(plain.badge, 3);
    EXPECT_EQ(plain.soundName, "chime");
    EXPECT_FALSE(plain.userInfo.has_value());

    const RemoteNotification object = Read(R"({"aps": {"alert": {"body": "Play!", "show-view": false}}, "id": 7})");
    EXPECT_EQ(object.alertBody, "Play!");
    EXPECT_FALSE(object.showView);
    EXPECT_EQ(object.userInfo->Find("id")->GetNumber(), 7.0);
}

// Escapes in a payload's text come out as the characters they name, in UTF-8 of one to four bytes.
TEST(RemoteNotificationTests, EscapedCharactersReachTheAlertAsTheirUtf8)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"(\u0041\"\\\/)", "A\"\\/"},           {R"(caf\u00e9)", "caf\xC3\xA9"},
        {R"(\u2605)", "\xE2\x98\x85"},           {R"(\ud83c\udfb5)", "\xF0\x9F\x8E\xB5"},
        {R"(\udbff\udfff)", "\xF4\x8F\xBF\xBF"}, {R"(\t\n\b\f\r)", "\t\n\b\f\r"},
    };
    for (const auto& [escaped, text] : cases)
    {
        const std::string json = std::string(R"({"aps": {"alert": ")") + escaped + R"("}})";
        EXPECT_EQ(Read(json).alertBody, text) << escaped;
    }
    // A key given twice keeps its last value.
    const RemoteNotification twice = Read(R"({"aps": {"badge": 1, "badge": 2, "alert": true}})");
    EXPECT_EQ(twice.badge, 2);
    EXPECT_EQ(twice.alertBody, "");
}

// An alert that is missing, or of a kind no alert takes, leaves the body empty; so do a body and a sound that are no
// text. A badge is read as the device reads numbers.
TEST(RemoteNotificationTests, ValuesOfTheWrongKindLeaveTheirDefaults)
{
    const char* payloads[] = {
        R"({"aps": {}})",
        R"({"aps": {"alert": 12}})",
        R"({"aps": {"alert": null}})",
        R"({"aps": {"alert": ["a"]}})",
        R"({"aps": {"alert": {"body": 5}}})",
        R"({"aps": {"alert": {"show-view": null}}})",
        R"({"aps": {"alert": {"show-view": ["no"]}}})",
        R"({"aps": "alert"})",
    };
    for (const char* json : payloads)
    {
        const RemoteNotification notification = Read(json);
        EXPECT_EQ(notification.alertBody, "") << json;
        EXPECT_TRUE(notification.showView) << json;
    }
    EXPECT_EQ(Read(R"({"aps": {"sound": 1, "badge": "12"}})").soundName, "");
    EXPECT_EQ(Read(R"({"aps": {"badge": "12"}})").badge, 12);
    EXPECT_EQ(Read(R"({"aps": {"badge": 1e300}})").badge, 2147483647);
    EXPECT_EQ(Read(R"({"aps": {"badge": 2.9}})").badge, 2);
}

// Show-view and the badge are read as the device reads a flag and a whole number out of a value of any kind.
TEST(RemoteNotificationTests, ShowViewAndTheBadgeAreReadOutOfValuesOfAnyKind)
{
    const std::tuple<const char*, bool, int> cases[] = {
        {R"({"aps": {"alert": {"show-view": true}, "badge": -3}})", true, -3},
        {R"({"aps": {"alert": {"show-view": 0}, "badge": true}})", false, 1},
        {R"({"aps": {"alert": {"show-view": 2}, "badge": false}})", true, 0},
        {R"({"aps": {"alert": {"show-view": "yes"}, "badge": -2147483649}})", true, -2147483648},
        {R"({"aps": {"alert": {"show-view": "0"}, "badge": "7 songs"}})", false, 7},
    };
    for (const auto& [json, showView, badge] : cases)
    {
        const RemoteNotification notification = Read(json);
        EXPECT_EQ(notification.showView, showView) << json;
        EXPECT_EQ(notification.badge, badge) << json;
    }
}

TEST(RemoteNotificationTests, PayloadsThatAreNoJsonAreRefusedWithAPlace)
{
    NotificationPayload payload = NotificationPayload::MakeString("kept");
    for (const char* text : {"", "{", R"({"aps": })", R"({"a" 1})", R"({"a": "\x"})", R"(["\ud800"])", "{} x", "[1,]"})
        EXPECT_THAT(NotificationPayload::Parse(text, payload), testing::HasSubstr("at character")) << text;
    EXPECT_EQ(payload.GetString(), "kept") << "a refused text changes nothing";

    std::string deep(100, '[');
    EXPECT_THAT(NotificationPayload::Parse(deep + std::string(100, ']'), payload), testing::HasSubstr("too deeply"));
}
} // namespace
