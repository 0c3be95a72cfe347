using System.Collections;
using System.Collections.Generic;
using System.Linq;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Server
{
// Bad replies, the reply cache and the stall limit: every request still ends in exactly one callback, and what the
// player has saved stays as it was.
public class APIClientFailureTests
{
    const int NetworkFrames = 200000;
    const string CachedProfile = "{\"name\":\"Ann\",\"stamina\":2,\"nextStaminaTime\":4000000000,\"timeStamp\":5}";

    readonly List<MorikAPIResponse> replies = new List<MorikAPIResponse>();

    [SetUp]
    public void Open()
    {
        GameData.Open();
        SaveData.SetPlayerId("player");
        DatabaseAccessor.SaveUserInfo(CachedProfile);
        ServerTime.Instance.Stamina = new StaminaInfo(2, 4000000000);
        replies.Clear();
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    void Receive(MorikAPIResponse reply)
    {
        replies.Add(reply);
    }

    IEnumerator Settle(int count)
    {
        while (replies.Count < count)
            yield return null;
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
    }

    static string Deep(int depth)
    {
        return new string('[', depth) + new string(']', depth);
    }

    public struct BadReply
    {
        public string name;
        public int status;
        public string body;
        public ApiErrorCode code;
        public MorikErrorHandleType handling;
        public string message;
    }

    static BadReply Bad(string name, int status, string body, ApiErrorCode code, MorikErrorHandleType handling,
                        string message = null)
    {
        return new BadReply { name = name, status = status, body = body, code = code, handling = handling,
                              message = message };
    }

    static readonly BadReply[] BadReplies = {
        Bad("not json", 200, "<html>busy</html>", ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle),
        Bad("wrong shape", 200, "[1, 2]", ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle),
        Bad("wrong type", 200, "{\"stamina\":\"full\"}", ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle),
        Bad("deeply nested", 200, "{\"cards\":" + Deep(5000) + "}", ApiErrorCode.InvalidReply,
            MorikErrorHandleType.ReturnToTitle),
        Bad("empty", 200, "", ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle),
        Bad("error list", 200, "{\"errors\":[\"No such player.\"],\"resultCode\":404,\"stamina\":0}",
            ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle, "No such player."),
        Bad("error list with the server's own failure", 200, "{\"errors\":[\"Trace.\"],\"resultCode\":500,\"stamina\":0}",
            ApiErrorCode.ServerError, MorikErrorHandleType.ReturnToTitle, ServerTexts.Get(ServerTexts.ServerErrorKey)),
        Bad("error list with an odd code", 200, "{\"errors\":[\"Later.\"],\"resultCode\":403,\"stamina\":0}",
            ApiErrorCode.OtherStatus, MorikErrorHandleType.ReturnToTitle, "Later."),
        Bad("bad request", 400, "{\"errors\":[\"x\"],\"stamina\":0}", ApiErrorCode.BadRequest,
            MorikErrorHandleType.ShowMessage, ServerTexts.Get(ServerTexts.BadRequestKey)),
        Bad("unauthorised", 401, "", ApiErrorCode.BadRequest, MorikErrorHandleType.ShowMessage,
            ServerTexts.Get(ServerTexts.UnauthorizedKey)),
        Bad("forbidden", 403, "", ApiErrorCode.OtherStatus, MorikErrorHandleType.ReturnToTitle,
            ServerTexts.Get(ServerTexts.OtherStatusKey)),
        Bad("not found", 404, "nothing", ApiErrorCode.InvalidReply, MorikErrorHandleType.ReturnToTitle,
            ServerTexts.Get(ServerTexts.NotFoundKey)),
        Bad("server error", 500, "<html>oops</html>", ApiErrorCode.ServerError, MorikErrorHandleType.ReturnToTitle,
            ServerTexts.Get(ServerTexts.ServerErrorKey)),
        Bad("unavailable", 503, "{\"stamina\":0}", ApiErrorCode.ServiceUnavailable, MorikErrorHandleType.ReturnToTitle,
            ServerTexts.Get(ServerTexts.UnavailableKey)),
    };

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator EveryBadReplyGivesOneFailedCallbackAndKeepsTheSavedProfile()
    {
        APIClient client = APIClient.Instance;
        for (int index = 0; index < BadReplies.Length; ++index)
        {
            BadReply bad = BadReplies[index];
            WebServer.ServeStatus("/api/profile", bad.status, Encoding.UTF8.GetBytes(bad.body));
            client.Request05(Receive, false, false);
            IEnumerator settle = Settle(index + 1);
            while (settle.MoveNext())
                yield return settle.Current;

            Assert.AreEqual(index + 1, replies.Count, bad.name + ": one callback");
            MorikAPIResponse reply = replies[index];
            Assert.IsFalse(reply.Success, bad.name);
            Assert.AreEqual(bad.code, reply.ErrorCode, bad.name);
            Assert.AreEqual(bad.handling, reply.HandleType, bad.name);
            Assert.IsNotEmpty(reply.Message, bad.name);
            if (bad.message != null)
                Assert.AreEqual(bad.message, reply.Message, bad.name);
            Assert.AreEqual(2, ServerTime.Instance.Stamina.stamina, bad.name + ": the keeper's stamina stays");
            // Mapping the cached profile hands its stamina to the keeper, so it is read after the keeper's.
            Assert.AreEqual(2, DatabaseAccessor.LoadUserInfo().stamina, bad.name + ": the cached profile stays");
            Assert.AreEqual(0u, SaveData.GetProfileTimeStamp(), bad.name + ": no time stamp is taken");
        }

        // A stamina reply that fails changes neither the keeper's record nor the cached profile.
        WebServer.ServeStatus("/api/stamina", 500, Encoding.UTF8.GetBytes("{\"stamina\":0}"));
        client.Request08(0, Receive, false);
        IEnumerator last = Settle(BadReplies.Length + 1);
        while (last.MoveNext())
            yield return last.Current;
        Assert.IsFalse(replies.Last().Success);
        Assert.AreEqual(2, ServerTime.Instance.Stamina.stamina);
        Assert.AreEqual(2, DatabaseAccessor.LoadUserInfo().stamina);
    }

    // A good reply's error list is judged by its first text and the server's result code; a reply judged a failure
    // keeps nothing of what it carries: no player identifier, no new card.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AnErrorListIsJudgedByItsResultCodeAndAFailedReplyKeepsNothing()
    {
        var cases = new[] {
            new { name = "an empty first text", path = "api/invite", body = "{\"errors\":[\"\"],\"resultCode\":500}",
                  success = true, message = "" },
            new { name = "result code 200", path = "api/invite",
                  body = "{\"errors\":[\"Welcome back.\"],\"resultCode\":200}", success = true, message = "Welcome back." },
            new { name = "a refused registration", path = "api/register",
                  body = "{\"errors\":[\"Name taken.\"],\"resultCode\":400,\"playerId\":\"someone\"}", success = false,
                  message = "Name taken." },
            new { name = "a refused reward", path = "api/reward",
                  body = "{\"errors\":[\"Later.\"],\"resultCode\":503,\"uid\":45}", success = false, message = "Later." },
            new { name = "a reward of no card", path = "api/reward", body = "{\"cardId\":3,\"uid\":0}", success = true,
                  message = "" },
        };
        var asks = new Dictionary<string, System.Action> {
            { "api/invite", () => APIClient.Instance.Request07("code", Receive, false) },
            { "api/register", () => APIClient.Instance.Request01("Ann", Receive, false) },
            { "api/reward", () => APIClient.Instance.Request10(3, Receive, false) },
        };
        NewCardRegistry.Instance.Clear();
        for (int index = 0; index < cases.Length; ++index)
        {
            GameData.Serve(cases[index].path, cases[index].body);
            asks[cases[index].path]();
            IEnumerator settle = Settle(index + 1);
            while (settle.MoveNext())
                yield return settle.Current;
            Assert.AreEqual(cases[index].success, replies[index].Success, cases[index].name);
            Assert.AreEqual(cases[index].message, replies[index].Message, cases[index].name);
        }
        Assert.AreEqual("player", SaveData.PlayerId);
        Assert.IsFalse(NewCardRegistry.Instance.Contains(45));
        Assert.IsFalse(NewCardRegistry.Instance.Contains(0));
    }

    // Replies larger than an answer can be: an endless body, and 64 MiB with its length announced and without. Each
    // fails as a network error once past the bound while frames go on, and the log keeps no more than a reply's head.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AReplyLargerThanAnAnswerFailsWhileFramesGoOnAndOnlyItsHeadIsLogged()
    {
        string piece = new string('1', 1 << 16);
        var bodies = new[] { new { count = 1 << 16, announced = false }, new { count = 1024, announced = true },
                             new { count = 1024, announced = false } };
        for (int index = 0; index < bodies.Length; ++index)
        {
            VeltoEngine.Testing.Play.CaptureLog();
            WebServer.ServeRepeated("/api/version", piece, bodies[index].count, bodies[index].announced);
            APIClient.Instance.Request30(Receive, false);
            float longestFrame = 0.0f;
            float last = Time.realtimeSinceStartup;
            while (replies.Count <= index)
            {
                yield return null;
                longestFrame = Mathf.Max(longestFrame, Time.realtimeSinceStartup - last);
                last = Time.realtimeSinceStartup;
            }
            string name = "body " + index;
            Assert.IsFalse(replies[index].Success, name);
            Assert.AreEqual(ApiErrorCode.NetworkError, replies[index].ErrorCode, name);
            Assert.AreEqual(MorikErrorHandleType.ReturnToTitle, replies[index].HandleType, name);
            Assert.Less(longestFrame, 5.0f, name + ": no frame waits for the reply");
            string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
            Assert.IsTrue(logged.Any(line => line.Contains("larger than the 1048576 bytes that this request takes")),
                          name + ": " + string.Join(" | ", logged));
            Assert.IsTrue(logged.All(line => line.Length < 4096), name + ": only the head of a reply is logged");
        }

        // A long reply is logged by its head, its secrets masked.
        string text = "{\"password\":\"s3cret\"," + new string('x', 100000) + "}";
        string head = MorikAPIResponse.LoggedText(text);
        StringAssert.StartsWith("{\"password\":\"***\",xxx", head);
        StringAssert.EndsWith("... (100022 characters in all)", head);
        Assert.Less(head.Length, MorikAPIResponse.LoggedHeadLength + 40);
    }

    // A secret member's value is masked in the log whatever it is and wherever it stands, in replies that map and
    // in those that do not; what is no secret's value is logged as it came.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ASecretIsMaskedInTheLogWhateverItsValue()
    {
        string[] bodies = {
            "{\"name\":\"Ann\",\"password\":\"SECRET0\"}",
            "{\"name\":\"Ann\",\"password\": {\"s\": \"SECRET1\", \"t\": [\"}\", \"SECRET1\"]}}",
            "{\"name\":\"Ann\",\"password\":[\"SECRET2\",{\"a\":\"SECRET2\"}],\"stamina\":2}",
            "{\"name\":\"Ann\",\"password\":12345678 ,\"stamina\":2}",
            "{\"name\":\"Ann\",\"cards\":[{\"playerId\":{\"key\":\"SECRET4\"}}]}",
            "{\"name\":\"Ann\",\"pass\\u0077ord\"\n:\n\"SECRET5\"}",
            "{\"name\":\"password\",\"note\":\"\\\"password\\\":\",\"password\":{\"s\":\"SECRET6",
        };
        VeltoEngine.Testing.Play.CaptureLog();
        for (int index = 0; index < bodies.Length; ++index)
        {
            GameData.Serve("api/profile", bodies[index]);
            APIClient.Instance.Request05(Receive, false, false);
            IEnumerator settle = Settle(index + 1);
            while (settle.MoveNext())
                yield return settle.Current;
        }
        string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
        Assert.IsFalse(logged.Any(line => line.Contains("SECRET") || line.Contains("12345678")),
                       string.Join(" | ", logged));
        CollectionAssert.Contains(logged, "{\"name\":\"Ann\",\"password\": \"***\"}");
        CollectionAssert.Contains(logged, "{\"name\":\"Ann\",\"password\":\"***\",\"stamina\":2}");
        CollectionAssert.Contains(logged, "{\"name\":\"Ann\",\"password\":\"***\" ,\"stamina\":2}");
        CollectionAssert.Contains(logged, "{\"name\":\"password\",\"note\":\"\\\"password\\\":\",\"password\":\"***\"");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator NoServerAtAllIsANetworkError()
    {
        WebServer.Stop();
        APIClient.Instance.Request05(Receive, false, false);
        IEnumerator settle = Settle(1);
        while (settle.MoveNext())
            yield return settle.Current;
        Assert.AreEqual(1, replies.Count);
        Assert.AreEqual(ApiErrorCode.NetworkError, replies[0].ErrorCode);
        Assert.AreEqual(MorikErrorHandleType.ReturnToTitle, replies[0].HandleType);
        Assert.AreEqual(2, DatabaseAccessor.LoadUserInfo().stamina);
        WebServer.Start();
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ACachedReplyAnswersAtOnceAndOnlyAGoodReplyIsCached()
    {
        // The first request fills the cache, keyed by its sorted ids; the caller's array is sorted in place.
        GameData.Serve("api/shop", "[{\"category\":5,\"itemId\":1},{\"category\":2,\"itemId\":2}]");
        int[] ids = {5, 2};
        APIClient.Instance.Request25(ids, Receive, true, false);
        IEnumerator settle = Settle(1);
        while (settle.MoveNext())
            yield return settle.Current;
        CollectionAssert.AreEqual(new[] {2, 5}, ids);
        Assert.AreEqual("/api/shop?platform=2&category=5&category=2", WebServer.RequestTargets()[0]);

        // Asked again with the same ids in another order: no request, the callback in the same call.
        APIClient.Instance.Request25(new[] {5, 2}, Receive, true, false);
        Assert.AreEqual(2, replies.Count);
        Assert.IsTrue(replies[1].Success);
        Assert.AreEqual(2, ((ShopItemList)replies[1]).items.Length);
        Assert.AreEqual(1, WebServer.RequestTargets().Length);

        // With the cache switched off the same request goes to the server.
        ServerConfig.CacheDisabled = true;
        APIClient.Instance.Request25(new[] {5, 2}, Receive, true, false);
        settle = Settle(3);
        while (settle.MoveNext())
            yield return settle.Current;
        Assert.AreEqual(2, WebServer.RequestTargets().Length, "a switched-off cache is not asked");
        ServerConfig.CacheDisabled = false;

        // The short form has the empty key and finds nothing; an error reply is not cached.
        WebServer.ServeStatus("/api/shop", 503, new byte[0]);
        APIClient.Instance.Request25(Receive, true, false);
        settle = Settle(4);
        while (settle.MoveNext())
            yield return settle.Current;
        Assert.IsFalse(replies[3].Success);
        Assert.IsNull(DatabaseAccessor.LoadShopItemList(""));

        // A damaged cache entry is a miss.
        PlayerPrefs.SetString("cache.musicList", "garbage");
        Assert.IsNull(DatabaseAccessor.LoadMusicList());
    }

    // Each cached reply answers the same question again from the cache; a detail is kept for its own id only.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator EachCachedReplyAnswersAgainFromTheCacheAndADetailOnlyForItsId()
    {
        var cases = new[] {
            new { path = "api/notices", body = "[{\"noticeId\":1}]", keyed = false,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request17(Receive, true, false)) },
            new { path = "api/levels", body = "[{}]", keyed = false,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request22(Receive, true, false)) },
            new { path = "api/tips", body = "[{\"text\":\"hi\"}]", keyed = false,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request31(Receive, true, false)) },
            new { path = "api/song", body = "{\"songId\":3}", keyed = true,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request20(id, Receive, true, false)) },
            new { path = "api/card", body = "{\"cardId\":3}", keyed = true,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request24(id, Receive, true, false)) },
            new { path = "api/shop/item", body = "{\"itemId\":3}", keyed = true,
                  ask = (System.Action<int>)(id => APIClient.Instance.Request26(id, Receive, true, false)) },
        };
        foreach (var asked in cases)
        {
            GameData.Serve(asked.path, asked.body);
            int sent = WebServer.RequestTargets().Length;
            asked.ask(3);
            IEnumerator settle = Settle(replies.Count + 1);
            while (settle.MoveNext())
                yield return settle.Current;
            Assert.IsTrue(replies.Last().Success, asked.path);

            int answered = replies.Count;
            asked.ask(3);
            Assert.AreEqual(answered + 1, replies.Count, asked.path + ": answered in the same call");
            Assert.IsTrue(replies.Last().Success, asked.path);
            Assert.AreEqual(sent + 1, WebServer.RequestTargets().Length, asked.path);
            if (!asked.keyed)
                continue;
            asked.ask(4);
            settle = Settle(answered + 2);
            while (settle.MoveNext())
                yield return settle.Current;
            Assert.AreEqual(sent + 2, WebServer.RequestTargets().Length, asked.path + ": another id is asked for");
        }
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AStalledRequestIsGivenUpAfterTenSecondsAndItsRetryGoesToTheServer()
    {
        ServerConfig.ReplyTimeLimit = GameData.GameTimeLimit;
        WebServer.ServeStalled("/api/songs");
        float start = Time.time;
        APIClient.Instance.Request19(Receive, true, false);
        while (replies.Count == 0)
            yield return null;
        float waited = Time.time - start;
        Assert.GreaterOrEqual(waited, 10.0f);
        Assert.Less(waited, 10.3f);
        MorikAPIResponse stalled = replies[0];
        Assert.IsFalse(stalled.Success);
        Assert.AreEqual(ApiErrorCode.Timeout, stalled.ErrorCode);
        Assert.AreEqual(MorikErrorHandleType.Retry, stalled.HandleType);
        Assert.IsNotNull(stalled.PendingRequest);

        // The retry never asks the cache, even with a song list cached by now.
        DatabaseAccessor.SaveMusicList("[{\"name\":\"Cached\",\"songId\":1}]");
        ServerConfig.ReplyTimeLimit = GameData.LongTimeLimit;
        GameData.Serve("api/songs", "[{\"name\":\"Fresh\",\"songId\":1}]");
        APIClient.Instance.Retry(stalled.PendingRequest);
        IEnumerator settle = Settle(2);
        while (settle.MoveNext())
            yield return settle.Current;
        Assert.AreEqual(2, replies.Count);
        Assert.IsTrue(replies[1].Success);
        Assert.AreEqual("Fresh", ((MusicList)replies[1]).GetMusicName(1));
        Assert.AreEqual(2, WebServer.RequestTargets().Length);
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AReplyThatKeepsProgressingIsNeverGivenUp()
    {
        ServerConfig.ReplyTimeLimit = 0.5f;
        // Sixteen pieces 30 ms apart, with frames slowed to at least 10 ms: the whole reply takes longer than the
        // limit in game time, each gap between pieces much less.
        WebServer.Serve("/api/tips", Encoding.UTF8.GetBytes("[{\"text\":\"" + new string('a', 4000) + "\"}]"),
                        "application/json", 16, 30);
        float start = Time.time;
        APIClient.Instance.Request31(Receive, false, false);
        while (replies.Count == 0)
        {
            System.Threading.Thread.Sleep(10);
            yield return null;
        }
        Assert.IsTrue(replies[0].Success, replies[0].Message);
        Assert.Greater(Time.time - start, ServerConfig.ReplyTimeLimit, "the whole reply took longer than the limit");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator ATakeOverMasksItsPasswordAndDropsTheOldPlayersReplies()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        DatabaseAccessor.SaveRawText("old player's");
        DatabaseAccessor.SaveNoticeList("[{\"noticeId\":1}]");
        DatabaseAccessor.SaveCardList("[{\"cardId\":1,\"obtained\":1}]");
        // A good reply that names no player is a bad reply: the player keeps everything.
        GameData.Serve("api/takeover", "{}");
        APIClient.Instance.Request04("0123456789", "s3cret", Receive, false);
        IEnumerator settle = Settle(1);
        while (settle.MoveNext())
            yield return settle.Current;
        Assert.AreEqual(ApiErrorCode.InvalidReply, replies[0].ErrorCode);
        Assert.AreEqual("player", SaveData.PlayerId);
        Assert.IsNotNull(DatabaseAccessor.LoadUserInfo());
        Assert.AreEqual("old player's", DatabaseAccessor.LoadRawText());

        GameData.Serve("api/takeover", "{\"playerId\":\"taken over\"}");
        APIClient.Instance.Request04("0123456789", "s3cret", Receive, false);
        settle = Settle(2);
        while (settle.MoveNext())
            yield return settle.Current;
        replies.RemoveAt(0);
        Assert.IsTrue(replies[0].Success);
        Assert.IsNull(DatabaseAccessor.LoadCardList(), "what the card list says the player obtained goes too");
        Assert.AreEqual("taken over", SaveData.PlayerId);
        Assert.IsNull(DatabaseAccessor.LoadUserInfo());
        Assert.IsNull(DatabaseAccessor.LoadRawText());
        Assert.IsNull(DatabaseAccessor.LoadNoticeList());
        Assert.AreEqual("/api/takeover?account=0123456789&password=s3cret", WebServer.RequestTargets()[0]);
        Assert.IsFalse(VeltoEngine.Testing.Play.LoggedMessages().Any(line => line.Contains("s3cret")), "the password is never logged");
        CollectionAssert.Contains(VeltoEngine.Testing.Play.LoggedMessages(), ServerConfig.BaseURL + "api/takeover?account=0123456789&password=***");
    }

    // A player that the server gave out but this device cannot save (a full disk; here a file stands where the
    // preferences' folder would be) is a failure with a retry, which saves again without asking the server, which
    // would give out yet another player. Until then the player of before stays, since the server takes a player in
    // use for one that the device holds.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APlayerThatCannotBeSavedIsAFailureWithARetryThatSavesAgain()
    {
        GameData.Serve("api/register", "{\"playerId\":\"registered\"}");
        GameData.Serve("api/takeover", "{\"playerId\":\"taken over\"}");
        var asks = new System.Action[] { () => APIClient.Instance.Request01("Ann", Receive, false),
                                         () => APIClient.Instance.Request04("0123456789", "s3cret", Receive, false) };
        var players = new[] { "registered", "taken over" };
        string blocking = System.IO.Path.Combine(GameData.Folder, "blocking");
        string blockedPath = System.IO.Path.Combine(blocking, "preferences.txt");
        for (int ask = 0; ask < asks.Length; ++ask)
        {
            replies.Clear();
            System.IO.File.WriteAllText(blocking, "");
            Device.ClosePreferences();
            Device.OpenPreferences(blockedPath);
            int requests = WebServer.RequestTargets().Length;
            VeltoEngine.Testing.Play.CaptureLog();
            asks[ask]();
            IEnumerator settle = Settle(1);
            while (settle.MoveNext())
                yield return settle.Current;
            MorikAPIResponse reply = replies[0];
            Assert.IsFalse(reply.Success, players[ask]);
            Assert.AreEqual(ApiErrorCode.NotSaved, reply.ErrorCode);
            Assert.AreEqual(MorikErrorHandleType.Retry, reply.HandleType);
            StringAssert.Contains(ServerTexts.PlayerNotSavedKey, reply.Message);
            Assert.IsFalse(reply.Message.Contains(blocking), "the player's message names no file; the log does");
            Assert.That(VeltoEngine.Testing.Play.LoggedMessages(),
                        Has.Some.EqualTo("The player identifier cannot be saved: The preferences could not be " +
                                         "written to " + blockedPath + ": Not a directory"));
            Assert.IsNotNull(reply.PendingRequest);
            Assert.AreEqual("", SaveData.PlayerId, "a player that is not saved is not used");

            // Still no room: the retry fails again and offers another.
            APIClient.Instance.Retry(reply.PendingRequest);
            settle = Settle(2);
            while (settle.MoveNext())
                yield return settle.Current;
            Assert.AreEqual(ApiErrorCode.NotSaved, replies[1].ErrorCode);
            Assert.IsNotNull(replies[1].PendingRequest);

            System.IO.File.Delete(blocking);
            APIClient.Instance.Retry(replies[1].PendingRequest);
            settle = Settle(3);
            while (settle.MoveNext())
                yield return settle.Current;
            Assert.IsTrue(replies[2].Success, replies[2].Message);
            Assert.AreEqual(requests + 1, WebServer.RequestTargets().Length, "the server was asked once");
            Device.ClosePreferences();
            Device.OpenPreferences(blockedPath);
            Assert.AreEqual(players[ask], SaveData.PlayerId);
            System.IO.Directory.Delete(blocking, true);
        }
    }
}
}
