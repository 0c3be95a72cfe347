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
        "{\"playerName\":\"Ann\",\"level\":4,\"cards\":[{\"uid\":7,\"cardId\":10,\"level\":11,\"rate\":1.05}," +
        "{\"uid\":7,\"cardId\":11}],\"songRecords\":[{\"songId\":3,\"value0\":900,\"value2\":700}]," +
        "\"counters\":[{\"id\":5,\"count\":2}],\"experience\":150,\"stamina\":3,\"cardCapacity\":2," +
        "\"leaderCardUid\":7,\"rate\":1200,\"levelStartExperience\":100,\"nextLevelExperience\":200," +
        "\"nextStaminaTime\":4000000000,\"timeStamp\":1700000000}";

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
        GameData.Serve("api/takeover/code", "{\"takeOverCode\":\"ABCD\",\"remainingUses\":3}");
        GameData.Serve("api/reward/daily", "{\"rewardKind\":1,\"cards\":[{\"uid\":41,\"cardId\":2}]}");
        GameData.Serve("api/profile", Profile);
        GameData.Serve("api/rename", "{}");
        GameData.Serve("api/stamina", "{\"count\":4,\"nextTime\":1800000000}");
        GameData.Serve("api/score", "{\"score\":950,\"newRecord\":true,\"rank\":2}");
        GameData.Serve("api/card/draw", "{\"cardId\":12,\"uid\":42}");
        GameData.Serve("api/card/enhance", "{\"uid\":7,\"levelAfter\":12,\"rate\":1.1}");
        GameData.Serve("api/card/present", "{\"cards\":[{\"uid\":43,\"cardId\":3},{\"uid\":44,\"cardId\":4}]}");
        GameData.Serve("api/items/use", "{}");
        GameData.Serve("api/notices", "[{\"noticeId\":8,\"readState\":1},{\"noticeId\":9,\"readState\":0}]");
        GameData.Serve("api/notice/reward", "{\"noticeId\":9,\"title\":\"Gift\"}");
        GameData.Serve("api/songs", "[{\"name\":\"Morning\",\"songId\":3,\"sortNumber\":2}]");
        GameData.Serve("api/song", "{\"name\":\"Morning\",\"songId\":3}");
        GameData.Serve("api/ranking", "[{\"playerName\":\"Bo\",\"rank\":1,\"score\":990}]");
        GameData.Serve("api/events", "[{\"id\":1,\"name\":\"Spring\"}]");
        GameData.Serve("api/cards", "[{\"rarity\":\"legend\",\"attribute\":\"fire\",\"cardId\":10}]");
        GameData.Serve("api/card", "{\"name\":\"Flame\",\"cardId\":10}");
        GameData.Serve("api/shop", "[{\"category\":3,\"itemId\":1},{\"category\":1,\"itemId\":2}]");
        GameData.Serve("api/item", "{\"name\":\"Boost\",\"itemId\":6,\"price\":100}");
        GameData.Serve("api/device", "{}");
        GameData.Serve("api/title", "{\"pictureId\":4,\"version\":2}");
        GameData.Serve("api/menumusic", "{\"menuMusicId\":3}");
        GameData.Serve("api/version", "{\"latestVersion\":1}");
        GameData.Serve("api/tips", "[{\"text\":\"Tap in time.\"}]");

        APIClient client = APIClient.Instance;
        var calls = new Calls();
        var sends = new List<KeyValuePair<string, Action>>
        {
            Send("api/register?name=Ann+L%c3%a9e", () => client.Request01("Ann L\u00e9e", calls.Receive, false)),
            Send("api/takeover/code?player=" + EscapedPlayerId, () => client.Request02(calls.Receive, false)),
            Send("api/reward/daily?player=" + EscapedPlayerId + "&day=-3", () => client.Request03(-3, calls.Receive, false)),
            Send("api/profile?player=" + EscapedPlayerId + "&view=p", () => client.Request05(calls.Receive, false, false)),
            Send("api/profile?player=" + EscapedPlayerId + "&view=f", () => client.Request06(calls.Receive, false, false)),
            Send("api/rename?player=" + EscapedPlayerId + "&name=Bo%3f", () => client.Request07("Bo?", calls.Receive, false)),
            Send("api/stamina?player=" + EscapedPlayerId + "&use=1", () => client.Request08(1, calls.Receive, false)),
            Send("api/score?player=" + EscapedPlayerId + "&song=3&difficulty=hard&speed=8&score=950&combo=120&failed=1",
                 () => client.Request09(3, "hard", "8", 950, 120, true, calls.Receive, false)),
            Send("api/card/draw?player=" + EscapedPlayerId + "&kind=1", () => client.Request10(1, calls.Receive, false)),
            Send("api/card/enhance?player=" + EscapedPlayerId + "&base=7&material=9&material=8",
                 () => client.Request14(7, new[] {9, 8}, calls.Receive, false)),
            Send("api/card/present?player=" + EscapedPlayerId + "&uid=7", () => client.Request15(7, calls.Receive, false)),
            Send("api/items/use?player=" + EscapedPlayerId + "&item=2",
                 () => client.Request16(new[] {PlayItem.Type.ScoreBoost}, calls.Receive, false)),
            Send("api/notices?player=" + EscapedPlayerId, () => client.Request17(calls.Receive, false, false)),
            Send("api/notice/reward?player=" + EscapedPlayerId + "&notice=9", () => client.Request18(9, calls.Receive, false)),
            Send("api/songs?platform=2", () => client.Request19(calls.Receive, false, false)),
            Send("api/song?id=3&platform=2", () => client.Request20(3, calls.Receive, false, false)),
            Send("api/ranking?song=3&kind=weekly&difficulty=1&count=50&around=7",
                 () => client.Request21(3, 2, 1, 50, -1, 7, calls.Receive, false)),
            Send("api/ranking?song=3&kind=total&difficulty=1&count=50",
                 () => client.Request21(3, 9, 1, 50, calls.Receive, false)),
            Send("api/events?platform=2", () => client.Request22(calls.Receive, false, false)),
            Send("api/cards?player=" + EscapedPlayerId + "&platform=2", () => client.Request23(calls.Receive, false, false)),
            Send("api/card?id=10&platform=2", () => client.Request24(10, calls.Receive, false, false)),
            Send("api/shop?platform=2&category=5&category=2",
                 () => client.Request25(new[] {5, 2}, calls.Receive, false, false)),
            Send("api/item?id=6&platform=2", () => client.Request26(6, calls.Receive, false, false)),
            Send("api/device?player=" + EscapedPlayerId + "&platform=2&token=ab%2bc",
                 () => client.Request27("ab+c", calls.Receive, false)),
            Send("api/title?platform=2", () => client.Request28(calls.Receive, false)),
            Send("api/menumusic?platform=2&player=" + EscapedPlayerId, () => client.Request29(calls.Receive, false)),
            Send("api/version?platform=2&version=1", () => client.Request30(calls.Receive, false)),
            Send("api/tips", () => client.Request31(calls.Receive, false, false)),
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
        Assert.AreEqual(3, ((Request02Reply)r[1]).remainingUses);
        Assert.IsTrue(NewCardRegistry.Contains(41));
        var profile = (UserInfo)r[3];
        Assert.AreEqual("Ann", profile.playerName);
        Assert.AreEqual(11, profile.TryGetCard(7).level, "the first card of a uid is indexed");
        Assert.AreEqual(4000000000u, profile.nextStaminaTime);
        Assert.AreEqual(4, ((StaminaInfo)r[6]).count);
        Assert.AreEqual(4, ServerTime.Instance.Stamina.count, "the keeper took the confirmed stamina");
        Assert.AreEqual(4, DatabaseAccessor.LoadUserInfo().stamina, "and so did the cached profile");
        Assert.IsTrue(((Request09Reply)r[7]).newRecord);
        Assert.IsTrue(NewCardRegistry.Contains(42));
        Assert.AreEqual(1.1, ((Request14Reply)r[9]).rate);
        Assert.IsTrue(NewCardRegistry.Contains(43) && NewCardRegistry.Contains(44));
        Assert.IsTrue(((Request17Reply)r[12]).HasUnread());
        Assert.AreEqual("Gift", ((Request18Reply)r[13]).title);
        Assert.AreEqual("Morning", ((MusicList)r[14]).GetMusicName(3));
        Assert.AreEqual(3, ((Request20Reply)r[15]).songId);
        Assert.AreEqual(990, ((RankingList)r[16]).items[0].score);
        Assert.AreEqual("Spring", ((Request22Reply)r[18]).items[0].name);
        Assert.AreEqual("fire", ((CardList)r[19]).FindCard(10).attribute);
        Assert.AreEqual("Flame", ((Request24Reply)r[20]).name);
        CollectionAssert.AreEqual(new[] {1, 3}, ((ShopItemList)r[21]).categories);
        Assert.AreEqual(100, ((Request26Reply)r[22]).price);
        Assert.AreEqual(4, ((TitlePictureReply)r[24]).pictureId);
        Assert.AreEqual(3, ((Request29Reply)r[25]).menuMusicId);
        Assert.AreEqual(1, ((AppVersionReply)r[26]).latestVersion);
        Assert.AreEqual("Tap in time.", ((Request31Reply)r[27]).RandomText());
        Assert.AreEqual(PlayerId, SaveData.PlayerId, "the registration stored its player");
    }

    static KeyValuePair<string, Action> Send(string target, Action send)
    {
        return new KeyValuePair<string, Action>(target, send);
    }
}
}
