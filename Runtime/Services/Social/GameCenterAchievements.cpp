// Achievement descriptions with their images, the player's achievements, and progress reports checked against a
// cache of the achievements as last loaded and reported.
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Services/Social/GameCenter.h"
#include "Services/Social/GameCenterInternal.h"

#include <map>
#include <memory>
#include <optional>

using namespace GameCenterDetail;

namespace
{
// A cached achievement at this percentage or above is finished, and Report refuses anything
// further for it.
constexpr double kCompleted = 100.0;

using AchievementCache = std::map<std::string, SocialAchievement, std::less<>>;
// None until achievements were first loaded; replaced as a whole by each load.
std::optional<AchievementCache> s_Cache;
// Read when a report is sent, so a change affects later reports and not one already under way.
bool s_ShowsBanner = false;

// Hands one description to the managed side at its index, without its image. DescriptionsLoaded
// sends the image later under the same index, so both calls must agree on that number.
void SetDescription(const SocialAchievementDescription& description, int index)
{
    const ScriptingRecordType type = AchievementDescriptionRecord();
    MonoObject* record = type.NewBoxed();
    ScriptingRecordWriter writer(type, record);
    writer.SetString("m_Identifier", description.identifier);
    writer.SetString("m_Title", description.title);
    writer.SetObject("m_Image", nullptr);
    writer.SetString("m_AchievedDescription", description.achievedDescription);
    writer.SetString("m_UnachievedDescription", description.unachievedDescription);
    writer.SetInt("m_Hidden", description.isHidden ? 1 : 0);
    writer.SetInt("m_Points", description.maximumPoints);
    ScriptingInvocation call = PlatformInvocation("SetAchievementDescription");
    call.arguments.AddRecord(record);
    call.arguments.AddInt(index);
    // Without a record there is nothing to pass, and the call for this index is dropped.
    if (record != nullptr)
        InvokeOnAnyThread(call);
}

// Passes the descriptions on at once and asks for their images, then holds back the notification
// until the last image has been answered. Each path ends by queuing
// TriggerAchievementDescriptionCallback, so scripts get an answer on failure and for an empty list
// too.
void DescriptionsLoaded(const std::string& error, const std::vector<SocialAchievementDescription>& descriptions)
{
    if (!error.empty())
    {
        LogWarning(Format("Failed to load achievement descriptions %s", error.c_str()));
        // Both calls go through the queue here, the clearing first, so that the list is emptied
        // ahead of the notification.
        QueueResult("ClearAchievementDescriptions", 0);
        QueueResult("TriggerAchievementDescriptionCallback", kNoArgument);
        return;
    }
    const int count = static_cast<int>(descriptions.size());
    // Called directly, not queued: SetDescription fills the list right below, and a clearing that
    // waited for a later frame would wipe out what it had set.
    CallPlatform("ClearAchievementDescriptions", count);
    // With no descriptions no image is requested, so no image callback would ever queue the
    // notification; it has to be done here.
    if (count == 0)
    {
        PrintConsole("Achievement description loading was successful but none were returned\n");
        QueueResult("TriggerAchievementDescriptionCallback", kNoArgument);
        return;
    }
    // Shared by the image callbacks, which may run after this function has returned. Each load has
    // its own count, so two loads at once do not complete each other.
    auto finishedImages = std::make_shared<int>(0);
    for (int index = 0; index < count; ++index)
    {
        SetDescription(descriptions[index], index);
        GetSocialService().LoadAchievementImage(
            descriptions[index].identifier, [index, count, finishedImages](SocialImage image) {
                if (!image.error.empty())
                    PrintConsole("Failed to load achievement image nr %d\n", index);
                else
                {
                    ScriptingInvocation call = PlatformInvocation("SetAchievementDescriptionImage");
                    call.arguments.AddObject(NewImage(image.png));
                    call.arguments.AddInt(index);
                    InvokeOnAnyThread(call);
                }
                // Failed images count as well, or a single missing one would hold the notification
                // back for good. With three descriptions the third answer queues it, in whatever
                // order the answers come.
                if (++*finishedImages == count)
                    QueueResult("TriggerAchievementDescriptionCallback", kNoArgument);
            });
    }
}

// The records are written in place into the array's elements, in the order of the list, and an
// empty list asks for an array of length zero.
MonoArray* NewAchievementArray(const std::vector<SocialAchievement>& achievements)
{
    const ScriptingRecordType type = AchievementRecord();
    MonoArray* array = type.NewArray(achievements.size());
    for (std::size_t index = 0; index < achievements.size(); ++index)
    {
        const SocialAchievement& achievement = achievements[index];
        ScriptingRecordWriter writer(type, array, index);
        writer.SetString("m_Identifier", achievement.identifier);
        writer.SetDouble("m_PercentCompleted", achievement.percentComplete);
        writer.SetInt("m_Completed", achievement.isCompleted ? 1 : 0);
        writer.SetInt("m_Hidden", achievement.isHidden ? 1 : 0);
        writer.SetInt("m_LastReportedDate", static_cast<std::int32_t>(achievement.lastReportedDate));
    }
    return array;
}

// Invoked directly, since QueueResult carries no more than an int and this answer is an array.
void CallAchievementCallback(const std::vector<SocialAchievement>& achievements)
{
    ScriptingInvocation call = PlatformInvocation("AchievementCallbackWrapper");
    call.arguments.AddArray(NewAchievementArray(achievements));
    InvokeOnAnyThread(call);
}

// Checks a report against the cache and sends it if it is an advance. The cache must exist, as it
// is dereferenced without a check; both calls in GameCenterReportProgress see to that. The new
// percentage is cached before the service answers, so the same report made again meanwhile is
// refused.
void Report(const std::string& identifier, double percentComplete)
{
    AchievementCache& cache = *s_Cache;
    PrintConsole("Looking for %s, cache count is %d\n", identifier.c_str(), static_cast<int>(cache.size()));
    const auto cached = cache.find(identifier);
    // What the cache held before, to be put back when the report fails and may then be tried again.
    std::optional<SocialAchievement> before;
    if (cached != cache.end())
    {
        // With 40 cached, a report of 40 or 30 is refused with 0, while 60 is sent and cached. If
        // that one fails, the entry goes back to 40 and 60 can be tried again.
        if (cached->second.percentComplete >= kCompleted || percentComplete <= cached->second.percentComplete)
        {
            PrintConsole("Already reported %s\n", identifier.c_str());
            QueueResult("ProgressCallbackWrapper", 0);
            return;
        }
        before = cached->second;
        cached->second.percentComplete = percentComplete;
    }
    else
    {
        // An identifier the cache does not hold is taken as not yet reported, so even 0 percent is
        // sent for it.
        SocialAchievement& added = cache[identifier];
        added.identifier = identifier;
        added.percentComplete = percentComplete;
    }
    PrintConsole("Reporting achievement %s, with %f\n", identifier.c_str(), percentComplete);
    // The callback keeps copies of the identifier and the earlier entry, as the locals and the
    // iterator may be gone when the answer comes.
    GetSocialService().ReportAchievement(identifier, percentComplete, s_ShowsBanner,
                                         [identifier, before](const std::string& error) {
                                             // ForgetAchievementCache may have run since the
                                             // report was sent; then there is nothing to put back,
                                             // and just the answer is queued.
                                             if (!error.empty() && s_Cache)
                                             {
                                                 if (before)
                                                     (*s_Cache)[identifier] = *before;
                                                 else
                                                     s_Cache->erase(identifier);
                                             }
                                             QueueResult("ProgressCallbackWrapper", Succeeded(error));
                                         });
}
} // namespace

