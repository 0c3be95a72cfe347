// The game service's own views, which the device's service shows: the achievements, every leaderboard, or one
// leaderboard for a time scope.
#include "Platform/Social/AccountSocialService.h"
#include "Services/Social/GameCenter.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
TEST(GameCenterViewsTests, EachViewIsShownAsAsked)
{
    AccountSocialService service;
    SetSocialService(&service);
    testing::internal::CaptureStdout();
    GameCenterShowAchievementsUI();
    GameCenterShowLeaderboardUI();
    GameCenterShowSpecificLeaderboardUI("hard", 1);
    const std::string shown = testing::internal::GetCapturedStdout();
    SetSocialService(nullptr);
    EXPECT_EQ(shown, "Game service: achievements shown\n"
                     "Game service: every leaderboard shown\n"
                     "Game service: hard shown for time scope 1\n");
}
} // namespace
