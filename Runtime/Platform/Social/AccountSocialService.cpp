/*
 * Answers game service requests from memory. A request works out its result at once, changes the
 * store if it reports something, and queues a closure holding the result; the caller's completion
 * runs only when DeliverAnswers is called. Before that, TakeFailure decides whether the request
 * fails, and an empty error string stands for success throughout. Later requests therefore see a
 * reported score or achievement even before its own completion has run.
 */
#include "Platform/Social/AccountSocialService.h"

#include "Core/Log/Console.h"

#include <algorithm>

namespace
{
// Given by Authenticate when no account is set; the other requests give kNotSignedIn instead.
constexpr const char* kNoAccount = "The requested operation could not be completed because no player is signed in";
constexpr const char* kNotSignedIn = "The requested operation could not be completed because the local player has "
                                     "not been authenticated";
constexpr const char* kUnknownPlayer = "The requested player could not be found";
constexpr const char* kNoPhoto = "The player has not set up a photo";
constexpr const char* kUnknownAchievement = "The requested achievement could not be found";
constexpr const char* kNoImage = "The achievement has no image";
constexpr double kCompleted = 100.0;
constexpr std::int64_t kSecondsADay = 24 * 60 * 60;
constexpr std::int64_t kSecondsAWeek = 7 * kSecondsADay;
// Not owned. While it is null, GetSocialService falls back to its own instance.
SocialService* s_Service = nullptr;

// Whether a score dated `date` lies in the query's time scope, as seen at `now`.
bool IsInTimeScope(std::int64_t date, int timeScope, std::int64_t now)
{
    // The scopes are windows that roll back from `now`, not calendar days or weeks. With `now` at
    // 200000, a score dated 113601 is 86399 seconds old and counts as today's; one dated 113600 is
    // 86400 seconds old and does not. A date later than `now` gives a negative age and passes.
    if (timeScope == SocialScoreQuery::kToday)
        return now - date < kSecondsADay;
    if (timeScope == SocialScoreQuery::kWeek)
        return now - date < kSecondsAWeek;
    return true;
}
} // namespace

void AccountSocialService::SetAccount(SocialPlayer player, std::vector<std::uint8_t> photo)
{
    m_Account = StoredPlayer{std::move(player), false, std::move(photo)};
}

void AccountSocialService::AddPlayer(SocialPlayer player, bool isFriend, std::vector<std::uint8_t> photo)
{
    m_Players.push_back({std::move(player), isFriend, std::move(photo)});
}

void AccountSocialService::AddAchievementDescription(SocialAchievementDescription description,
                                                     std::vector<std::uint8_t> image)
{
    m_Descriptions.push_back({std::move(description), std::move(image)});
}

// Fills in what the caller left out: a date of 0 becomes the clock's time, and an empty text
// becomes the plain number, so 1500 reads "1500". Scores are appended and none is replaced;
// RankScores picks the best later.
void AccountSocialService::AddScore(SocialScore score)
{
    if (score.date == 0)
        score.date = m_Clock();
    if (score.formattedValue.empty())
        score.formattedValue = std::to_string(score.value);
    m_Scores.push_back(std::move(score));
}

// Needs both a successful sign-in and an account. The pointer leads into m_Account, so it must not
// be kept across a SetAccount.
const SocialPlayer* AccountSocialService::GetLocalPlayer() const
{
    return m_IsSignedIn && m_Account ? &m_Account->player : nullptr;
}

// Looks at the account first, signed in or not, so it hides a stored player with the same
// identifier. The result points into m_Account or m_Players, and an AddPlayer may move the
// latter's elements.
const AccountSocialService::StoredPlayer* AccountSocialService::FindPlayer(std::string_view playerID) const
{
    if (m_Account && m_Account->player.playerID == playerID)
        return &*m_Account;
    const auto found = std::find_if(m_Players.begin(), m_Players.end(), [playerID](const StoredPlayer& stored) {
        return stored.player.playerID == playerID;
    });
    return found != m_Players.end() ? &*found : nullptr;
}

std::string AccountSocialService::TakeFailure(bool needsPlayer)
{
    // A queued reason goes before the sign-in check and is used up by one request, whichever comes
    // first, Authenticate included. With two reasons queued, the next two requests fail in that
    // order and the third is judged on the sign-in alone.
    if (!m_Failures.empty())
    {
        std::string reason = std::move(m_Failures.front());
        m_Failures.pop_front();
        return reason;
    }
    if (needsPlayer && GetLocalPlayer() == nullptr)
        return kNotSignedIn;
    return {};
}

void AccountSocialService::Answer(std::function<void()> answer)
{
    m_Answers.push_back(std::move(answer));
}

