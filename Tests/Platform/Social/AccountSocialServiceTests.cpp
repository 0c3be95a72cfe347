// The game service of the drivers: without a player everything that needs one fails with the service's reason; a
// replay signs players in and makes requests fail.
#include "Platform/Replay/ReplayDevice.h"
#include "Platform/Social/AccountSocialService.h"
#include "Tests/Support/QuietEventSink.h"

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
    // Kept in the order the completions are called, so an index here matches the order in which
    // answers arrived, not just which request was made.
    std::vector<std::string> given;
    // The returned function holds a pointer to this object, so the Answers must outlive each
    // request it is handed to. An empty error string means success and is noted as "ok".
    SocialService::Completion Note()
    {
        return [this](const std::string& error) { given.push_back(error.empty() ? "ok" : error); };
    }
};

// Three requests are made with no account set. Each must still be answered once, but not before
// DeliverAnswers runs, so a caller never sees its completion run inside the request itself.
TEST(AccountSocialServiceTests, WithoutAPlayerSigningInAndReportsFailAndNothingIsKept)
{
    AccountSocialService service;
    Answers answers;
    service.Authenticate(answers.Note());
    service.ReportScore(1200, "easy", answers.Note());
    service.ReportAchievement("first-clear", 100.0, false, answers.Note());
    EXPECT_THAT(answers.given, IsEmpty()) << "answers come when the device delivers them";
    service.DeliverAnswers();

    // Stops the test here when the count is wrong, since the lines below index into the list.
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
    // Set after Authenticate was asked for but before its answer is delivered. The failure belongs
    // to the next request made, the report of 10, and leaves both the waiting sign-in and the
    // later report of 20 alone.
    service.FailNextRequest("The server is busy");
    service.ReportScore(10, "easy", answers.Note());
    service.ReportScore(20, "easy", answers.Note());
    // A lower report must not take progress back: 50 and then 20 leaves 50. Both reports are still
    // answered with "ok".
    service.ReportAchievement("combo", 50.0, true, answers.Note());
    service.ReportAchievement("combo", 20.0, true, answers.Note());
    service.DeliverAnswers();

    EXPECT_THAT(answers.given, ElementsAre("ok", "The server is busy", "ok", "ok", "ok"));
    ASSERT_NE(service.GetLocalPlayer(), nullptr);
    EXPECT_EQ(service.GetLocalPlayer()->alias, "Ada");
    // The failed report of 10 leaves nothing behind, so the 20 is the single score, filed under
    // the signed-in player's ID.
    ASSERT_EQ(service.GetScores().size(), 1u);
    EXPECT_EQ(service.GetScores()[0].value, 20);
    EXPECT_EQ(service.GetScores()[0].playerID, "G:1");
    EXPECT_EQ(service.GetAchievements().at("combo").percentComplete, 50.0);
    EXPECT_FALSE(service.GetAchievements().at("combo").isCompleted);
}

// A fixed present in seconds. Scores are dated by their distance from it, which keeps the day and
// week cases the same whenever the test runs.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::int64_t kDay = 24 * 60 * 60;

// Ranks the store's scores for a query: the player IDs in rank order, the local player's rank, the range's size.
struct Ranking
{
    std::vector<std::string> playerIDs;
    int localRank = 0;
    std::uint32_t maxRange = 0;
};

Ranking Rank(AccountSocialService& service, const SocialScoreQuery& query)
{
    Ranking ranking;
    // The completion writes into a local by reference, so the answers have to be delivered before
    // this function returns. It also expects an empty error, so a query that finds no scores must
    // still succeed.
    service.LoadScores(query, [&ranking](const std::string& error, SocialLeaderboard leaderboard) {
        EXPECT_EQ(error, "");
        // The rank goes into the text beside the ID, as in "G:2#2", to show that a range starting
        // at 2 keeps its true rank instead of counting from 1 again.
        for (const SocialScore& score : leaderboard.scores)
            ranking.playerIDs.push_back(score.playerID + "#" + std::to_string(score.rank));
        // Zero stands for a local player without a score in the answer; real ranks start at 1.
        ranking.localRank = leaderboard.localPlayerScore ? leaderboard.localPlayerScore->rank : 0;
        ranking.maxRange = leaderboard.maxRange;
    });
    service.DeliverAnswers();
    return ranking;
}

