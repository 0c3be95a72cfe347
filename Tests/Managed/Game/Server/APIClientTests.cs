using System;
using System.Collections;
using System.Collections.Generic;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Server
{
// The server client against a real HTTP server on the loopback address.
public class APIClientTests
{
    const int NetworkFrames = 200000;
    const string PlayerId = "p/1 &2";
    const string EscapedPlayerId = "p%2f1+%262";
    const string Profile =
        "{\"name\":\"Ann\",\"accountId\":\"0123456789\",\"password\":\"ABCD2345\",\"cards\":[{\"uid\":7," +
        "\"cardId\":10,\"level\":11,\"rate\":1.05},{\"uid\":7,\"cardId\":11}],\"songs\":[{\"songId\":3," +
        "\"value0\":900,\"value2\":700}],\"items\":[{\"id\":5,\"count\":2}],\"experience\":150,\"level\":4," +
        "\"stamina\":3,\"cardCapacity\":2,\"leaderUid\":7,\"currency\":0,\"rate\":1200,\"levelExperience\":100," +
        "\"nextLevelExperience\":200,\"nextStaminaTime\":4000000000,\"timeStamp\":1700000000,\"points\":0," +
        "\"staminaMax\":5}";

    [SetUp]
    public void Open()
    {
        GameData.Open();
        SaveData.SetPlayerId(PlayerId);
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    // Sends a request and gathers every callback it makes.
    class Calls
    {
        public readonly List<MorikAPIResponse> replies = new List<MorikAPIResponse>();

        public void Receive(MorikAPIResponse reply)
        {
            replies.Add(reply);
        }
    }

    static IEnumerator WaitFor(Calls calls, int count)
    {
        while (calls.replies.Count < count)
            yield return null;
        // Frames enough for a stray second callback to show.
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
    }

    static string Target(int index)
    {
        return WebServer.RequestTargets()[index];
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator EveryEndpointSendsItsAddressAndGetsItsReplyMapped()
    {
        SaveData.SetPlayerId("before registering");
        GameData.Serve("api/register", "{\"playerId\":\"p/1 &2\"}");
        GameData.Serve("api/headline", "{\"messageId\":2,\"title\":\"Hello\",\"message\":\"Welcome\",\"date\":\"2026-1-2\"}");
        GameData.Serve("api/present", "{\"shopItemId\":0,\"cards\":[{\"uid\":41,\"cardId\":2}],\"count\":1}");
        GameData.Serve("api/profile", Profile);
        GameData.Serve("api/profile/short", Profile);
        GameData.Serve("api/invite", "{}");
        GameData.Serve("api/stamina", "{\"stamina\":4,\"nextStaminaTime\":1800000000,\"staminaMax\":5}");
        GameData.Serve("api/score", "{\"songId\":3,\"score\":950,\"bestScore\":950,\"bonus1\":14}");
        GameData.Serve("api/reward", "{\"cardId\":12,\"uid\":42}");
        GameData.Serve("api/enhance", "{\"uid\":7,\"level\":12,\"rate\":1.1,\"progress\":0.25}");
        GameData.Serve("api/evolve", "{\"cards\":[{\"uid\":43,\"cardId\":3},{\"uid\":44,\"cardId\":4}]}");
        GameData.Serve("api/items/use", "{}");
        GameData.Serve("api/notices", "[{\"title\":\"a\",\"body\":\"b\",\"noticeId\":8,\"year\":2026,\"read\":1}," +
                                      "{\"noticeId\":9,\"read\":0}]");
        GameData.Serve("api/notice", "{\"noticeId\":9,\"title\":\"Gift\",\"cards\":[],\"date\":\"2026-1-2\"}");
        GameData.Serve("api/songs", "[{\"name\":\"Morning\",\"sortName\":\"morning\",\"songId\":3,\"sortNumber\":2}]");
        GameData.Serve("api/song", "{\"name\":\"Morning\",\"sortNumber\":2,\"songId\":3}");
        GameData.Serve("api/ranking", "[{\"name\":\"Bo\",\"rank\":1,\"score\":990,\"leaderLevel\":3}]");
        GameData.Serve("api/levels", "[{\"level\":1,\"experience\":0,\"nextExperience\":100,\"cardCapacity\":20}]");
        GameData.Serve("api/cards", "[{\"rarity\":\"UR\",\"attribute\":\"fire\",\"cardId\":10,\"groupNumber\":3}]");
        GameData.Serve("api/card", "{\"name\":\"Flame\",\"rarity\":\"UR\",\"cardId\":10}");
        GameData.Serve("api/shop", "[{\"category\":3,\"itemId\":1},{\"category\":1,\"itemId\":2}]");
        GameData.Serve("api/shop/item", "{\"name\":\"Boost\",\"itemId\":6,\"text\":\"Scores more.\"}");
        GameData.Serve("api/device", "{}");
        GameData.Serve("api/title", "{\"pictureVersion\":4}");
        GameData.Serve("api/music", "{\"songId\":3}");
        GameData.Serve("api/version", "{\"storeUrl\":\"\",\"message\":\"\",\"updateRequired\":0}");
        GameData.Serve("api/tips", "[{\"text\":\"Tap in time.\"}]");

        VeltoEngine.Testing.Play.CaptureLog();
        APIClient client = APIClient.Instance;
        var calls = new Calls();
        var sends = new List<KeyValuePair<string, Action>>
        {
            Send("api/register?name=Ann+L%c3%a9e", () => client.Request01("Ann L\u00e9e", calls.Receive, false)),
            Send("api/headline?player=" + EscapedPlayerId, () => client.Request02(calls.Receive, false)),
            Send("api/present?player=" + EscapedPlayerId + "&notice=-3", () => client.Request03(-3, calls.Receive, false)),
            Send("api/profile?player=" + EscapedPlayerId + "&view=m", () => client.Request05(calls.Receive, false, false)),
            Send("api/profile/short?player=" + EscapedPlayerId + "&view=s",
                 () => client.Request06(calls.Receive, false, false)),
            Send("api/invite?player=" + EscapedPlayerId + "&code=Bo%3f", () => client.Request07("Bo?", calls.Receive, false)),
            Send("api/stamina?player=" + EscapedPlayerId + "&use=1", () => client.Request08(1, calls.Receive, false)),
            Send("api/score?player=" + EscapedPlayerId + "&song=3&rank=S&difficulty=hard&speed=8&score=950&boost=1",
                 () => client.Request09(3, "S", "hard", 8, 950, true, calls.Receive, false)),
            Send("api/reward?player=" + EscapedPlayerId + "&song=3", () => client.Request10(3, calls.Receive, false)),
            Send("api/enhance?player=" + EscapedPlayerId + "&base=7&material=9&material=8",
                 () => client.Request14(7, new[] {9, 8}, calls.Receive, false)),
            Send("api/evolve?player=" + EscapedPlayerId + "&card=7", () => client.Request15(7, calls.Receive, false)),
            Send("api/items/use?player=" + EscapedPlayerId + "&item=3",
                 () => client.Request16(new[] {PlayItem.Type.ScoreBoost}, calls.Receive, false)),
            Send("api/notices?player=" + EscapedPlayerId, () => client.Request17(calls.Receive, false, false)),
            Send("api/notice?player=" + EscapedPlayerId + "&id=9", () => client.Request18(9, calls.Receive, false)),
            Send("api/songs?platform=2", () => client.Request19(calls.Receive, false, false)),
            Send("api/song?id=3&platform=2", () => client.Request20(3, calls.Receive, false, false)),
            Send("api/ranking?song=3&kind=normal&start=0&count=50&score=7",
                 () => client.Request21(3, 2, 0, 50, -1, 7, calls.Receive, false)),
            Send("api/ranking?song=3&kind=easy&start=0&count=50",
                 () => client.Request21(3, 9, 0, 50, calls.Receive, false)),
            Send("api/levels?platform=2", () => client.Request22(calls.Receive, false, false)),
            Send("api/cards?player=" + EscapedPlayerId + "&platform=2", () => client.Request23(calls.Receive, false, false)),
            Send("api/card?id=10&platform=2", () => client.Request24(10, calls.Receive, false, false)),
            Send("api/shop?platform=2&category=5&category=2",
                 () => client.Request25(new[] {5, 2}, calls.Receive, false, false)),
            Send("api/shop/item?id=6&platform=2", () => client.Request26(6, calls.Receive, false, false)),
            Send("api/device?player=" + EscapedPlayerId + "&platform=2&token=ab%2bc",
                 () => client.Request27("ab+c", calls.Receive, false)),
            Send("api/title?platform=2", () => client.Request28(calls.Receive, false)),
            Send("api/music?platform=2&player=" + EscapedPlayerId, () => client.Request29(calls.Receive, false)),
            Send("api/version?platform=2&version=1", () => client.Request30(calls.Receive, false)),
            Send("api/tips", () => client.Request31(calls.Receive, false, false)),
            // The other forms: a play without the boost, the third kind, and a rank of 0 that is still sent.
            Send("api/score?player=" + EscapedPlayerId + "&song=3&rank=A&difficulty=easy&speed=1&score=-5&boost=0",
                 () => client.Request09(3, "A", "easy", 1, -5, false, calls.Receive, false)),
            Send("api/ranking?song=3&kind=hard&start=0&count=50&rank=0",
                 () => client.Request21(3, 3, 0, 50, 0, -1, calls.Receive, false)),
        };
        // One at a time, so that the n-th request is the n-th reply.
        for (int index = 0; index < sends.Count; ++index)
        {
            sends[index].Value();
            IEnumerator wait = WaitFor(calls, index + 1);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.AreEqual("/" + sends[index].Key, Target(index));
            Assert.IsTrue(calls.replies[index].Success, sends[index].Key + ": " + calls.replies[index].Message);
        }
        Assert.AreEqual(sends.Count, calls.replies.Count, "one callback for each request");

        MorikAPIResponse[] r = calls.replies.ToArray();
        Assert.AreEqual(PlayerId, ((RegisterReply)r[0]).playerId);
        Assert.AreEqual("Welcome", ((Request02Reply)r[1]).message);
        Assert.IsTrue(NewCardRegistry.Instance.Contains(41));
        var profile = (UserInfo)r[3];
        Assert.AreEqual("Ann", profile.name);
        Assert.AreEqual(11, profile.TryGetCard(7).level, "the first card of a uid is indexed");
        Assert.AreEqual(4000000000u, profile.nextStaminaTime);
        Assert.AreEqual(2, profile.FindById(5));
        Assert.IsTrue(profile.Changed, "the first profile brings a new time stamp");
        Assert.IsFalse(((UserInfo)r[4]).Changed, "the next one brings the same");
        Assert.AreEqual(4, ((StaminaInfo)r[6]).stamina);
        Assert.AreEqual(4, ServerTime.Instance.Stamina.stamina, "the keeper took the confirmed stamina");
        Assert.AreEqual(4, DatabaseAccessor.LoadUserInfo().stamina, "and so did the cached profile");
        Assert.AreEqual(14, ((Request09Reply)r[7]).bonus1);
        Assert.IsTrue(NewCardRegistry.Instance.Contains(42));
        Assert.AreEqual(0.25, ((Request14Reply)r[9]).progress);
        Assert.IsTrue(NewCardRegistry.Instance.Contains(43) && NewCardRegistry.Instance.Contains(44));
        Assert.IsTrue(((Request17Reply)r[12]).HasUnread());
        Assert.AreEqual("Gift", ((Request18Reply)r[13]).title);
        Assert.AreEqual("Morning", ((MusicList)r[14]).GetMusicName(3));
        Assert.AreEqual(3, ((Request20Reply)r[15]).songId);
        Assert.AreEqual(990, ((RankingList)r[16]).items[0].score);
        Assert.AreEqual(100, ((Request22Reply)r[18]).items[0].nextExperience);
        Assert.AreEqual(3, CardList.RarityIndex(((CardList)r[19]).FindCard(10).rarity));
        Assert.AreEqual("Flame", ((Request24Reply)r[20]).name);
        CollectionAssert.AreEqual(new[] {1, 3}, ((ShopItemList)r[21]).categories);
        Assert.AreEqual("Scores more.", ((Request26Reply)r[22]).text);
        Assert.AreEqual(4, ((TitlePictureReply)r[24]).pictureVersion);
        Assert.AreEqual(3, ((Request29Reply)r[25]).songId);
        Assert.AreEqual(0, ((AppVersionReply)r[26]).updateRequired);
        Assert.AreEqual("Tap in time.", ((Request31Reply)r[27]).RandomText());
        Assert.IsFalse(VeltoEngine.Testing.Play.LoggedMessages().Any(line => line.Contains("ABCD2345")), "the password is never logged");
        Assert.IsFalse(VeltoEngine.Testing.Play.LoggedMessages().Any(line => line.Contains(EscapedPlayerId) || line.Contains(PlayerId)),
                       "the player's key is never logged, in an address or in the registration's reply");
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("api/headline?player=***"));
        Assert.AreEqual(PlayerId, SaveData.PlayerId, "the registration stored its player");
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator TheReplyDelayHoldsTheCallbackBackAndOnlyEnvironmentsZeroAndThreeHaveAnAddress()
    {
        // Counted from the server's answer, so that however many frames the download takes, the delay shows.
        ServerConfig.ReplyDelaySeconds = 30;
        GameData.Serve("api/tips", "[{\"text\":\"Wait.\"}]");
        var calls = new Calls();
        APIClient.Instance.Request31(calls.Receive, false, false);
        while (WebServer.RequestTargets().Length == 0)
            yield return null;
        float answered = Time.time;
        while (calls.replies.Count == 0)
            yield return null;
        Assert.GreaterOrEqual(Time.time - answered, 30.0f);
        Assert.IsTrue(calls.replies[0].Success);

        string zero = ServerConfig.BaseURL;
        foreach (int environment in new[] {1, 2, 4, -1})
        {
            ServerConfig.Environment = environment;
            Assert.AreEqual("", ServerConfig.BaseURL, "environment " + environment);
        }
        ServerConfig.Environment = 3;
        Assert.AreEqual(ServerConfig.BaseUrlEnv3, ServerConfig.BaseURL);
        ServerConfig.Environment = 0;
        Assert.AreEqual(zero, ServerConfig.BaseURL);
    }

    // A request may also have no callback at all: it is sent and ends as quietly.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AScreenThatWentHearsNothingOfItsRequestAndOneWithoutACallbackEndsQuietly()
    {
        GameData.Serve("api/tips", "[{\"text\":\"Wait.\"}]");
        VeltoEngine.Testing.Play.CaptureLog();
        var gone = new GameObject("gone").AddComponent<ReplyReceiver>();
        var kept = new GameObject("kept").AddComponent<ReplyReceiver>();
        APIClient.Instance.Request31(null, false, false);
        APIClient.Instance.Request31(gone.Receive, false, false);
        APIClient.Instance.Request31(kept.Receive, false, false);
        VeltoEngine.Object.DestroyImmediate(gone.gameObject);
        while (kept.replies == 0 || WebServer.RequestTargets().Length < 3)
            yield return null;
        for (int frame = 0; frame < 30; ++frame)
            yield return null;
        Assert.AreEqual(0, gone.replies);
        Assert.AreEqual(1, kept.replies);
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.None.Contains("Exception"));
        VeltoEngine.Object.DestroyImmediate(kept.gameObject);
    }

    // A reply class whose mapping raises: a format error of the reply is an invalid reply, any other failure a
    // failed reply; both send the player back to the title, with nothing to retry.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AMappingThatRaisesIsAFailedReplyOfItsOwnClass()
    {
        GameData.Serve("api/tips", "[{\"text\":\"Wait.\"}]");
        var cases = new[] {
            new { send = (Action<ResponseCallback>)(back => APIClient.Instance.SendRequest<BadFormatReply>(
                      ServerConfig.BaseURL + "api/tips", back, false, null, false)),
                  code = ApiErrorCode.InvalidReply },
            new { send = (Action<ResponseCallback>)(back => APIClient.Instance.SendRequest<BrokenReply>(
                      ServerConfig.BaseURL + "api/tips", back, false, null, false)),
                  code = ApiErrorCode.ReplyFailure },
        };
        foreach (var each in cases)
        {
            var calls = new Calls();
            each.send(calls.Receive);
            IEnumerator wait = WaitFor(calls, 1);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.AreEqual(1, calls.replies.Count, each.code.ToString());
            MorikAPIResponse reply = calls.replies[0];
            Assert.IsFalse(reply.Success, each.code.ToString());
            Assert.AreEqual(each.code, reply.ErrorCode);
            Assert.AreEqual(MorikErrorHandleType.ReturnToTitle, reply.HandleType, each.code.ToString());
            Assert.IsNull(reply.PendingRequest, each.code.ToString());
            Assert.AreEqual(ServerTexts.Get(ServerTexts.InvalidReplyKey), reply.Message, each.code.ToString());
        }
    }

    // The client is made once, under its own name, and outlives the scene it was made in with its requests.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator TheClientIsOneObjectThatOutlivesASceneLoad()
    {
        APIClient client = APIClient.Instance;
        Assert.AreSame(client, APIClient.Instance);
        Assert.AreEqual(APIClient.ObjectName, client.gameObject.name);
        GameData.Serve("api/tips", "[{\"text\":\"Wait.\"}]");
        var calls = new Calls();
        client.Request31(calls.Receive, false, false);
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(client != null, "the client survives the load");
        Assert.AreSame(client, APIClient.Instance);
        IEnumerator wait = WaitFor(calls, 1);
        while (wait.MoveNext())
            yield return wait.Current;
        Assert.IsTrue(calls.replies[0].Success, "and so does its request");
    }

    static KeyValuePair<string, Action> Send(string target, Action send)
    {
        return new KeyValuePair<string, Action>(target, send);
    }
}

// Counts the replies it hears.
public class ReplyReceiver : MonoBehaviour
{
    public int replies;

    public void Receive(MorikAPIResponse reply)
    {
        replies++;
    }
}

// Mapped with the reply reader's own format error, as a reply that is no JSON.
public class BadFormatReply : MorikAPIResponse
{
    public override MorikAPIResponse Parse(WWW request)
    {
        throw new JsonMappingException("Not a reply.");
    }
}

// Mapped with a failure of another kind.
public class BrokenReply : MorikAPIResponse
{
    public override MorikAPIResponse Parse(WWW request)
    {
        throw new InvalidOperationException("Broken.");
    }
}
}
