// Score loads: by category, answered with the scores alone, and for a managed GcLeaderboard, which receives its
// scores, the local player's score, its range and its title before the notification waits in the queue. Each
// GcLeaderboard holds the handle of a native record; the record holds the managed object by GC handle only while a
// load runs, so that an object nobody uses can still be finalized.
#include "Core/Log/Console.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Core/Threads/Mutex.h"
#include "Scripting/ScriptingWrapper.h"
#include "Services/Social/GameCenter.h"
#include "Services/Social/GameCenterInternal.h"

#include <map>
#include <vector>

using namespace GameCenterDetail;

namespace
{
// Made by StartLeaderboardLoad for each load. It is erased once it is both disposed and no longer
// loading, by LeaderboardLoaded or ReleaseDisposedLeaderboards, whichever sees the second of the
// two happen.
struct LeaderboardRecord
{
    bool isLoading = false;
    // The GcLeaderboard being answered, while a load runs.
    std::uint32_t leaderboard = 0;
    // Set when the disposal is handled while the load still runs; LeaderboardLoaded then erases
    // the record.
    bool isDisposed = false;
};

// LeaderboardLoaded keeps an iterator and a reference into this map while it calls managed code,
// which may start another load. A std::map leaves both valid when records are added; a vector or a
// hash map would not keep both.
std::map<std::intptr_t, LeaderboardRecord> s_Leaderboards;
// Counts from 1, so 0 can stand for no record, which GameCenterLeaderboardDispose relies on.
std::intptr_t s_NextHandle = 1;
// Guards s_Disposed alone. The records have no lock and belong to the main thread.
Mutex s_DisposedMutex;
std::vector<std::intptr_t> s_Disposed;

void LogScores(const std::vector<SocialScore>& scores)
{
    for (std::size_t index = 0; index < scores.size(); ++index)
        PrintConsole("Nr %d: %s - %s - %lld\n", static_cast<int>(index), scores[index].playerID.c_str(),
                     scores[index].formattedValue.c_str(), static_cast<long long>(scores[index].date));
}

void CallLeaderboard(MonoObject* leaderboard, ScriptingInvocation& call)
{
    call.object = leaderboard;
    InvokeOnAnyThread(call);
}

// Hands a leaderboard's answer to its GcLeaderboard, and frees the record if it was disposed meanwhile.
void LeaderboardLoaded(std::intptr_t handle, const std::string& error, const SocialLeaderboard& answer)
{
    // ForgetLeaderboards may have removed the record while the load ran. It has freed the GC
    // handle by then, so there is nothing left to do.
    const auto found = s_Leaderboards.find(handle);
    if (found == s_Leaderboards.end())
        return;
    LeaderboardRecord& record = found->second;
    record.isLoading = false;
    MonoObject* leaderboard = ScriptingGCHandleGetTarget(record.leaderboard);
    // On failure the object keeps the scores it had and just the notification, with 0, is queued.
    if (!error.empty())
    {
        LogWarning(Format("Failed to load scores %s", error.c_str()));
        QueueResult("LeaderboardCallbackWrapper", 0);
    }
    else if (leaderboard != nullptr)
    {
        LogScores(answer.scores);
        const ScriptingRecordType type = ScoreRecord();
        {
            ScriptingInvocation call(mono_object_get_class(leaderboard), "SetScores");
            call.arguments.AddArray(NewScoreArray(answer.scores));
            CallLeaderboard(leaderboard, call);
        }
        if (answer.localPlayerScore)
        {
            MonoObject* local = type.NewBoxed();
            WriteScore(ScriptingRecordWriter(type, local), *answer.localPlayerScore);
            ScriptingInvocation call(mono_object_get_class(leaderboard), "SetLocalScore");
            call.arguments.AddRecord(local);
            if (local != nullptr)
                CallLeaderboard(leaderboard, call);
        }
        else
            PrintConsole("No local player score found\n");
        {
            ScriptingInvocation call(mono_object_get_class(leaderboard), "SetMaxRange");
            call.arguments.AddInt(static_cast<int>(answer.maxRange));
            CallLeaderboard(leaderboard, call);
        }
        {
            ScriptingInvocation call(mono_object_get_class(leaderboard), "SetTitle");
            call.arguments.AddString(answer.title);
            CallLeaderboard(leaderboard, call);
        }
        QueueResult("LeaderboardCallbackWrapper", 1);
    }
    // Freed as soon as the answer is handed over, or the handle would go on holding the object.
    // The zero tells ForgetLeaderboards that there is no handle left to free.
    ScriptingGCHandleFree(record.leaderboard);
    record.leaderboard = 0;
    // This comes last, because erasing the record ends the life of what `record` refers to.
    if (record.isDisposed)
        s_Leaderboards.erase(found);
}

// The record is complete before the service is asked, so LeaderboardLoaded finds it even if the
// answer comes before LoadScores returns. The callback takes the handle, not a reference, since
// the record may be gone by then.
std::intptr_t StartLeaderboardLoad(MonoObject* leaderboard, const SocialScoreQuery& query)
{
    const std::intptr_t handle = s_NextHandle++;
    LeaderboardRecord& record = s_Leaderboards[handle];
    record.isLoading = true;
    record.leaderboard = ScriptingGCHandleNew(leaderboard);
    GetSocialService().LoadScores(query, [handle](const std::string& error, SocialLeaderboard answer) {
        LeaderboardLoaded(handle, error, answer);
    });
    return handle;
}
} // namespace