SocialScore ScoreOf(std::string playerID, std::int64_t value, std::int64_t date)
{
    SocialScore score;
    score.category = "hard";
    score.value = value;
    score.date = date;
    score.playerID = std::move(playerID);
    return score;
}

TEST(AccountSocialServiceTests, LeaderboardsRankEachPlayersBestScoreInTheQuerysScope)
{
    AccountSocialService service;
    service.SetClock([] { return kNow; });
    service.SetAccount({.alias = "Ada", .playerID = "G:1", .isUnderage = false});
    service.AddPlayer({.alias = "Bo", .playerID = "G:2", .isUnderage = false}, true);
    service.AddPlayer({.alias = "Cy", .playerID = "G:3", .isUnderage = false}, false);
    // Signing in comes before the queries because the expected local ranks are those of the
    // signed-in player, G:1.
    service.Authenticate([](const std::string&) {});
    service.DeliverAnswers();
    // G:2 and G:3 each have an older, better score and a recent, worse one, so the order changes
    // with the time scope. All time compares 5000, 900 and 500; a week drops the 5000 of 30 days
    // ago and gives 900, 700, 500; today also drops the 900 of 3 days ago and gives 700, 500, 400.
    service.AddScore(ScoreOf("G:1", 500, kNow - 10));
    service.AddScore(ScoreOf("G:2", 900, kNow - 3 * kDay));
    service.AddScore(ScoreOf("G:2", 400, kNow - 20));
    service.AddScore(ScoreOf("G:3", 700, kNow - 30));
    service.AddScore(ScoreOf("G:3", 5000, kNow - 30 * kDay));

    // `from` counts ranks from 1, and an empty `filter` leaves no player out. `localRank` and
    // `maxRange` describe the whole ranking before the range is cut: asking for one score from
    // rank 2 returns G:2 alone, yet the local rank is 3 and the size 3. Scope and filter act
    // earlier, so naming G:1 and G:3 moves G:1 up from 3 to 2.
    struct Case
    {
        const char* name;
        int from;
        int count;
        int playerScope;
        int timeScope;
        std::vector<std::string> filter;
        std::vector<std::string> expected;
        int localRank;
        std::uint32_t maxRange;
    };
    const std::vector<Case> cases = {
        {"all time",
         1,
         10,
         SocialScoreQuery::kEveryone,
         SocialScoreQuery::kAllTime,
         {},
         {"G:3#1", "G:2#2", "G:1#3"},
         3,
         3},
        {"a week keeps the older best of a week",
         1,
         10,
         SocialScoreQuery::kEveryone,
         SocialScoreQuery::kWeek,
         {},
         {"G:2#1", "G:3#2", "G:1#3"},
         3,
         3},
        {"today", 1, 10, SocialScoreQuery::kEveryone, SocialScoreQuery::kToday, {}, {"G:3#1", "G:1#2", "G:2#3"}, 2, 3},
        {"friends and the player",
         1,
         10,
         SocialScoreQuery::kFriendsOnly,
         SocialScoreQuery::kAllTime,
         {},
         {"G:2#1", "G:1#2"},
         2,
         2},
        {"a range past the first rank",
         2,
         1,
         SocialScoreQuery::kEveryone,
         SocialScoreQuery::kAllTime,
         {},
         {"G:2#2"},
         3,
         3},
        {"named players only",
         1,
         10,
         SocialScoreQuery::kEveryone,
         SocialScoreQuery::kAllTime,
         {"G:1", "G:3"},
         {"G:3#1", "G:1#2"},
         2,
         2},
    };
    for (const Case& entry : cases)
    {
        SocialScoreQuery query;
        query.category = "hard";
        query.from = entry.from;
        query.count = entry.count;
        query.playerScope = entry.playerScope;
        query.timeScope = entry.timeScope;
        query.playerIDs = entry.filter;
        const Ranking ranking = Rank(service, query);
        EXPECT_EQ(ranking.playerIDs, entry.expected) << entry.name;
        EXPECT_EQ(ranking.localRank, entry.localRank) << entry.name;
        EXPECT_EQ(ranking.maxRange, entry.maxRange) << entry.name;
    }
    // Scores of another category must not leak in: all those added above are under "hard".
    SocialScoreQuery other;
    other.category = "easy";
    EXPECT_TRUE(Rank(service, other).playerIDs.empty());
}

