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
// A fetch of what the player holds that was sent before a change and answers after it carries what the server held
// before the change: what it leaves in the cache must not count as the server's own. The test server holds the
// fetch's reply until the change has been answered.
public class StaleReplyTests
{
    const int NetworkFrames = 200000;
    const string Profile = "{\"name\":\"Ann\",\"cards\":[{\"uid\":7,\"cardId\":10}],\"stamina\":4," +
                           "\"nextStaminaTime\":4000000000,\"timeStamp\":5}";
    const string Cards = "[{\"rarity\":\"UR\",\"attribute\":\"fire\",\"cardId\":10,\"groupNumber\":3}]";
    const string Reward = "{\"cardId\":12,\"uid\":42}";

    readonly List<MorikAPIResponse> replies = new List<MorikAPIResponse>();

    [SetUp]
    public void Open()
    {
        GameData.Open();
        SaveData.SetPlayerId("player");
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

    IEnumerable Settle(int count)
    {
        return Wait.Until(() => replies.Count >= count, count + " replies");
    }

    static int Asked(string path)
    {
        return WebServer.RequestTargets().Count(
            target => target.StartsWith("/" + path + "?", StringComparison.Ordinal));
    }

    struct Fetch
    {
        public string name;
        public string path;
        public string body;
        public Action<APIClient, ResponseCallback, bool> send;
        public Func<bool> stale;
        // The body marked with a word, and the word the cached copy holds.
        public Func<string, string> marked;
        public Func<string> cachedMark;
    }

    static string MarkedProfile(string name)
    {
        return Profile.Replace("\"Ann\"", "\"" + name + "\"");
    }

    static string MarkedCards(string attribute)
    {
        return Cards.Replace("\"fire\"", "\"" + attribute + "\"");
    }

    static readonly Fetch[] Fetches = {
        new Fetch { name = "profile", path = "api/profile", body = Profile,
                    send = (client, callback, useCache) => client.Request05(callback, useCache, false),
                    stale = () => DatabaseAccessor.UserInfoStale, marked = MarkedProfile,
                    cachedMark = () => DatabaseAccessor.LoadUserInfo().name },
        new Fetch { name = "card list", path = "api/cards", body = Cards,
                    send = (client, callback, useCache) => client.Request23(callback, useCache, false),
                    stale = () => DatabaseAccessor.CardListStale, marked = MarkedCards,
                    cachedMark = () => DatabaseAccessor.LoadCardList().FindCard(10).attribute },
    };

    // Sends the fetch with the server holding its reply, and waits until the server has it.
    IEnumerable SendHeld(APIClient client, Fetch fetch, string body)
    {
        WebServer.ServeHeld("/" + fetch.path, System.Text.Encoding.UTF8.GetBytes(body));
        int asked = Asked(fetch.path);
        fetch.send(client, Receive, false);
        while (Asked(fetch.path) == asked)
            yield return null;
    }

    // A: sent before a change, answered after it. Its reply reaches the caller, but not the cache, which stays stale
    // with what it held; the next fetch that may answer from the cache asks the server instead.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AFetchSentBeforeAChangeAndAnsweredAfterItLeavesTheCacheStale()
    {
        GameData.Serve("api/reward", Reward);
        APIClient client = APIClient.Instance;
        foreach (Fetch fetch in Fetches)
        {
            replies.Clear();
            GameData.Serve(fetch.path, fetch.marked("first"));
            // A fresh copy to begin with.
            fetch.send(client, Receive, false);
            foreach (object frame in Settle(1))
                yield return frame;
            Assert.IsFalse(fetch.stale(), fetch.name + ": fresh once fetched");

            foreach (object frame in SendHeld(client, fetch, fetch.marked("late")))
                yield return frame;
            client.Request10(3, Receive, false);
            foreach (object frame in Settle(2))
                yield return frame;
            Assert.IsTrue(replies[1] is Request10Reply && replies[1].Success,
                          fetch.name + ": the change answered first");
            WebServer.ReleaseHeld();
            foreach (object frame in Settle(3))
                yield return frame;
            Assert.IsTrue(replies[2].Success, fetch.name + ": the fetch came after the change");
            Assert.IsTrue(fetch.stale(), fetch.name + ": what the fetch carries predates the change");
            Assert.AreEqual("first", fetch.cachedMark(), fetch.name + ": the late reply is not cached");

            // The next screen that may answer from the cache asks the server instead.
            GameData.Serve(fetch.path, fetch.marked("again"));
            int asked = Asked(fetch.path);
            fetch.send(client, Receive, true);
            foreach (object frame in Settle(4))
                yield return frame;
            Assert.AreEqual(asked + 1, Asked(fetch.path), fetch.name + ": asked the server again");
            Assert.IsFalse(fetch.stale(), fetch.name + ": fresh again");
            Assert.AreEqual("again", fetch.cachedMark(), fetch.name + ": the server's own is cached");
        }
    }

    // A sent before a change, B after it; B answers first, then A. The cache holds B's and stays fresh: A's older
    // reply never lands in a cache that answers as the server's own.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AnOlderFetchAnsweringAfterANewerOneLeavesTheNewerInTheCache()
    {
        GameData.Serve("api/reward", Reward);
        APIClient client = APIClient.Instance;
        foreach (Fetch fetch in Fetches)
        {
            replies.Clear();
            foreach (object frame in SendHeld(client, fetch, fetch.marked("older")))
                yield return frame;
            client.Request10(3, Receive, false);
            foreach (object frame in Settle(1))
                yield return frame;
            Assert.IsTrue(replies[0] is Request10Reply && replies[0].Success,
                          fetch.name + ": the change answered first");

            GameData.Serve(fetch.path, fetch.marked("newer"));
            fetch.send(client, Receive, false);
            foreach (object frame in Settle(2))
                yield return frame;
            Assert.IsTrue(replies[1].Success, fetch.name + ": the newer fetch answered");
            Assert.IsFalse(fetch.stale(), fetch.name + ": the newer fetch is the server's own");
            Assert.AreEqual("newer", fetch.cachedMark(), fetch.name + ": the newer reply is cached");

            WebServer.ReleaseHeld();
            foreach (object frame in Settle(3))
                yield return frame;
            Assert.IsTrue(replies[2].Success, fetch.name + ": the older fetch came last");
            Assert.IsFalse(fetch.stale(), fetch.name + ": still fresh");
            Assert.AreEqual("newer", fetch.cachedMark(), fetch.name + ": the older reply is not cached");

            // The cache answers, with the newer reply.
            int asked = Asked(fetch.path);
            fetch.send(client, Receive, true);
            foreach (object frame in Settle(4))
                yield return frame;
            Assert.AreEqual(asked, Asked(fetch.path), fetch.name + ": answered from the cache");
        }
    }

    // A stamina read or a profile sent before a play's start and answered after it would put back the point the play
    // took, into the keeper's record and the cached profile.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator AReadSentBeforeAPlaysStartDoesNotPutBackThePointItTook()
    {
        const string Before = "{\"stamina\":4,\"nextStaminaTime\":4000000000,\"staminaMax\":5}";
        const string After = "{\"stamina\":3,\"nextStaminaTime\":4000000000,\"staminaMax\":5}";
        APIClient client = APIClient.Instance;
        var reads = new[] {
            new Fetch { name = "stamina", path = "api/stamina", body = Before,
                        send = (api, callback, useCache) => api.Request08(0, callback, false) },
            new Fetch { name = "profile", path = "api/profile", body = Profile,
                        send = (api, callback, useCache) => api.Request05(callback, false, false) },
        };
        foreach (Fetch read in reads)
        {
            replies.Clear();
            GameData.Serve("api/profile", Profile);
            client.Request05(Receive, false, false);
            foreach (object frame in Settle(1))
                yield return frame;
            Assert.AreEqual(4, ServerTime.Instance.Stamina.stamina, read.name + ": the profile's count");

            WebServer.ServeHeld("/" + read.path, System.Text.Encoding.UTF8.GetBytes(read.body));
            int asked = Asked(read.path);
            read.send(client, Receive, false);
            while (Asked(read.path) == asked)
                yield return null;
            GameData.Serve("api/stamina", After);
            client.Request08(1, Receive, false);
            foreach (object frame in Settle(2))
                yield return frame;
            Assert.AreEqual(3, ((StaminaInfo)replies[1]).stamina, read.name + ": the play's start answered first");
            WebServer.ReleaseHeld();
            foreach (object frame in Settle(3))
                yield return frame;
            Assert.IsTrue(replies[2].Success, read.name + ": the read came after it, with the count before");
            Assert.AreEqual(3, ServerTime.Instance.Stamina.stamina, read.name + ": the keeper's record");
            Assert.IsTrue(DatabaseAccessor.UserInfoStale, read.name + ": the play's start changed the profile");
            // Loading the cached profile hands its stamina to the keeper.
            Assert.AreEqual(3, DatabaseAccessor.LoadUserInfo().stamina, read.name + ": the cached profile");
            Assert.AreEqual(3, ServerTime.Instance.Stamina.stamina, read.name + ": the keeper after a load");
        }
    }

    // The server takes the point as the play starts, whether or not its answer arrives: a lost answer leaves the
    // cached profile with the point, and it must not answer for the server.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator APlaysStartWhoseAnswerIsLostStillMarksTheProfileStale()
    {
        GameData.Serve("api/profile", Profile);
        WebServer.ServeStatus("/api/stamina", 503, new byte[0]);
        APIClient client = APIClient.Instance;
        client.Request05(Receive, false, false);
        foreach (object frame in Settle(1))
            yield return frame;
        Assert.IsFalse(DatabaseAccessor.UserInfoStale);
        client.Request08(0, Receive, false);
        foreach (object frame in Settle(2))
            yield return frame;
        Assert.IsFalse(DatabaseAccessor.UserInfoStale, "a read changes nothing");
        client.Request08(1, Receive, false);
        foreach (object frame in Settle(3))
            yield return frame;
        Assert.IsFalse(replies[2].Success);
        Assert.IsTrue(DatabaseAccessor.UserInfoStale, "the spend may have happened");
        Assert.IsNull(new UserInfo().GetCached(string.Empty), "the cache does not answer");
    }
}
}