void AccountSocialService::Authenticate(Completion completion)
{
    std::string error = TakeFailure(false);
    if (error.empty() && !m_Account)
        error = kNoAccount;
    // Takes effect now, not when the completion runs. A failed attempt also signs out a player who
    // was signed in before. It has to read `error` before the next statement moves it away.
    m_IsSignedIn = error.empty();
    Answer([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void AccountSocialService::LoadFriends(IdentifiersCompletion completion)
{
    std::string error = TakeFailure(true);
    std::vector<std::string> friends;
    for (const StoredPlayer& stored : m_Players)
    {
        // On failure the loop adds nothing, so the completion gets the error with an empty list.
        if (error.empty() && stored.isFriend)
            friends.push_back(stored.player.playerID);
    }
    Answer([completion = std::move(completion), error = std::move(error), friends = std::move(friends)]() mutable {
        completion(error, std::move(friends));
    });
}

void AccountSocialService::LoadPlayers(const std::vector<std::string>& playerIDs, PlayersCompletion completion)
{
    std::string error = TakeFailure(true);
    std::vector<SocialPlayer> players;
    for (const std::string& playerID : playerIDs)
    {
        // Identifiers that are not found are left out without an error, so the result may be
        // shorter than the request and must be matched by playerID, not by position. Those found
        // keep the order asked for.
        const StoredPlayer* stored = error.empty() ? FindPlayer(playerID) : nullptr;
        if (stored != nullptr)
            players.push_back(stored->player);
    }
    // The closure is mutable so that it can move its captured list into the completion; it can
    // therefore hand over its result only once, which DeliverAnswers respects.
    Answer([completion = std::move(completion), error = std::move(error), players = std::move(players)]() mutable {
        completion(error, std::move(players));
    });
}

void AccountSocialService::LoadPhoto(std::string_view playerID, ImageCompletion completion)
{
    SocialImage image;
    image.error = TakeFailure(true);
    const StoredPlayer* stored = image.error.empty() ? FindPlayer(playerID) : nullptr;
    // When TakeFailure gave a reason, `stored` is null and none of the three branches runs, so
    // that reason stands.
    if (image.error.empty() && stored == nullptr)
        image.error = kUnknownPlayer;
    else if (stored != nullptr && stored->photo.empty())
    {
        image.error = kNoPhoto;
        // Tells a known player without a photo from the other failures, which set only the error
        // text.
        image.hasNoPhoto = true;
    }
    else if (stored != nullptr)
        image.png = stored->photo;
    Answer([completion = std::move(completion), image = std::move(image)]() mutable { completion(std::move(image)); });
}

void AccountSocialService::LoadAchievementDescriptions(DescriptionsCompletion completion)
{
    std::string error = TakeFailure(true);
    std::vector<SocialAchievementDescription> descriptions;
    for (const StoredDescription& stored : m_Descriptions)
    {
        if (error.empty())
            descriptions.push_back(stored.description);
    }
    Answer([completion = std::move(completion), error = std::move(error),
            descriptions = std::move(descriptions)]() mutable { completion(error, std::move(descriptions)); });
}

void AccountSocialService::LoadAchievementImage(std::string_view identifier, ImageCompletion completion)
{
    SocialImage image;
    image.error = TakeFailure(true);
    // The first description with this identifier wins if it was added twice.
    const auto stored = std::find_if(m_Descriptions.begin(), m_Descriptions.end(), [identifier](const auto& entry) {
        return entry.description.identifier == identifier;
    });
    if (image.error.empty() && stored == m_Descriptions.end())
        image.error = kUnknownAchievement;
    else if (image.error.empty() && stored->image.empty())
        image.error = kNoImage;
    else if (image.error.empty())
        image.png = stored->image;
    Answer([completion = std::move(completion), image = std::move(image)]() mutable { completion(std::move(image)); });
}

void AccountSocialService::LoadAchievements(AchievementsCompletion completion)
{
    std::string error = TakeFailure(true);
    std::vector<SocialAchievement> achievements;
    // The map hands the achievements over sorted by identifier, not in the order they were
    // reported.
    for (const auto& [identifier, achievement] : m_Achievements)
    {
        if (error.empty())
            achievements.push_back(achievement);
    }
    Answer([completion = std::move(completion), error = std::move(error),
            achievements = std::move(achievements)]() mutable { completion(error, std::move(achievements)); });
}

void AccountSocialService::ReportAchievement(std::string_view identifier, double percentComplete, bool /*showsBanner*/,
                                             Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
    {
        // Creates the entry on the first report; the identifier need not have a description in the
        // store.
        SocialAchievement& achievement = m_Achievements[std::string(identifier)];
        achievement.identifier = identifier;
        // Progress never goes back: a report of 40 followed by one of 25 leaves 40, and a later
        // 100 completes the achievement for good, until a reset. The date moves on with each
        // successful report, even one that brings no progress.
        achievement.percentComplete = std::max(achievement.percentComplete, percentComplete);
        achievement.isCompleted = achievement.percentComplete >= kCompleted;
        achievement.lastReportedDate = m_Clock();
    }
    Answer([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

void AccountSocialService::ReportScore(std::int64_t value, std::string_view category, Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
    {
        SocialScore score;
        score.category = category;
        score.value = value;
        // The dereference relies on TakeFailure(true) having checked that a player is signed in.
        score.playerID = GetLocalPlayer()->playerID;
        AddScore(std::move(score));
    }
    Answer([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

// Filters the scores first and only then takes each player's best, so a query for the week ranks
// the best of that week, not of all time. For example, A with 50, B with 70 and A with 60 leave A
// at 60 and B at 70, which gives B rank 1 and A rank 2.
std::vector<SocialScore> AccountSocialService::RankScores(const SocialScoreQuery& query) const
{
    const std::int64_t now = m_Clock();
    const SocialPlayer* local = GetLocalPlayer();
    // A list of players in the query overrides its player scope. Without one, the friends scope
    // admits stored friends and also the local player, whose own entry is not marked as a friend.
    const auto isAsked = [&](const std::string& playerID) {
        if (!query.playerIDs.empty())
            return std::find(query.playerIDs.begin(), query.playerIDs.end(), playerID) != query.playerIDs.end();
        if (query.playerScope != SocialScoreQuery::kFriendsOnly || (local != nullptr && local->playerID == playerID))
            return true;
        const StoredPlayer* stored = FindPlayer(playerID);
        return stored != nullptr && stored->isFriend;
    };
    std::map<std::string, SocialScore> best;
    for (const SocialScore& score : m_Scores)
    {
        if (score.category != query.category || !IsInTimeScope(score.date, query.timeScope, now) ||
            !isAsked(score.playerID))
            continue;
        const auto [entry, isNew] = best.emplace(score.playerID, score);
        // Strictly greater, so of a player's equal scores the one added first stays.
        if (!isNew && score.value > entry->second.value)
            entry->second = score;
    }
    std::vector<SocialScore> ranked;
    for (auto& [playerID, score] : best)
        ranked.push_back(std::move(score));
    // Equal values keep the earlier score ahead.
    std::stable_sort(ranked.begin(), ranked.end(), [](const SocialScore& a, const SocialScore& b) {
        // Scores equal in both value and date keep the map's order, by playerID, because the sort
        // is stable; the ranking is thus the same on every call.
        return a.value != b.value ? a.value > b.value : a.date < b.date;
    });
    // Ranks are positions and are not shared: two players with equal values get, say, 1 and 2.
    for (std::size_t index = 0; index < ranked.size(); ++index)
        ranked[index].rank = static_cast<int>(index) + 1;
    return ranked;
}

void AccountSocialService::LoadScores(const SocialScoreQuery& query, LeaderboardCompletion completion)
{
    std::string error = TakeFailure(true);
    SocialLeaderboard leaderboard;
    if (error.empty())
    {
        std::vector<SocialScore> ranked = RankScores(query);
        const std::string& localID = GetLocalPlayer()->playerID;
        for (const SocialScore& score : ranked)
        {
            // Set whether or not the local player's rank falls in the range asked for, as long as
            // the query's filters let the score through.
            if (score.playerID == localID)
                leaderboard.localPlayerScore = score;
            // With `from` 2 and `count` 3 this keeps ranks 2, 3 and 4. Comparing the distance from
            // `from` avoids the sum of the two, which a very large count could overflow.
            if (score.rank >= query.from && score.rank - query.from < query.count)
                leaderboard.scores.push_back(score);
        }
        // Counts all players ranked for the query, not just those returned, so a caller can tell
        // how far it may page.
        leaderboard.maxRange = static_cast<std::uint32_t>(ranked.size());
        leaderboard.title = query.category;
    }
    Answer([completion = std::move(completion), error = std::move(error),
            leaderboard = std::move(leaderboard)]() mutable { completion(error, std::move(leaderboard)); });
}

// Forgets reported progress only; descriptions and scores stay.
void AccountSocialService::ResetAchievements(Completion completion)
{
    std::string error = TakeFailure(true);
    if (error.empty())
        m_Achievements.clear();
    Answer([completion = std::move(completion), error = std::move(error)] { completion(error); });
}

// Prints a line in place of a screen. Neither Show call asks TakeFailure, so a queued reason stays
// for the next real request and no sign-in is needed.
void AccountSocialService::ShowAchievements()
{
    PrintConsole("Game service: achievements shown\n");
}

void AccountSocialService::ShowLeaderboard(std::string_view category, std::optional<int> timeScope)
{
    const std::string name(category.empty() ? "every leaderboard" : category);
    if (timeScope)
        PrintConsole("Game service: %s shown for time scope %d\n", name.c_str(), *timeScope);
    else
        PrintConsole("Game service: %s shown\n", name.c_str());
}

void AccountSocialService::DeliverAnswers()
{
    // An answer may make new requests, which are answered at the next delivery.
    std::vector<std::function<void()>> answers;
    // Empties the member before any answer runs: a request made inside an answer appends to
    // m_Answers, which would invalidate the loop if it walked that vector. HasPendingAnswers then
    // tells of those new requests alone.
    answers.swap(m_Answers);
    for (auto& answer : answers)
        answer();
}

SocialService& GetSocialService()
{
    // Built on the first call and kept for the run, so what it stores is still there when a
    // service set in between is taken away again.
    static AccountSocialService s_Fallback;
    return s_Service != nullptr ? *s_Service : s_Fallback;
}

// Takes no ownership: the service must stay alive until another one, or null for the fallback, is
// set. Answers still queued in the previous service are not carried over.
void SetSocialService(SocialService* service)
{
    s_Service = service;
}
