using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.SocialPlatforms;
using VeltoEngine.SocialPlatforms.GameCenter;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class GameCenterTests
{
    readonly List<string> m_Answers = new List<string>();

    [SetUp]
    public void ForgetTheAnswers()
    {
        m_Answers.Clear();
    }

    [TearDown]
    public void SignOut()
    {
        Social.UseDevice(null, null);
    }

    // After each request: the device's answers, then the frames in which the engine hands them over one by one.
    System.Action<bool> Note(string request)
    {
        return success => m_Answers.Add(request + ":" + success);
    }

    static byte[] Photo(int width, int height, Color color)
    {
        Texture2D texture = new Texture2D(width, height);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                texture.SetPixel(x, y, color);
        }
        texture.Apply();
        return texture.EncodeToPNG();
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator WithoutAPlayerSigningInFailsAndRequestsAnswerAtOnce()
    {
        Social.UseDevice(null, null);
        GameCenterPlatform.Authenticate(null, Note("sign-in"));
        GameCenterPlatform.ReportScore(100, "easy", Note("score"));
        GameCenterPlatform.LoadScores("easy", scores => m_Answers.Add("scores:" + scores.Length));
        GameCenterPlatform.LoadAchievements(list => m_Answers.Add("achievements:" + list.Length));
        GameCenterPlatform.LoadUsers(new[] { "G:2" }, users => m_Answers.Add("users:" + users.Length));
        CollectionAssert.AreEqual(new[] { "score:False", "scores:0", "achievements:0", "users:0" }, m_Answers,
                                  "refused before asking the service");
        GameCenterPlatform.LoadFriends(null, Note("friends"));
        Assert.AreEqual("friends:False", m_Answers[4], "friends answer at once without a player");
        while (Social.Deliver())
            yield return null;

        Assert.AreEqual("sign-in:False", m_Answers[5]);
        Assert.IsFalse(GameCenterPlatform.localUser.authenticated);
        Assert.AreEqual(76, GameCenterPlatform.localUser.image.width, "the placeholder stands in for a photo");
        Assert.AreEqual(76, GameCenterPlatform.localUser.image.height);
        Assert.IsFalse(GameCenterPlatform.localUser.underage);
        Assert.AreEqual("", Social.userName);
        Assert.AreEqual(0, Social.reportedScoreCount);
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator ThePlayersOwnPhotoAndAgeComeWithTheSignIn()
    {
        Social.UseAccount("Ada", "G:7", true, Photo(5, 3, Color.red));
        GameCenterPlatform.Authenticate(null, Note("sign-in"));
        while (Social.Deliver())
            yield return null;

        CollectionAssert.AreEqual(new[] { "sign-in:True" }, m_Answers);
        Assert.IsTrue(GameCenterPlatform.localUser.underage);
        Assert.AreEqual(5, GameCenterPlatform.localUser.image.width, "the player's own photo");
        Assert.AreEqual(3, GameCenterPlatform.localUser.image.height);

        // A game without achievements answers with none.
        AchievementDescription[] none = null;
        GameCenterPlatform.LoadAchievementDescriptions(list => none = list);
        while (Social.Deliver())
            yield return null;
        Assert.IsNotNull(none, "answered");
        Assert.AreEqual(0, none.Length);
    }

    [PlayTest(MaxFrames = 12)]
    public IEnumerator ASignedInPlayersAnswersArriveOneAFrameInOrder()
    {
        Social.UseDevice("Ada", "G:7");
        GameCenterPlatform.Authenticate(null, Note("sign-in"));
        while (Social.Deliver())
            yield return null;
        Assert.IsTrue(GameCenterPlatform.localUser.authenticated);
        Assert.AreEqual("Ada", GameCenterPlatform.localUser.userName);
        Assert.AreEqual("G:7", GameCenterPlatform.localUser.id);
        Assert.IsFalse(GameCenterPlatform.localUser.underage);

        GameCenterPlatform.Authenticate(null, Note("again"));
        CollectionAssert.AreEqual(new[] { "sign-in:True", "again:True" }, m_Answers, "a signed-in player at once");
        m_Answers.Clear();
        // Requests of different kinds keep their own callbacks.
        GameCenterPlatform.ReportScore(100, "easy", Note("score"));
        GameCenterPlatform.ResetAllAchievements(Note("reset"));
        GameCenterPlatform.ReportScore(200, "easy", Note("second score"));
        Social.DeliverAnswers();
        Assert.AreEqual(3, Social.queuedAnswerCount);
        yield return new WaitForEndOfFrame();
        yield return null;
        Assert.AreEqual(1, m_Answers.Count, "one answer a frame");
        while (Social.Deliver())
            yield return null;

        // Only the latest callback of a kind is kept; it hears both answers.
        CollectionAssert.AreEqual(new[] { "second score:True", "reset:True", "second score:True" }, m_Answers);
        Assert.AreEqual(2, Social.reportedScoreCount);
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ALowerProgressIsRefusedAndFailedReportsAnswerAndMayBeTriedAgain()
    {
        Social.UseDevice("Ada", "G:7");
        GameCenterPlatform.Authenticate(null, null);
        while (Social.Deliver())
            yield return null;

        // Progress made elsewhere, which the cache takes in when it loads.
        Social.AddProgress("gems", 70);
        // The first report loads the cache; when that fails the report still answers.
        Social.FailNext("The server is busy");
        GameCenterPlatform.ReportProgress("combo", 60, Note("no cache"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("combo", 60, Note("sixty"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("combo", 50, Note("fifty"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("combo", 60, Note("sixty again"));
        while (Social.Deliver())
            yield return null;
        // A failed report leaves the progress as it was before it.
        Social.FailNext("The server is busy");
        GameCenterPlatform.ReportProgress("combo", 80, Note("eighty"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("combo", 70, Note("seventy"));
        while (Social.Deliver())
            yield return null;
        Social.FailNext("The server is busy");
        GameCenterPlatform.ReportProgress("stars", 40, Note("failed"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("stars", 40, Note("retried"));
        while (Social.Deliver())
            yield return null;
        // A completed achievement takes no further report, however high.
        GameCenterPlatform.ReportProgress("stars", 100, Note("complete"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("stars", 120, Note("beyond"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.ReportProgress("gems", 50, Note("below the service's"));
        while (Social.Deliver())
            yield return null;

        CollectionAssert.AreEqual(
            new[] { "no cache:False", "sixty:True", "fifty:False", "sixty again:False", "eighty:False", "seventy:True",
                    "failed:False", "retried:True", "complete:True", "beyond:False", "below the service's:False" },
            m_Answers);
    }

    [PlayTest(MaxFrames = 30)]
    public IEnumerator FriendsAndOtherPlayersArriveWithTheirPhotos()
    {
        Social.UseDevice("Ada", "G:7");
        Social.AddPlayer("Bo", "G:2", true, Photo(4, 2, Color.red));
        Social.AddPlayer("Cy", "G:3", false, null);
        Social.AddPlayer("Di", "G:4", true, Photo(3, 3, Color.blue));
        GameCenterPlatform.Authenticate(null, null);
        while (Social.Deliver())
            yield return null;

        GameCenterPlatform.LoadFriends(null, Note("friends"));
        UserProfile[] users = null;
        GameCenterPlatform.LoadUsers(new[] { "G:3", "G:99", "G:2" }, list => users = list);
        while (Social.Deliver())
            yield return null;

        CollectionAssert.AreEqual(new[] { "friends:True" }, m_Answers);
        UserProfile[] friends = GameCenterPlatform.localUser.friends;
        Assert.AreEqual(2, friends.Length);
        Assert.AreEqual("Bo", friends[0].userName);
        Assert.AreEqual("G:4", friends[1].id);
        Assert.IsTrue(friends[0].isFriend);
        Assert.AreEqual(UserState.Offline, friends[0].state);
        Assert.AreEqual(4, friends[0].image.width, "each friend's own photo");
        Assert.AreEqual(2, friends[0].image.height);
        Assert.AreEqual(3, friends[1].image.width);

        Assert.IsNotNull(users, "the users' callback ran");
        Assert.AreEqual(2, users.Length, "an unknown player is left out");
        Assert.AreEqual("Cy", users[0].userName);
        Assert.AreEqual(76, users[0].image.width, "no photo: the placeholder");
        Assert.AreEqual(4, users[1].image.width);

        bool answered = false;
        GameCenterPlatform.LoadUsers(new string[0], list => answered = list == users);
        Assert.IsFalse(Social.hasPendingAnswers, "no identifiers ask the device nothing");
        Assert.AreEqual(1, Social.queuedAnswerCount);
        Social.FailNext("The server is busy");
        GameCenterPlatform.LoadFriends(null, Note("failed friends"));
        while (Social.Deliver())
            yield return null;
        Assert.IsTrue(answered, "no identifiers answer with the users as they were");
        Assert.AreEqual("failed friends:False", m_Answers[1], "a failed load is not an empty list");
        Assert.AreEqual(2, GameCenterPlatform.localUser.friends.Length);

        // The friends' identifiers come, but loading the players they name fails.
        GameCenterPlatform.LoadFriends(null, Note("failed players"));
        Social.FailNext("The server is busy");
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual("failed players:False", m_Answers[2]);
    }

    [Test]
    public void AProfileOrDescriptionOutsideItsListIsLeftOut()
    {
        System.Reflection.BindingFlags hidden =
            System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static;
        System.Type platform = typeof(GameCenterPlatform);
        platform.GetMethod("ClearAchievementDescriptions", hidden).Invoke(null, new object[] { 1 });
        GcAchievementDescriptionData description = new GcAchievementDescriptionData();
        description.m_Identifier = "combo";
        foreach (int index in new[] { -1, 1, 0 })
            platform.GetMethod("SetAchievementDescription", hidden).Invoke(null, new object[] { description, index });
        Texture2D picture = new Texture2D(2, 2);
        platform.GetMethod("SetAchievementDescriptionImage", hidden).Invoke(null, new object[] { picture, 0 });
        foreach (int index in new[] { -1, 1, 5 })
            platform.GetMethod("SetAchievementDescriptionImage", hidden).Invoke(null, new object[] { null, index });
        AchievementDescription[] loaded = null;
        Social.UseDevice("Ada", "G:7");
        platform.GetMethod("ClearUsers", hidden).Invoke(null, new object[] { 1 });
        GcUserProfileData profile = new GcUserProfileData();
        profile.m_UserName = "Bo";
        platform.GetMethod("SetUser", hidden).Invoke(null, new object[] { profile, 3 });
        foreach (int index in new[] { 0, -1, 1 })
            platform.GetMethod("SetUserImage", hidden).Invoke(null, new object[] { picture, index });
        GameCenterPlatform.LoadAchievementDescriptions(list => loaded = list);
        Assert.AreEqual(0, loaded.Length, "not signed in: answered at once");
        System.Reflection.FieldInfo cache = platform.GetField("s_adCache", hidden);
        AchievementDescription[] kept = (AchievementDescription[])cache.GetValue(null);
        Assert.AreEqual(1, kept.Length);
        Assert.AreEqual("combo", kept[0].id);
        Assert.AreSame(picture, kept[0].image, "an image for an index outside the list leaves the one inside alone");
        UserProfile[] users = (UserProfile[])platform.GetField("s_users", hidden).GetValue(null);
        Assert.IsNull(users[0], "a profile outside the list is not stored, and an image for none is dropped");
        platform.GetMethod("SetUser", hidden).Invoke(null, new object[] { profile, 0 });
        foreach (int index in new[] { -1, 1 })
            platform.GetMethod("SetUserImage", hidden).Invoke(null, new object[] { picture, index });
        Assert.AreNotSame(picture, users[0].image, "an image for an index outside the list is dropped");
        Object.DestroyImmediate(picture);
    }

    // Records describe themselves by their values in a fixed order, with the separator between them.
    [Test]
    public void RecordsDescribeThemselvesByTheirValuesInOrder()
    {
        System.DateTime reported = new System.DateTime(1970, 1, 2, 3, 4, 5);
        var profile = new UserProfile("Bo", "G:2", true, UserState.Online, null);
        var description = new AchievementDescription("combo", "Combo", null, "Done", "Not yet", false, 10);
        string[][] cases = {
            new[] { new Achievement("combo", 50.0, true, false, reported).ToString(),
                    "combo | 50 | True | False | " + reported },
            new[] { description.ToString(), "combo | Combo | Done | Not yet | 10 | False" },
            new[] { profile.ToString(), "G:2 | Bo | True | " + UserState.Online },
        };
        foreach (string[] one in cases)
            Assert.AreEqual(one[1], one[0]);
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator AchievementsAreDescribedReportedReloadedAndReset()
    {
        Social.UseDevice("Ada", "G:7");
        Social.AddAchievement("combo", "Combo", 10, false, Photo(2, 2, Color.green));
        Social.AddAchievement("secret", "Secret", 50, true, null);
        Social.AddAchievement("stars", "Stars", 20, false, Photo(3, 1, Color.blue));
        GameCenterPlatform.Authenticate(null, null);
        while (Social.Deliver())
            yield return null;

        AchievementDescription[] descriptions = null;
        GameCenterPlatform.LoadAchievementDescriptions(list => descriptions = list);
        GameCenterPlatform.ReportProgress("combo", 100, Note("combo"));
        GameCenterPlatform.ReportProgress("stars", 30, Note("stars"));
        while (Social.Deliver())
            yield return null;
        Achievement[] achievements = null;
        GameCenterPlatform.LoadAchievements(list => achievements = list);
        while (Social.Deliver())
            yield return null;

        Assert.AreEqual(3, descriptions.Length);
        Assert.AreEqual("combo", descriptions[0].id);
        Assert.AreEqual("Combo", descriptions[0].title);
        Assert.AreEqual("Combo done", descriptions[0].achievedDescription);
        Assert.AreEqual("Combo to do", descriptions[0].unachievedDescription);
        Assert.AreEqual(10, descriptions[0].points);
        Assert.AreEqual(2, descriptions[0].image.width, "the image as the service has it");
        Assert.IsTrue(descriptions[1].hidden);
        Assert.IsNull(descriptions[1].image, "an achievement without an image keeps none");
        Assert.AreEqual(3, descriptions[2].image.width, "each image to its own description");
        CollectionAssert.AreEqual(new[] { "stars:True", "stars:True" }, m_Answers, "the latest callback hears both");
        Assert.AreEqual(2, achievements.Length);
        Assert.AreEqual("combo", achievements[0].id);
        Assert.IsTrue(achievements[0].completed);
        Assert.AreEqual(30.0, achievements[1].percentCompleted);
        Assert.IsFalse(achievements[1].completed);
        Assert.Less((System.DateTime.UtcNow - achievements[1].lastReportedDate).TotalMinutes, 5.0,
                    "dated when reported");
        achievements = null;
        Social.FailNext("The server is busy");
        GameCenterPlatform.LoadAchievements(list => achievements = list);
        while (Social.Deliver())
            yield return null;
        Assert.IsNotNull(achievements, "a failed load answers too");
        Assert.AreEqual(0, achievements.Length, "with an empty list");

        GameCenterPlatform.ResetAllAchievements(Note("reset"));
        GameCenterPlatform.ReportProgress("combo", 100, Note("cached"));
        while (Social.Deliver())
            yield return null;
        GameCenterPlatform.LoadAchievements(list => achievements = list);
        while (Social.Deliver())
            yield return null;
        CollectionAssert.AreEqual(new[] { "cached:False", "reset:True" }, m_Answers.GetRange(2, 2),
                                  "refused from the cache at once, which stays as it was after a reset");
        Assert.AreEqual(0, achievements.Length);
        // The load replaced the cache with what the service holds, nothing after the reset.
        GameCenterPlatform.ReportProgress("combo", 100, Note("after the load"));
        Social.FailNext("The server is busy");
        GameCenterPlatform.ResetAllAchievements(Note("failed reset"));
        while (Social.Deliver())
            yield return null;
        CollectionAssert.AreEqual(new[] { "after the load:True", "failed reset:False" }, m_Answers.GetRange(4, 2));

        // Descriptions that fail to load are none, not the ones loaded before.
        Social.FailNext("The server is busy");
        GameCenterPlatform.LoadAchievementDescriptions(list => descriptions = list);
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual(0, descriptions.Length);
    }

    [PlayTest(MaxFrames = 60)]
    public IEnumerator ScoresAreReportedAndReloadedByCategoryAndLeaderboard()
    {
        Social.UseDevice("Ada", "G:7");
        Social.AddPlayer("Bo", "G:2", true, null);
        Social.AddScore("G:2", "hard", 5000000000);
        Social.AddScore("G:3", "hard", 20);
        GameCenterPlatform.Authenticate(null, null);
        while (Social.Deliver())
            yield return null;

        GameCenterPlatform.ReportScore(3000000000, "hard", Note("score"));
        while (Social.Deliver())
            yield return null;
        Social.FailNext("The server is busy");
        GameCenterPlatform.ReportScore(10, "hard", Note("failed score"));
        while (Social.Deliver())
            yield return null;
        Score[] best = null;
        GameCenterPlatform.LoadScores("hard", list => best = list);
        Leaderboard board = GameCenterPlatform.CreateLeaderboard();
        board.id = "hard";
        board.range = new Range(2, 5);
        GameCenterPlatform.LoadScores(board, Note("board"));
        Assert.IsTrue(board.loading);
        while (Social.Deliver())
            yield return null;

        CollectionAssert.AreEqual(new[] { "score:True", "failed score:False", "board:True" }, m_Answers);
        Assert.IsFalse(board.loading);
        Assert.AreEqual(1, best.Length, "the best score only");
        Assert.AreEqual(5000000000, best[0].value);
        Assert.AreEqual("G:2", best[0].userID);
        Assert.AreEqual(1, best[0].rank);
        Assert.AreEqual(2, board.scores.Length, "ranks 2 and 3 of three");
        Assert.AreEqual(3000000000, board.scores[0].value);
        Assert.AreEqual("3000000000", board.scores[0].formattedValue);
        Assert.AreEqual("hard", board.scores[0].leaderboardID);
        Assert.Less((System.DateTime.UtcNow - board.scores[0].date).TotalMinutes, 5.0, "dated when reported");
        Assert.AreEqual(3, board.scores[1].rank);
        Assert.AreEqual(3000000000, board.localUserScore.value);
        Assert.AreEqual(2, board.localUserScore.rank);
        Assert.AreEqual(3u, board.maxRange);
        Assert.AreEqual("hard", board.title);

        Leaderboard friends = GameCenterPlatform.CreateLeaderboard();
        friends.id = "hard";
        friends.SetUserFilter(new[] { "G:3", "G:7" });
        GameCenterPlatform.LoadScores(friends, Note("filtered"));
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual(2, friends.scores.Length);
        Assert.AreEqual("G:7", friends.scores[0].userID);
        Assert.AreEqual(2u, friends.maxRange);

        // The best score of all time is an old one; today's leaderboards, with and without a filter, have none.
        Social.AddScoreDated("G:2", "old", 40, 86400);
        Score[] old = null;
        GameCenterPlatform.LoadScores("old", list => old = list);
        Leaderboard today = GameCenterPlatform.CreateLeaderboard();
        today.id = "old";
        today.timeScope = TimeScope.Today;
        GameCenterPlatform.LoadScores(today, Note("today"));
        while (Social.Deliver())
            yield return null;
        // The best of the local player's friends, and the player.
        Leaderboard top = GameCenterPlatform.CreateLeaderboard();
        top.id = "hard";
        top.range = new Range(1, 1);
        top.userScope = UserScope.FriendsOnly;
        GameCenterPlatform.LoadScores(top, Note("top"));
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual(1, top.scores.Length);
        Assert.AreEqual(2u, top.maxRange);
        Leaderboard todayFiltered = GameCenterPlatform.CreateLeaderboard();
        todayFiltered.id = "old";
        todayFiltered.timeScope = TimeScope.Today;
        todayFiltered.SetUserFilter(new[] { "G:2" });
        GameCenterPlatform.LoadScores(todayFiltered, Note("today filtered"));
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual(1, old.Length);
        Assert.AreEqual(40, old[0].value);
        Assert.AreEqual(0, today.scores.Length);
        Assert.AreEqual(0, todayFiltered.scores.Length);

        // A failed load answers the leaderboard's caller, and the leaderboard is no longer loading.
        Leaderboard failed = GameCenterPlatform.CreateLeaderboard();
        failed.id = "hard";
        Social.FailNext("The server is busy");
        GameCenterPlatform.LoadScores(failed, Note("failed"));
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual("failed:False", m_Answers[m_Answers.Count - 1]);
        Assert.IsFalse(failed.loading);

        // A leaderboard let go of while it loads still gets its answer.
        Leaderboard dropped = GameCenterPlatform.CreateLeaderboard();
        dropped.id = "hard";
        GameCenterPlatform.LoadScores(dropped, Note("dropped"));
        var boards = (List<GcLeaderboard>)typeof(GameCenterPlatform)
                         .GetField("m_GcBoards", System.Reflection.BindingFlags.NonPublic |
                                                     System.Reflection.BindingFlags.Static)
                         .GetValue(null);
        boards[boards.Count - 1].Dispose();
        yield return null;
        yield return null;
        while (Social.Deliver())
            yield return null;
        Assert.AreEqual("dropped:True", m_Answers[m_Answers.Count - 1]);
        Assert.AreEqual(3, dropped.scores.Length);
    }

    [Test]
    public void ANewLeaderboardAsksForTheTopTenOfAllTimeEverywhere()
    {
        Leaderboard board = GameCenterPlatform.CreateLeaderboard();

        Assert.AreEqual(1, board.range.from);
        Assert.AreEqual(10, board.range.count);
        Assert.AreEqual(UserScope.Global, board.userScope);
        Assert.AreEqual(TimeScope.AllTime, board.timeScope);
        Assert.IsFalse(board.loading);
    }

    [Test]
    public void ScoreRecordsJoinTheirHalvesAndDatesCountFrom1970()
    {
        GcScoreData data = new GcScoreData();
        data.m_ValueLow = -1294967296;
        data.m_ValueHigh = 0;
        data.m_Date = 0;
        Assert.AreEqual(3000000000, data.ToScore().value);
        Assert.AreEqual(new System.DateTime(1970, 1, 1), data.ToScore().date);
        data.m_ValueLow = 0;
        data.m_ValueHigh = -1;
        Assert.AreEqual(-4294967296, data.ToScore().value);
        GcAchievementData achievement = new GcAchievementData();
        achievement.m_LastReportedDate = 86400;
        Assert.AreEqual(new System.DateTime(1970, 1, 2), achievement.ToAchievement().lastReportedDate);
    }
}
}
