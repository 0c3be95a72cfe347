// The game service of both drivers. On the desktop no player is signed in, so signing in fails and every request
// that needs a player fails with the reason a device without an account gives. A replay may sign a player in and
// make requests fail with a reason of its own (docs/replay.md); the answers of a signed-in player succeed, and what
// was reported is kept for the run. Main thread only.
#pragma once

#include "Platform/Social/SocialService.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class AccountSocialService final : public SocialService
{
public:
    // A player whom the next sign-in signs in.
    void SetAccount(SocialPlayer player) { m_Account = std::move(player); }
    // The next request fails with this reason.
    void FailNextRequest(std::string reason) { m_Failures.push_back(std::move(reason)); }

    bool IsSupported() const override { return true; }
    const SocialPlayer* GetLocalPlayer() const override;
    void Authenticate(Completion completion) override;
    void ReportAchievement(std::string_view identifier, double percentComplete, bool showsBanner,
                           Completion completion) override;
    void ReportScore(std::int64_t value, std::string_view category, Completion completion) override;
    void ResetAchievements(Completion completion) override;
    void ShowAchievements() override;
    void ShowLeaderboard(std::string_view category, std::optional<int> timeScope) override;
    void DeliverAnswers() override;

    // What was reported, for tests and screens: the best percentage of each achievement, the scores of each category.
    const std::map<std::string, double, std::less<>>& GetAchievements() const { return m_Achievements; }
    const std::map<std::string, std::vector<std::int64_t>, std::less<>>& GetScores() const { return m_Scores; }

private:
    // The reason this request fails, or empty.
    std::string TakeFailure(bool needsPlayer);
    void Answer(Completion completion, std::string error);

    std::optional<SocialPlayer> m_Account;
    bool m_IsSignedIn = false;
    std::deque<std::string> m_Failures;
    std::vector<std::pair<Completion, std::string>> m_Answers;
    std::map<std::string, double, std::less<>> m_Achievements;
    std::map<std::string, std::vector<std::int64_t>, std::less<>> m_Scores;
};