void GameCenterLoadAchievementDescriptions()
{
    GetSocialService().LoadAchievementDescriptions(
        [](const std::string& error, std::vector<SocialAchievementDescription> descriptions) {
            DescriptionsLoaded(error, descriptions);
        });
}

// A successful load replaces the cache before scripts receive the list, so a report made from
// their callback is checked against the new values. A failed load leaves the cache alone and
// answers with an empty array.
void GameCenterLoadAchievements()
{
    GetSocialService().LoadAchievements([](const std::string& error, std::vector<SocialAchievement> achievements) {
        if (!error.empty())
        {
            LogWarning(Format("Failed to load achievements %s", error.c_str()));
            CallAchievementCallback({});
            return;
        }
        PrintConsole("Achievements loaded %d\n", static_cast<int>(achievements.size()));
        s_Cache.emplace();
        for (std::size_t index = 0; index < achievements.size(); ++index)
        {
            const SocialAchievement& achievement = achievements[index];
            PrintConsole("Nr %d: %s - %d - %lld\n", static_cast<int>(index), achievement.identifier.c_str(),
                         achievement.isCompleted ? 1 : 0, static_cast<long long>(achievement.lastReportedDate));
            (*s_Cache)[achievement.identifier] = achievement;
        }
        CallAchievementCallback(achievements);
    });
}

void GameCenterReportProgress(std::string_view identifier, double percentComplete)
{
    // The view may no longer be valid when the achievements arrive, so the callback needs a string
    // of its own.
    std::string name(identifier);
    if (s_Cache)
    {
        Report(name, percentComplete);
        return;
    }
    GetSocialService().LoadAchievements(
        [name, percentComplete](const std::string& error, std::vector<SocialAchievement> achievements) {
            if (!error.empty())
            {
                // Answered, so that the caller does not wait for a report that was never made.
                PrintConsole("Failed to populate achievement cache\n");
                QueueResult("ProgressCallbackWrapper", 0);
                return;
            }
            // Created even when the player has no achievements: Report needs it, and later reports
            // then skip the load.
            s_Cache.emplace();
            for (const SocialAchievement& achievement : achievements)
            {
                PrintConsole("Adding to cache %s - %f\n", achievement.identifier.c_str(), achievement.percentComplete);
                (*s_Cache)[achievement.identifier] = achievement;
            }
            Report(name, percentComplete);
        });
}

void GameCenterResetAllAchievements()
{
    // The cache stays as it was.
    GetSocialService().ResetAchievements(
        [](const std::string& error) { QueueResult("TriggerResetAchievementCallback", Succeeded(error)); });
}

void GameCenterSetShowDefaultAchievementBanner(bool shown)
{
    s_ShowsBanner = shown;
}

namespace GameCenterDetail
{
// The next progress report loads the achievements again before it is checked.
void ForgetAchievementCache()
{
    s_Cache.reset();
    s_ShowsBanner = false;
}

ScriptingRecordType AchievementDescriptionRecord()
{
    return ScriptingRecordType(kGameCenterNamespace, "GcAchievementDescriptionData");
}

ScriptingRecordType AchievementRecord()
{
    return ScriptingRecordType(kGameCenterNamespace, "GcAchievementData");
}
} // namespace GameCenterDetail