void GameCenterLoadScores(std::string_view category)
{
    SocialScoreQuery query;
    query.category = category;
    query.from = 1;
    query.count = 1;
    query.timeScope = SocialScoreQuery::kAllTime;
    GetSocialService().LoadScores(query, [](const std::string& error, SocialLeaderboard answer) {
        if (!error.empty())
        {
            LogWarning(Format("Failed to load scores %s", error.c_str()));
            // A failed load still answers, with an empty array, so that the caller is not left
            // waiting.
            answer.scores.clear();
        }
        else
            LogScores(answer.scores);
        ScriptingInvocation call = PlatformInvocation("ScoreLoaderCallbackWrapper");
        call.arguments.AddArray(NewScoreArray(answer.scores));
        InvokeOnAnyThread(call);
    });
}

std::intptr_t GameCenterLeaderboardLoadScores(MonoObject* leaderboard, std::string_view category, int from, int count,
                                              int playerScope, int timeScope)
{
    SocialScoreQuery query;
    query.category = category;
    query.from = from;
    query.count = count;
    query.playerScope = playerScope;
    query.timeScope = timeScope;
    return StartLeaderboardLoad(leaderboard, query);
}

std::intptr_t GameCenterLeaderboardLoadScoresWithUsers(MonoObject* leaderboard, std::string_view category,
                                                       int timeScope, std::vector<std::string> playerIDs)
{
    SocialScoreQuery query;
    query.category = category;
    query.playerIDs = std::move(playerIDs);
    query.from = 1;
    query.count = 10;
    query.playerScope = SocialScoreQuery::kEveryone;
    query.timeScope = timeScope;
    return StartLeaderboardLoad(leaderboard, query);
}

// A handle without a record, such as 0 or one already released, counts as not loading.
bool GameCenterLeaderboardIsLoading(std::intptr_t handle)
{
    const auto found = s_Leaderboards.find(handle);
    return found != s_Leaderboards.end() && found->second.isLoading;
}

// Just notes the handle under the lock, as a finalizer's thread must not touch the records;
// ReleaseDisposedLeaderboards does the rest.
void GameCenterLeaderboardDispose(std::intptr_t handle)
{
    if (handle == 0)
        return;
    const ScopedLock lock(s_DisposedMutex);
    s_Disposed.push_back(handle);
}

namespace GameCenterDetail
{
ScriptingRecordType ScoreRecord()
{
    return ScriptingRecordType(kGameCenterNamespace, "GcScoreData");
}

// A value of 5000000000 is written as high 1 and low 705032704, since 1 * 4294967296 + 705032704
// gives it back. For -1 the high half is -1 and the low half 4294967295, so the sign lives in the
// high half.
void WriteScore(ScriptingRecordWriter writer, const SocialScore& score)
{
    // The managed record holds the value as two halves, the low one read as unsigned.
    const auto bits = static_cast<std::uint64_t>(score.value);
    writer.SetString("m_Category", score.category);
    writer.SetUInt("m_ValueLow", static_cast<std::uint32_t>(bits & 0xffffffffu));
    writer.SetInt("m_ValueHigh", static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    writer.SetInt("m_Date", static_cast<std::int32_t>(score.date));
    writer.SetString("m_FormattedValue", score.formattedValue);
    writer.SetString("m_PlayerID", score.playerID);
    writer.SetInt("m_Rank", score.rank);
}

MonoArray* NewScoreArray(const std::vector<SocialScore>& scores)
{
    const ScriptingRecordType type = ScoreRecord();
    MonoArray* array = type.NewArray(scores.size());
    for (std::size_t index = 0; index < scores.size(); ++index)
        WriteScore(ScriptingRecordWriter(type, array, index), scores[index]);
    return array;
}

// Takes the whole list in one swap, so the lock is held briefly and a finalizer does not wait
// while records are erased. A handle listed twice does no harm: the second time it is either not
// found or marked again.
void ReleaseDisposedLeaderboards()
{
    std::vector<std::intptr_t> disposed;
    {
        const ScopedLock lock(s_DisposedMutex);
        disposed.swap(s_Disposed);
    }
    for (const std::intptr_t handle : disposed)
    {
        const auto found = s_Leaderboards.find(handle);
        if (found == s_Leaderboards.end())
            continue;
        // A load that runs still answers its object, and the record goes after it.
        if (found->second.isLoading)
            found->second.isDisposed = true;
        else
            s_Leaderboards.erase(found);
    }
}

// s_NextHandle is not set back, so a late answer to a forgotten load finds no record, instead of
// hitting a new one that was given the same handle.
void ForgetLeaderboards()
{
    for (auto& [handle, record] : s_Leaderboards)
    {
        // Zero means that the load was answered and its handle already freed.
        if (record.leaderboard != 0)
            ScriptingGCHandleFree(record.leaderboard);
    }
    s_Leaderboards.clear();
    const ScopedLock lock(s_DisposedMutex);
    s_Disposed.clear();
}
} // namespace GameCenterDetail
