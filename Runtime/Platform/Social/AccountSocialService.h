// The game service of both drivers, over a store kept for the run. On the desktop no player is signed in, so signing
// in fails and every request that needs a player fails with the reason a device without an account gives. A replay
// or a test may sign a player in, give the store other players, friends, photos, the game's achievements and other
// players' scores, and make requests fail with a reason of their own (docs/replay.md). The answers of a signed-in
// player succeed; what the player reports joins the store. Main thread only.
#pragma once

#include "Platform/Social/SocialService.h"

#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

class AccountSocialService final : public SocialService
{
public:
    using Clock = std::int64_t (*)();

    // A player whom the next sign-in signs in, with a photo or none.
    void SetAccount(SocialPlayer player, std::vector<std::uint8_t> photo = {});
    // Another player the service knows, a friend of the local player or not.
    void AddPlayer(SocialPlayer player, bool isFriend, std::vector<std::uint8_t> photo = {});
    void AddAchievementDescription(SocialAchievementDescription description, std::vector<std::uint8_t> image = {});
    // A score of any player, the local one included, dated now unless `score.date` is set.
    void AddScore(SocialScore score);
    // The next request fails with this reason.
    void FailNextRequest(std::string reason) { m_Failures.push_back(std::move(reason)); }
    // What dates reports, in whole seconds since 1970: the system clock unless set.
    void SetClock(Clock clock) { m_Clock = clock; }

    bool IsSupported() const override { return true; }
    const SocialPlayer* GetLocalPlayer() const override;
    void Authenticate(Completion completion) override;
    void LoadFriends(IdentifiersCompletion completion) override;
    void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) override;
    void LoadPhoto(std::string_view playerID, ImageCompletion completion) override;
    void LoadAchievementDescriptions(DescriptionsCompletion completion) override;
    void LoadAchievementImage(std::string_view identifier, ImageCompletion completion) override;
    void LoadAchievements(AchievementsCompletion completion) override;
    void ReportAchievement(std::string_view identifier, double percentComplete, bool showsBanner,
                           Completion completion) override;
    void ReportScore(std::int64_t value, std::string_view category, Completion completion) override;
    void LoadScores(const SocialScoreQuery& query, LeaderboardCompletion completion) override;
    void ResetAchievements(Completion completion) override;
    void ShowAchievements() override;
    void ShowLeaderboard(std::string_view category, std::optional<int> timeScope) override;
    void DeliverAnswers() override;
    // Whether requests wait for DeliverAnswers, for tests.
    bool HasPendingAnswers() const { return !m_Answers.empty(); }

    // What was reported, for tests and screens: each achievement at its best, every score in the order it came.
    const std::map<std::string, SocialAchievement, std::less<>>& GetAchievements() const { return m_Achievements; }
    const std::vector<SocialScore>& GetScores() const { return m_Scores; }

private:
    struct StoredPlayer
    {
        SocialPlayer player;
        bool isFriend = false;
        std::vector<std::uint8_t> photo;
    };
    struct StoredDescription
    {
        SocialAchievementDescription description;
        std::vector<std::uint8_t> image;
    };

    // The reason this request fails, or empty.
    std::string TakeFailure(bool needsPlayer);
    void Answer(std::function<void()> answer);
    const StoredPlayer* FindPlayer(std::string_view playerID) const;
    // The best score of each player in the query, best first, ranked from 1.
    std::vector<SocialScore> RankScores(const SocialScoreQuery& query) const;

    std::optional<StoredPlayer> m_Account;
    bool m_IsSignedIn = false;
    std::vector<StoredPlayer> m_Players;
    std::vector<StoredDescription> m_Descriptions;
    std::deque<std::string> m_Failures;
    std::vector<std::function<void()>> m_Answers;
    std::map<std::string, SocialAchievement, std::less<>> m_Achievements;
    std::vector<SocialScore> m_Scores;
    Clock m_Clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
};
