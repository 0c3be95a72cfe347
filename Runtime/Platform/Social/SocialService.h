// What the device's game service does for the engine: signs the local player in, reports achievements and scores,
// resets achievements and shows its own screens. Each request is answered later, on the main thread, when the
// device delivers its events: success, or failure with the service's reason. Each driver owns one; the player
// installs the device's as the process's service. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct SocialPlayer
{
    std::string alias;
    std::string playerID;
    bool isUnderage = false;
};

class SocialService
{
public:
    // An empty error is success.
    using Completion = std::function<void(const std::string& error)>;

    virtual ~SocialService() = default;

    // Whether the device has the service at all.
    virtual bool IsSupported() const = 0;
    // None until a sign-in succeeded.
    virtual const SocialPlayer* GetLocalPlayer() const = 0;

    virtual void Authenticate(Completion completion) = 0;
    virtual void ReportAchievement(std::string_view identifier, double percentComplete, bool showsBanner,
                                   Completion completion) = 0;
    virtual void ReportScore(std::int64_t value, std::string_view category, Completion completion) = 0;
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
