#include "Services/Social/GameCenter.h"

#include "Core/Log/Console.h"
#include "Core/Threads/Mutex.h"
#include "Platform/Social/SocialService.h"
#include "Scripting/ScriptingInvocation.h"

#include <deque>
#include <map>

namespace
{
constexpr const char* kPlatformNamespace = "VeltoEngine.SocialPlatforms.GameCenter";
constexpr const char* kPlatformClass = "GameCenterPlatform";
// An answer that calls its method without an argument.
constexpr int kNoArgument = -1000;
constexpr double kCompleted = 100.0;

struct QueuedResult
{
    const char* method;
    int argument;
};

Mutex s_QueueMutex;
std::deque<QueuedResult> s_Queue;
// The percentage of each achievement as this run last reported it.
std::map<std::string, double, std::less<>> s_Reported;
bool s_ShowsBanner = false;

void CallPlatform(const char* method, int argument)
{
    ScriptingInvocation invocation(kPlatformNamespace, kPlatformClass, method);
    if (argument != kNoArgument)
        invocation.arguments.AddInt(argument);
    invocation.InvokeChecked();
}

void QueueResult(const char* method, int argument)
{
    const ScopedLock lock(s_QueueMutex);
    s_Queue.push_back({method, argument});
}

int Succeeded(const std::string& error)
{
    return error.empty() ? 1 : 0;
}
} // namespace

void GameCenterAuthenticate()
{
    SocialService& service = GetSocialService();
    if (!service.IsSupported())
    {
        PrintConsole("Warning, GameCenter is not supported on this device\n");
        CallPlatform("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (service.GetLocalPlayer() != nullptr)
    {
        CallPlatform("AuthenticateCallbackWrapper", 1);
        return;
    }
    service.Authenticate([](const std::string& error) {
        if (error.empty())
            PrintConsole("User authenticated\n");
        else
            PrintConsole("Failed to authenticate local user %s\n", error.c_str());
        QueueResult("AuthenticateCallbackWrapper", Succeeded(error));
    });
}

bool GameCenterIsAuthenticated()
{
    const SocialService& service = GetSocialService();
    return service.IsSupported() && service.GetLocalPlayer() != nullptr;
}

bool GameCenterIsUnderage()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr && player->isUnderage;
}

std::string GameCenterUserName()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr ? player->alias : std::string();
}

std::string GameCenterUserID()
{
    const SocialPlayer* player = GetSocialService().GetLocalPlayer();
    return player != nullptr ? player->playerID : std::string();
}

void GameCenterReportProgress(std::string_view identifier, double percentComplete)
{
    const std::string name(identifier);
    PrintConsole("Looking for %s, cache count is %d\n", name.c_str(), static_cast<int>(s_Reported.size()));
    const auto reported = s_Reported.find(name);
    const bool wasReported = reported != s_Reported.end();
    const double before = wasReported ? reported->second : 0.0;
    if (wasReported && (before >= kCompleted || percentComplete <= before))
    {
        PrintConsole("Already reported %s\n", name.c_str());
        QueueResult("ProgressCallbackWrapper", 0);
        return;
    }
    s_Reported[name] = percentComplete;
    PrintConsole("Reporting achievement %s, with %f\n", name.c_str(), percentComplete);
    GetSocialService().ReportAchievement(name, percentComplete, s_ShowsBanner,
                                         [name, wasReported, before](const std::string& error) {
                                             if (!error.empty())
                                             {
                                                 if (wasReported)
                                                     s_Reported[name] = before;
                                                 else
                                                     s_Reported.erase(name);
                                             }
                                             QueueResult("ProgressCallbackWrapper", Succeeded(error));
                                         });
}

void GameCenterReportScore(std::int64_t score, std::string_view category)
{
    GetSocialService().ReportScore(
        score, category, [](const std::string& error) { QueueResult("ScoreCallbackWrapper", Succeeded(error)); });
}

void GameCenterResetAllAchievements()
{
    GetSocialService().ResetAchievements(
        [](const std::string& error) { QueueResult("TriggerResetAchievementCallback", Succeeded(error)); });
}

void GameCenterSetShowDefaultAchievementBanner(bool shown)
{
    s_ShowsBanner = shown;
}

void GameCenterShowAchievementsUI()
{
    GetSocialService().ShowAchievements();
}

void GameCenterShowLeaderboardUI()
{
    GetSocialService().ShowLeaderboard({}, std::nullopt);
}

void GameCenterShowSpecificLeaderboardUI(std::string_view category, int timeScope)
{
    GetSocialService().ShowLeaderboard(category, timeScope);
}

void DeliverGameCenterResults()
{
    // Held while the answer runs, so that a producer waits for it.
    const ScopedLock lock(s_QueueMutex);
    if (s_Queue.empty())
        return;
    const QueuedResult result = s_Queue.front();
    s_Queue.pop_front();
    CallPlatform(result.method, result.argument);
}

std::size_t GetQueuedGameCenterResultCount()
{
    const ScopedLock lock(s_QueueMutex);
    return s_Queue.size();
}

void ResetGameCenterState()
{
    const ScopedLock lock(s_QueueMutex);
    s_Queue.clear();
    s_Reported.clear();
    s_ShowsBanner = false;
}