TEST(AccountSocialServiceTests, AReplaySignsAPlayerInAndFailsRequests)
{
    ReplayDevice device;
    ASSERT_EQ(device.Parse("gamecenter fail Try again later\ngamecenter player Ada G:42 underage\n"
                           "gamecenter friend Bo G:2\ngamecenter other Cy G:3\ngamecenter score G:2 hard 900\n"
                           "gamecenter achievement combo 10 Full combo\n",
                           "run"),
              "");
    // Missing words, an unknown last word and values that are not numbers are each refused. A new
    // device per line keeps the reported line number at 1.
    for (const char* line :
         {"gamecenter player Ada", "gamecenter player Ada G:1 adult", "gamecenter fail", "gamecenter",
          "gamecenter friend Bo", "gamecenter score G:2 hard", "gamecenter score G:2 hard x",
          "gamecenter achievement combo ten Full combo", "gamecenter achievement combo 10"})
    {
        ReplayDevice wrong;
        EXPECT_THAT(wrong.Parse(line, "run"), HasSubstr("run line 1: ")) << line;
    }

    QuietEventSink sink;
    // Runs the script's commands, which have to take effect before the requests below are made.
    // The next pump delivers the answers to those requests.
    device.PumpEvents(sink);
    SocialService& service = device.GetServices().social;
    Answers answers;
    // The scripted failure is used up by the first attempt, so the second, made before either is
    // answered, signs the player in.
    service.Authenticate(answers.Note());
    service.Authenticate(answers.Note());
    device.PumpEvents(sink);

    EXPECT_THAT(answers.given, ElementsAre("Try again later", "ok"));
    ASSERT_NE(service.GetLocalPlayer(), nullptr);
    EXPECT_EQ(service.GetLocalPlayer()->playerID, "G:42");
    EXPECT_TRUE(service.GetLocalPlayer()->isUnderage);

    // All four completions append to this one list, so the final check covers the order of the
    // answers as well as their content.
    std::vector<std::string> seen;
    service.LoadFriends([&seen](const std::string&, std::vector<std::string> friends) {
        seen.insert(seen.end(), friends.begin(), friends.end());
    });
    // G:3 was scripted as "other", so it is missing from the friends' IDs but can still be looked
    // up by ID.
    service.LoadPlayers({"G:3"}, [&seen](const std::string&, std::vector<SocialPlayer> players) {
        for (const SocialPlayer& player : players)
            seen.push_back(player.alias);
    });
    service.LoadAchievementDescriptions([&seen](const std::string&, std::vector<SocialAchievementDescription> list) {
        for (const SocialAchievementDescription& description : list)
            seen.push_back(description.title + "/" + std::to_string(description.maximumPoints));
    });
    SocialScoreQuery query;
    query.category = "hard";
    service.LoadScores(query, [&seen](const std::string&, SocialLeaderboard leaderboard) {
        for (const SocialScore& score : leaderboard.scores)
            seen.push_back(score.playerID + "=" + score.formattedValue);
    });
    // One pump delivers all four waiting answers, in the order they were asked for.
    device.PumpEvents(sink);
    EXPECT_THAT(seen, ElementsAre("G:2", "Cy", "Full combo/10", "G:2=900"));
}
} // namespace
