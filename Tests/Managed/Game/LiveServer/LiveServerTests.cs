using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.LiveServer
{
// The game's server client against the built GameServer, in two sittings of a player with a restart of the game and
// of the server between them. Tests/Server/live_server_tests.py runs them: it starts the server, names its address in
// MORIK_SERVER_URL and the installation's folder (settings, preferences, what the first sitting leaves for the
// second) in MORIK_LIVE_FOLDER. The engine's bundle cache lives below VELTO_HOME, which the script also sets.
public class LiveServerTests
{
    const int NetworkFrames = 400000;
    const string ExpectedFile = "expected.txt";
    const string PlayerName = "Ann";
    // The bundles the script puts in the server's bundle folder: an enciphered sound, a plain item, a song jacket.
    // The sound is that of a free song; the same bundle as the sound of a song sold in the shop goes to its
    // owners only.
    const int SoundId = 2;
    const int SoldSongId = 4;
    const int ItemId = 1;
    const int JacketId = 1;
    const int BundleVersion = 3;

    string folder;
    MorikAPIResponse last;
    readonly List<GameAssetBundleLoader.Result> downloads = new List<GameAssetBundleLoader.Result>();

    [SetUp]
    public void Open()
    {
        folder = System.Environment.GetEnvironmentVariable("MORIK_LIVE_FOLDER");
        string address = System.Environment.GetEnvironmentVariable("MORIK_SERVER_URL");
        Assert.IsFalse(string.IsNullOrEmpty(folder) || string.IsNullOrEmpty(address),
                       "run by live_server_tests.py, which starts the server");
        GameSettings.Folder = folder;
        Device.OpenPreferences(Path.Combine(folder, "preferences.txt"));
        ServerConfig.BaseUrlEnv0 = address;
        ServerConfig.AssetBaseUrl = address;
        ServerConfig.Environment = 0;
        ServerConfig.CacheDisabled = false;
        ServerConfig.ReplyDelaySeconds = 0;
        // Test frames outrun the network; the stall limit is tested against a server that stalls on purpose.
        ServerConfig.ReplyTimeLimit = 1000000.0f;
        downloads.Clear();
    }

    [TearDown]
    public void Close()
    {
        Forget(AssetDownloader.Instance);
        Forget(TextTableLoader.Instance);
        Forget(SaveDatabaseStore.Instance);
        Forget(ServerTime.Instance);
        Forget(APIClient.Instance);
        Device.ClosePreferences();
        GameSettings.Folder = null;
    }

    static void Forget(Component component)
    {
        if (component != null)
            VeltoEngine.Object.DestroyImmediate(component.gameObject);
    }

    static APIClient Api
    {
        get { return APIClient.Instance; }
    }

    // Sends one request and waits for its callback, then a few frames more: a second callback fails the test.
    IEnumerable Call(Action<ResponseCallback> send)
    {
        var replies = new List<MorikAPIResponse>();
        send(reply => replies.Add(reply));
        while (replies.Count == 0)
            yield return null;
        for (int frame = 0; frame < 5; ++frame)
            yield return null;
        Assert.AreEqual(1, replies.Count, "one callback");
        last = replies[0];
    }

    T Good<T>() where T : MorikAPIResponse
    {
        Assert.IsInstanceOf<T>(last);
        Assert.IsTrue(last.Success, typeof(T).Name + ": " + last.Message + " " + last.ErrorCode);
        Assert.AreEqual(ApiErrorCode.None, last.ErrorCode);
        Assert.AreEqual(MorikErrorHandleType.None, last.HandleType);
        return (T)last;
    }

    // A refusal of the server: status 200 with its error reply, judged by its result code.
    void Refused(ApiErrorCode code)
    {
        Assert.IsFalse(last.Success);
        Assert.AreEqual(code, last.ErrorCode);
        Assert.AreEqual(MorikErrorHandleType.ShowMessage, last.HandleType);
        Assert.IsNotEmpty(last.Message, "the server's own text");
    }

    IEnumerable Download(Action<GameAssetBundleLoader.ResultCallback> load)
    {
        int before = downloads.Count;
        load(result => downloads.Add(result));
        while (downloads.Count == before)
            yield return null;
    }

    IEnumerable LoadTable()
    {
        TextTableLoader.Instance.Load();
        while (!TextTableLoader.Instance.IsLoaded)
            yield return null;
        Assert.AreEqual(16, TextTableLoader.Instance.FirstBytes.Count);
        Assert.AreEqual(32, TextTableLoader.Instance.SecondBytes.Count);
    }

    string ExpectedPath
    {
        get { return Path.Combine(folder, ExpectedFile); }
    }

    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator FirstSitting()
    {
        Assert.IsFalse(SaveData.HasPlayerId(), "a fresh installation");
        foreach (object frame in Call(cb => Api.Request30(cb, false))) yield return frame;
        AppVersionReply version = Good<AppVersionReply>();
        Assert.AreEqual(0, version.updateRequired);
        Assert.IsTrue(GameFlowManager.IsWebAddress(version.storeUrl), "the update dialog opens it: " + version.storeUrl);
        foreach (object frame in Call(cb => Api.Request28(cb, false))) yield return frame;
        Assert.Greater(Good<TitlePictureReply>().pictureVersion, 0);

        // A request of a player who does not exist yet is refused with the server's text.
        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        Refused(ApiErrorCode.BadRequest);

        foreach (object frame in Call(cb => Api.Request01(PlayerName, cb, false))) yield return frame;
        string firstId = Good<RegisterReply>().playerId;
        StringAssert.IsMatch("^[0-9a-f]{32}$", firstId);
        Assert.AreEqual(firstId, SaveData.PlayerId);
        foreach (object frame in Call(cb => Api.Request02(cb, false))) yield return frame;
        Assert.IsNotEmpty(Good<Request02Reply>().title);

        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        UserInfo profile = Good<UserInfo>();
        Assert.AreEqual(PlayerName, profile.name);
        Assert.Greater(profile.CardCount, 1);
        Assert.AreEqual(StaminaInfo.Full, profile.stamina);
        Assert.IsTrue(profile.HasLeaderCard());
        Assert.IsNotNull(DatabaseAccessor.LoadUserInfo(), "a good profile is cached");
        foreach (object frame in Call(cb => Api.Request06(cb, false, false))) yield return frame;
        Assert.AreEqual(PlayerName, Good<UserInfo>().name);

        // Catalogues.
        foreach (object frame in Call(cb => Api.Request19(cb, false, false))) yield return frame;
        MusicList songs = Good<MusicList>();
        Assert.IsNotEmpty(songs.items);
        MusicList.MusicInfo song = songs.items[0];
        foreach (object frame in Call(cb => Api.Request20(song.songId, cb, false, false))) yield return frame;
        Assert.AreEqual(song.name, Good<Request20Reply>().name);
        foreach (object frame in Call(cb => Api.Request22(cb, false, false))) yield return frame;
        Assert.IsNotEmpty(Good<Request22Reply>().items);
        foreach (object frame in Call(cb => Api.Request23(cb, false, false))) yield return frame;
        CardList cards = Good<CardList>();
        MyCardPair pair = MyCardPair.Find(profile, cards);
        Assert.IsNotNull(pair, "two cards of one attribute, neither the leader");
        foreach (object frame in Call(cb => Api.Request24(pair.baseCard.cardId, cb, false, false))) yield return frame;
        Assert.AreEqual(cards.FindCard(pair.baseCard.cardId).name, Good<Request24Reply>().name);
        foreach (object frame in Call(cb => Api.Request25(new[] {3, 1}, cb, false, false))) yield return frame;
        ShopItemList shop = Good<ShopItemList>();
        Assert.IsNotEmpty(shop.items);
        CollectionAssert.IsSubsetOf(shop.categories, new[] {1, 3});
        foreach (object frame in Call(cb => Api.Request26(shop.items[0].itemId, cb, false, false))) yield return frame;
        Assert.AreEqual(shop.items[0].name, Good<Request26Reply>().name);
        foreach (object frame in Call(cb => Api.Request31(cb, false, false))) yield return frame;
        Assert.IsNotEmpty(Good<Request31Reply>().RandomText());
        foreach (object frame in Call(cb => Api.Request29(cb, false))) yield return frame;
        Good<Request29Reply>();
        foreach (object frame in Call(cb => Api.Request27("0f1e2d3c4b5a", cb, false))) yield return frame;
        Good<Request27Reply>();

        // Notices: opening one marks it read; its present is taken once.
        foreach (object frame in Call(cb => Api.Request17(cb, false, false))) yield return frame;
        Request17Reply notices = Good<Request17Reply>();
        Assert.IsTrue(notices.HasUnread());
        NoticeEntry notice = notices.items[0];
        foreach (object frame in Call(cb => Api.Request18(notice.noticeId, cb, false))) yield return frame;
        Request18Reply opened = Good<Request18Reply>();
        Assert.AreEqual(notice.noticeId, opened.noticeId);
        foreach (object frame in Call(cb => Api.Request17(cb, false, false))) yield return frame;
        Assert.AreEqual(1, Good<Request17Reply>().FindById(notice.noticeId).read);
        if (opened.presentId != 0)
        {
            foreach (object frame in Call(cb => Api.Request03(opened.presentId, cb, false))) yield return frame;
            Good<Request03Reply>();
            foreach (object frame in Call(cb => Api.Request03(opened.presentId, cb, false))) yield return frame;
            Refused(ApiErrorCode.BadRequest);
        }

        // A play: stamina on the server's clock, a boost, the score, the reward.
        foreach (object frame in Call(cb => Api.Request08(1, cb, false))) yield return frame;
        StaminaInfo stamina = Good<StaminaInfo>();
        Assert.AreEqual(StaminaInfo.Full - 1, stamina.stamina);
        double remaining = stamina.GetRemaining().TotalSeconds;
        Assert.That(remaining, Is.InRange(600.0, 720.0), "the next point is due by the server's clock");
        Assert.AreEqual(stamina.stamina, ServerTime.Instance.Stamina.stamina);
        Assert.AreEqual(stamina.stamina, DatabaseAccessor.LoadUserInfo().stamina, "the cached profile follows");
        foreach (object frame in Call(cb => Api.Request16(new[] {PlayItem.Type.ScoreBoost}, cb, false))) yield return frame;
        Good<Request16Reply>();
        const int Score = 912345;
        foreach (object frame in Call(cb => Api.Request09(song.songId, "S", GameUtil.DifficultyName(1),
                                                         GameUtil.SpeedFactor(10), Score, true, cb, false)))
            yield return frame;
        Request09Reply scored = Good<Request09Reply>();
        Assert.AreEqual(Score / 10, scored.bonus4, 1, "the boost used before the play");
        Assert.AreEqual(Score + scored.bonus1 + scored.bonus2 + scored.bonus3 + scored.bonus4, scored.bestScore);
        Assert.Greater(scored.experience, 0);
        foreach (object frame in Call(cb => Api.Request10(song.songId, cb, false))) yield return frame;
        Request10Reply reward = Good<Request10Reply>();
        Assert.AreNotEqual(0, reward.uid);
        Assert.IsTrue(NewCardRegistry.Instance.Contains(reward.uid));
        // Asked again, as after a lost reply: the same card, and none drawn.
        foreach (object frame in Call(cb => Api.Request10(song.songId, cb, false))) yield return frame;
        Request10Reply again = Good<Request10Reply>();
        Assert.AreEqual(reward.uid, again.uid);
        Assert.AreEqual(reward.cardId, again.cardId);

        foreach (object frame in Call(cb => Api.Request21(song.songId, 2, 0, 10, cb, false))) yield return frame;
        RankEntry own = Good<RankingList>().items.FirstOrDefault(entry => entry.name == PlayerName);
        Assert.IsNotNull(own);
        Assert.AreEqual(scored.bestScore, own.score);
        // Around the player's own value of the kind, as the ranking screen asks.
        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        int value = Good<UserInfo>().GetSongValue(song.songId, 2);
        Assert.AreEqual(scored.bestScore, value, "a normal play counts for the normal ranking");
        foreach (object frame in Call(cb => Api.Request21(song.songId, 2, -5, 11, -1, value, cb, false)))
            yield return frame;
        Assert.IsTrue(Good<RankingList>().items.Any(entry => entry.name == PlayerName && entry.score == value));

        // Cards: one material enhances the base; the base is not at its top level, so it does not evolve.
        foreach (object frame in Call(cb => Api.Request14(pair.baseCard.uid, new[] {pair.material.uid}, cb, false)))
            yield return frame;
        Request14Reply enhanced = Good<Request14Reply>();
        Assert.AreEqual(pair.baseCard.uid, enhanced.uid);
        Assert.Greater(enhanced.experience, pair.baseCard.experience);
        foreach (object frame in Call(cb => Api.Request14(pair.baseCard.uid, new[] {pair.material.uid}, cb, false)))
            yield return frame;
        Refused(ApiErrorCode.BadRequest);
        foreach (object frame in Call(cb => Api.Request15(pair.baseCard.uid, cb, false))) yield return frame;
        Refused(ApiErrorCode.BadRequest);
        // Nobody invites themselves.
        foreach (object frame in Call(cb => Api.Request07(profile.accountId, cb, false))) yield return frame;
        Refused(ApiErrorCode.BadRequest);

        // Take-over to a "new device": a new identifier; the old one is refused from then on and leaves no reply behind.
        foreach (object frame in Call(cb => Api.Request04(profile.accountId, profile.password, cb, false)))
            yield return frame;
        string secondId = Good<Request04Reply>().playerId;
        StringAssert.IsMatch("^[0-9a-f]{32}$", secondId);
        Assert.AreNotEqual(firstId, secondId);
        Assert.AreEqual(secondId, SaveData.PlayerId);
        Assert.IsNull(DatabaseAccessor.LoadUserInfo(), "the old player's profile is dropped");
        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        UserInfo after = Good<UserInfo>();
        Assert.AreEqual(profile.CardCount, after.CardCount, "one material used up, one card rewarded");
        Assert.AreNotEqual(profile.password, after.password);
        SaveData.SetPlayerId(firstId);
        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        Refused(ApiErrorCode.BadRequest);
        Assert.AreEqual(after.timeStamp, DatabaseAccessor.LoadUserInfo().timeStamp, "a refusal keeps the cached profile");
        SaveData.SetPlayerId(secondId);
        foreach (object frame in Call(cb => Api.Request19(cb, false, false))) yield return frame;
        Good<MusicList>();

        // Bundles: the player's table gives the payload key; the cached kinds go into the engine's bundle cache.
        foreach (object frame in LoadTable()) yield return frame;
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadItemBundleCached(SoundId, BundleVersion, cb)))
            yield return frame;
        Assert.AreEqual(0, downloads.Last().errorCode, downloads.Last().message);
        Assert.AreEqual("Note", downloads.Last().asset.name);
        Assert.IsTrue(AssetDownloader.Instance.IsItemBundleCached(SoundId, BundleVersion));
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadItemBundleCached(SoldSongId, BundleVersion, cb)))
            yield return frame;
        Assert.AreEqual(25001, downloads.Last().errorCode, "a song the player does not own");
        Assert.IsNull(downloads.Last().asset);
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadWithDefaultsB(cb, JacketId, BundleVersion, null)))
            yield return frame;
        Assert.AreEqual(0, downloads.Last().errorCode, downloads.Last().message);
        Assert.IsInstanceOf<Texture2D>(downloads.Last().asset);
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadItemBundle(ItemId, BundleVersion, cb)))
            yield return frame;
        Assert.AreEqual(0, downloads.Last().errorCode, downloads.Last().message);

        File.WriteAllLines(ExpectedPath, new[] {
            secondId, after.CardCount.ToString(), after.experience.ToString(), after.stamina.ToString(),
            song.songId.ToString(), after.FindSongRecord(song.songId).value0.ToString()
        });
    }

    // After a restart of the game and of the server: the same player, its state, cached replies and cached bundles.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator SecondSitting()
    {
        string[] expected = File.ReadAllLines(ExpectedPath);
        Assert.AreEqual(expected[0], SaveData.PlayerId);

        // Cached replies answer in the same call, before any request could have gone out.
        var replies = new List<MorikAPIResponse>();
        Api.Request19(reply => replies.Add(reply), true, false);
        Api.Request05(reply => replies.Add(reply), true, false);
        Assert.AreEqual(2, replies.Count);
        Assert.IsInstanceOf<MusicList>(replies[0]);
        Assert.IsTrue(replies[0].Success);
        Assert.AreEqual(expected[1], ((UserInfo)replies[1]).CardCount.ToString());

        foreach (object frame in Call(cb => Api.Request05(cb, false, false))) yield return frame;
        UserInfo profile = Good<UserInfo>();
        Assert.AreEqual(expected[1], profile.CardCount.ToString());
        Assert.AreEqual(expected[2], profile.experience.ToString());
        Assert.AreEqual(expected[3], profile.stamina.ToString(), "stamina follows the server's clock");
        Assert.AreEqual(expected[5], profile.FindSongRecord(int.Parse(expected[4])).value0.ToString());

        // The server now holds only the player's table: the cached kinds come from the engine's bundle cache, and a
        // kind that is not cached fails.
        foreach (object frame in LoadTable()) yield return frame;
        Assert.IsTrue(AssetDownloader.Instance.IsItemBundleCached(SoundId, BundleVersion));
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadItemBundleCached(SoundId, BundleVersion, cb)))
            yield return frame;
        Assert.AreEqual(0, downloads.Last().errorCode, downloads.Last().message);
        Assert.AreEqual("Note", downloads.Last().asset.name);
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadWithDefaultsB(cb, JacketId, BundleVersion, null)))
            yield return frame;
        Assert.AreEqual(0, downloads.Last().errorCode, downloads.Last().message);
        foreach (object frame in Download(cb => AssetDownloader.Instance.LoadItemBundle(ItemId, BundleVersion, cb)))
            yield return frame;
        Assert.AreNotEqual(0, downloads.Last().errorCode);
    }

    // The name field and the server read one table of what a name may hold. At each edge of its spans, and just
    // outside each, the field takes a character exactly when the server registers a name with it.
    [PlayTest(MaxFrames = NetworkFrames)]
    public IEnumerator TheNameFieldAndTheServerAgreeAtEveryEdgeOfTheNameTable()
    {
        var field = new GameObject("Name").AddComponent<InputCharValidator>();
        field.mode = ValidationMode.PlayerName;
        field.maxLength = PlayerNameRule.MaxLength;
        var disagreements = new List<string>();
        try
        {
            foreach (char edge in NameTableEdges())
            {
                bool taken = field.Validate("A", edge) == edge;
                foreach (object frame in Call(reply => Api.Request01("A" + edge, reply, false)))
                    yield return frame;
                // The server checks the name before the count of players made from one address: a name past that
                // count has been taken all the same.
                bool registered = last.Success || last.Message.Contains(TooManyPlayersText);
                if (taken != registered)
                    disagreements.Add(string.Format("U+{0:X4}: field {1}, server {2} ({3})", (int)edge, taken,
                                                    registered, last.Message));
            }
        }
        finally
        {
            VeltoEngine.Object.DestroyImmediate(field.gameObject);
        }
        CollectionAssert.IsEmpty(disagreements);
    }

    const string TooManyPlayersText = "Try again later";

    // The first and the last character of each span of the table, and those just before and after it that are not
    // control characters.
    static IEnumerable<char> NameTableEdges()
    {
        int[] spans = PlayerNameRule.Spans();
        Assert.Greater(spans.Length, 2);
        var edges = new SortedSet<int>();
        for (int i = 0; i < spans.Length; i += 2)
        {
            foreach (int code in new[] { spans[i] - 1, spans[i], spans[i + 1], spans[i + 1] + 1 })
            {
                if (code > 0x20 && code <= 0xFFFF && !char.IsSurrogate((char)code))
                    edges.Add(code);
            }
        }
        return edges.Select(code => (char)code);
    }

    // Two owned cards of one attribute, neither of them the leader: the base of an enhancement and its material.
    class MyCardPair
    {
        public UserInfo.MyCard baseCard;
        public UserInfo.MyCard material;

        public static MyCardPair Find(UserInfo profile, CardList definitions)
        {
            UserInfo.MyCard[] candidates = profile.cards.Where(card => !profile.IsLeaderCard(card.uid)).ToArray();
            foreach (UserInfo.MyCard first in candidates)
                foreach (UserInfo.MyCard second in candidates)
                    if (first.uid != second.uid && definitions.FindCard(first.cardId).attribute ==
                                                       definitions.FindCard(second.cardId).attribute)
                        return new MyCardPair { baseCard = first, material = second };
            return null;
        }
    }
}
}
