// The game service of the drivers: without a player everything that needs one fails with the service's reason; a
// replay signs players in and makes requests fail.
#include "Platform/Replay/ReplayDevice.h"
#include "Platform/Social/AccountSocialService.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Notes each answer: "ok" or the reason.
struct Answers
{
    std::vector<std::string> given;
    SocialService::Completion Note()
    {
        return [this](const std::string& error) { given.push_back(error.empty() ? "ok" : error); };
    }
};

TEST(AccountSocialServiceTests, WithoutAPlayerSigningInAndReportsFailAndNothingIsKept)
{
    AccountSocialService service;
    Answers answers;
    service.Authenticate(answers.Note());
    service.ReportScore(1200, "easy", answers.Note());
    service.ReportAchievement("first-clear", 100.0, false, answers.Note());
    EXPECT_THAT(answers.given, IsEmpty()) << "answers come when the device delivers them";
    service.DeliverAnswers();

    ASSERT_EQ(answers.given.size(), 3u);
    EXPECT_THAT(answers.given[0], HasSubstr("no player is signed in"));
    EXPECT_THAT(answers.given[1], HasSubstr("not been authenticated"));
    EXPECT_EQ(service.GetLocalPlayer(), nullptr);
    EXPECT_TRUE(service.GetScores().empty());
    EXPECT_TRUE(service.GetAchievements().empty());
}

TEST(AccountSocialServiceTests, ASignedInPlayersReportsAreKeptAndAFailureIsForThatRequestOnly)
{
    AccountSocialService service;
    Answers answers;
    service.SetAccount({.alias = "Ada", .playerID = "G:1", .isUnderage = false});
    service.Authenticate(answers.Note());
    service.FailNextRequest("The server is busy");
    service.ReportScore(10, "easy", answers.Note());
    service.ReportScore(20, "easy", answers.Note());
    service.ReportAchievement("combo", 50.0, true, answers.Note());
    service.ReportAchievement("combo", 20.0, true, answers.Note());
    service.DeliverAnswers();

    EXPECT_THAT(answers.given, ElementsAre("ok", "The server is busy", "ok", "ok", "ok"));
    ASSERT_NE(service.GetLocalPlayer(), nullptr);
    EXPECT_EQ(service.GetLocalPlayer()->alias, "Ada");
    EXPECT_THAT(service.GetScores().at("easy"), ElementsAre(20));
    EXPECT_EQ(service.GetAchievements().at("combo"), 50.0);
}

TEST(AccountSocialServiceTests, AReplaySignsAPlayerInAndFailsRequests)
{
    ReplayDevice device;
    ASSERT_EQ(device.Parse("gamecenter fail Try again later\ngamecenter player Ada G:42 underage\n", "run"), "");
    for (const char* line :
         {"gamecenter player Ada", "gamecenter player Ada G:1 adult", "gamecenter fail", "gamecenter"})
    {
        ReplayDevice wrong;
        EXPECT_THAT(wrong.Parse(line, "run"), HasSubstr("run line 1: ")) << line;
    }

    struct Quiet final : PlatformEventSink
    {
        void OnTouch(const TouchEvent&) override {}
        void OnKey(int, bool) override {}
        void OnText(std::string_view) override {}
        void OnFocus(bool) override {}
        void OnSensor(const SensorEvent&) override {}
        void OnNotification(NotificationKind, std::string_view) override {}
        void OnQuitRequested() override {}
    } sink;
    device.PumpEvents(sink);
    SocialService& service = device.GetServices().social;
    Answers answers;
    service.Authenticate(answers.Note());
    service.Authenticate(answers.Note());
    device.PumpEvents(sink);

    EXPECT_THAT(answers.given, ElementsAre("Try again later", "ok"));
    ASSERT_NE(service.GetLocalPlayer(), nullptr);
    EXPECT_EQ(service.GetLocalPlayer()->playerID, "G:42");
    EXPECT_TRUE(service.GetLocalPlayer()->isUnderage);
}
} // namespace
