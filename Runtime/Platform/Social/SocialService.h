// What the device's game service does for the engine: signs the local player in, lists the player's friends and
// other players with their photos, describes the game's achievements, keeps the player's achievements and scores,
// loads leaderboards and shows its own screens. Each request is answered later, on the main thread, when the device
// delivers its events: success, or failure with the service's reason. Each driver owns one; the player installs the
// device's as the process's service. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SocialPlayer
{
    std::string alias;
    std::string playerID;
    bool isUnderage = false;
};

// PNG bytes of a photo or an achievement's image. A failure may still come with an image the service had before.
struct SocialImage
{
    std::string error;
    // The player has set up no photo; `error` says so too.
    bool hasNoPhoto = false;
    std::vector<std::uint8_t> png;
};

struct SocialAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool isHidden = false;
    int maximumPoints = 0;
};

struct SocialAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool isCompleted = false;
    bool isHidden = false;
    // Whole seconds since 1970.
    std::int64_t lastReportedDate = 0;
};

struct SocialScore
{
    std::string category;
    std::int64_t value = 0;
    // Whole seconds since 1970.
    std::int64_t date = 0;
    std::string formattedValue;
    std::string playerID;
    // 1 for the best; 0 before a leaderboard ranks it.
    int rank = 0;
};

// Which scores a leaderboard load asks for. Ranks `from` to `from + count - 1`, counted from 1.
struct SocialScoreQuery
{
    enum PlayerScope
    {
        kEveryone = 0,
        kFriendsOnly = 1,
    };
    enum TimeScope
    {
        kToday = 0,
        kWeek = 1,
        kAllTime = 2,
    };

    std::string category;
    // When not empty, the scores of these players only, ranked among themselves.
    std::vector<std::string> playerIDs;
    int from = 1;
    int count = 10;
    int playerScope = kEveryone;
    int timeScope = kAllTime;
};

struct SocialLeaderboard
{
    std::vector<SocialScore> scores;
    std::optional<SocialScore> localPlayerScore;
    // How many ranks the leaderboard has for the query, whatever part of them was asked for.
    std::uint32_t maxRange = 0;
    std::string title;
};

class SocialService
{
public:
    // An empty error is success.
    using Completion = std::function<void(const std::string& error)>;
    using IdentifiersCompletion = std::function<void(const std::string& error, std::vector<std::string> playerIDs)>;
    using PlayersCompletion = std::function<void(const std::string& error, std::vector<SocialPlayer> players)>;
    using ImageCompletion = std::function<void(SocialImage image)>;
    using DescriptionsCompletion =
        std::function<void(const std::string& error, std::vector<SocialAchievementDescription> descriptions)>;
    using AchievementsCompletion =
        std::function<void(const std::string& error, std::vector<SocialAchievement> achievements)>;
    using LeaderboardCompletion = std::function<void(const std::string& error, SocialLeaderboard leaderboard)>;

    virtual ~SocialService() = default;

    // Whether the device has the service at all.
    virtual bool IsSupported() const = 0;
    // None until a sign-in succeeded.
    virtual const SocialPlayer* GetLocalPlayer() const = 0;

    virtual void Authenticate(Completion completion) = 0;
    virtual void LoadFriends(IdentifiersCompletion completion) = 0;
    // The players in the order of the identifiers asked for; unknown identifiers are left out.
    virtual void LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion) = 0;
    virtual void LoadPhoto(std::string_view playerID, ImageCompletion completion) = 0;
    virtual void LoadAchievementDescriptions(DescriptionsCompletion completion) = 0;
    virtual void LoadAchievementImage(std::string_view identifier, ImageCompletion completion) = 0;
    virtual void LoadAchievements(AchievementsCompletion completion) = 0;
    virtual void ReportAchievement(std::string_view identifier, double percentComplete, bool showsBanner,
                                   Completion completion) = 0;
    virtual void ReportScore(std::int64_t value, std::string_view category, Completion completion) = 0;
    virtual void LoadScores(const SocialScoreQuery& query, LeaderboardCompletion completion) = 0;
    virtual void ResetAchievements(Completion completion) = 0;
    // The service's screens; an empty category shows every leaderboard.
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard(std::string_view category, std::optional<int> timeScope) = 0;

    // Runs the completions of the answers that came, in the order of their requests.
    virtual void DeliverAnswers() = 0;
};

// The process's service: the installed one, else one of a device on which no player is signed in.
SocialService& GetSocialService();
// Null puts the fallback back.
void SetSocialService(SocialService* service);
