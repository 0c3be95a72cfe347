using System;
using NUnit.Framework;

namespace Game.Tests.Server
{
// What the screens read of replies: lookups, formulas, sorts and the ranking, over mapped fixture texts.
public class ReplyTests
{
    [SetUp]
    public void Open()
    {
        GameData.Open();
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    const string Cards = "[{\"rarity\":\"UR\",\"attribute\":\"fire\",\"cardId\":10}," +
                         "{\"rarity\":\"R\",\"attribute\":\"water\",\"cardId\":11}," +
                         "{\"rarity\":\"odd\",\"attribute\":\"fire\",\"cardId\":12}," +
                         "{\"rarity\":\"N\",\"attribute\":\"fire\",\"cardId\":10}]";

    static UserInfo Profile(string leader)
    {
        return UserInfo.ParseText(
            "{\"name\":\"Me\",\"rate\":1200,\"leaderUid\":" + leader + ",\"cardCapacity\":3," +
            "\"cards\":[{\"uid\":1,\"cardId\":10,\"level\":11,\"rate\":1.05},{\"uid\":2,\"cardId\":12,\"level\":3," +
            "\"rate\":0.95},{\"uid\":1,\"cardId\":11,\"level\":1},{\"uid\":3,\"cardId\":12,\"level\":2}]," +
            "\"songs\":[{\"songId\":4,\"value0\":850,\"value1\":1,\"value2\":2,\"value3\":3}]," +
            "\"items\":[{\"id\":5,\"count\":2},{\"id\":5,\"count\":9}]," +
            "\"experience\":150,\"levelExperience\":100,\"nextLevelExperience\":200}");
    }

    [Test]
    public void TheProfileAnswersTheScreensQuestions()
    {
        UserInfo profile = Profile("1");
        Assert.AreEqual(10, profile.FindCard(1).cardId, "the first card of a uid");
        Assert.AreEqual(10, profile.TryGetCard(1).cardId);
        Assert.IsTrue(profile.IsCardBoxFull(), "four cards in a box of three is full");
        Assert.AreEqual(0.5f, profile.Progress);
        Assert.AreEqual(1.2f, profile.Rate, 1e-6f);
        Assert.AreEqual(5, profile.FindCard(1).GetBonusPercent());
        Assert.AreEqual(-5, profile.FindCard(2).GetBonusPercent());
        Assert.AreEqual(0, profile.GetSongValue(4, 0) - 850);
        Assert.AreEqual(850, profile.GetSongValue(4, 7));
        Assert.AreEqual(3, profile.GetSongValue(4, 3));
        Assert.AreEqual(0, profile.GetSongValue(5, 1));
        Assert.IsTrue(profile.HasSongRecord(4));
        Assert.IsFalse(profile.HasSongRecord(5));
        Assert.AreEqual(2, profile.FindById(5), "the first counter of an id");
        Assert.AreEqual(0, profile.FindById(6));
        Assert.AreEqual(4, profile.CardCount);
        Assert.AreEqual(0, new UserInfo().CardCount, "no cards");
        Assert.IsTrue(profile.HasCard(3));
        Assert.IsFalse(profile.HasCard(4));
        Assert.IsNull(profile.TryGetCard(4));
        Assert.AreEqual(10, profile.GetLeaderCardId());
        Assert.IsTrue(profile.HasLeaderCard());
        Assert.IsTrue(profile.IsLeaderCard(1));
        Assert.IsFalse(profile.IsLeaderCard(2));
        Assert.AreEqual(0, Profile("99").GetLeaderCardId());
        Assert.IsFalse(Profile("99").HasLeaderCard());
        // A box is full when it holds as many cards as it may.
        Assert.IsTrue(UserInfo.ParseText("{\"cardCapacity\":1,\"cards\":[{\"uid\":1}]}").IsCardBoxFull());
        Assert.IsFalse(UserInfo.ParseText("{\"cardCapacity\":2,\"cards\":[{\"uid\":1}]}").IsCardBoxFull());
        // The bonus is rounded to the nearest percent, not cut.
        Assert.AreEqual(13, new UserInfo.MyCard { rate = 1.126 }.GetBonusPercent());
        Assert.AreEqual(0.5f, new UserInfo.MyCard { level = 3, experience = 150, levelExperience = 100,
                                                    nextLevelExperience = 200 }.Progress);
        Assert.IsNull(new UserInfo().GetCardsByAttribute(CardList.ParseText(Cards), "fire"), "no cards");
        UserInfo spent = Profile("1");
        spent.SetStamina(new StaminaInfo(2, 123));
        Assert.AreEqual(new[] { 2L, 123L }, new long[] { spent.stamina, spent.nextStaminaTime });

        // Leader of level 11: without card definitions the multiplier is 1, with a legend 1.5.
        Assert.AreEqual(10 * 0.0015f, profile.LeaderBonus, 1e-6f);
        DatabaseAccessor.SaveCardList("[{\"rarity\":\"UR\",\"cardId\":10}]");
        Assert.AreEqual(0.0225f, profile.LeaderBonus, 1e-6f);
        foreach (var rarity in new[] { new { text = "N", multiplier = 1.0f }, new { text = "R", multiplier = 1.08f },
                                       new { text = "SR", multiplier = 1.25f }, new { text = "odd", multiplier = 1.0f } })
        {
            DatabaseAccessor.SaveCardList("[{\"rarity\":\"" + rarity.text + "\",\"cardId\":10}]");
            Assert.AreEqual(10 * 0.0015f * rarity.multiplier, profile.LeaderBonus, 1e-6f, rarity.text);
        }
        Assert.AreEqual(0.0f, Profile("99").LeaderBonus);

        CardList definitions = CardList.ParseText(Cards);
        UserInfo.MyCard[] fire = profile.GetCardsByAttribute(definitions, "fire");
        CollectionAssert.AreEqual(new[] {3, 2, 1}, Array.ConvertAll(fire, card => card.uid), "by level, ascending");
        Assert.AreSame(profile.cards, profile.GetCardsByAttribute(definitions, "ALL"));
        CollectionAssert.IsEmpty(UserInfo.ParseText("{\"cards\":[{\"uid\":1,\"cardId\":99}]}")
                                     .GetCardsByAttribute(definitions, "fire"), "a card with no definition");

        // A level with no span does not divide by zero.
        Assert.AreEqual(1.0f, UserInfo.ParseText("{\"levelExperience\":5,\"nextLevelExperience\":5}").Progress);
    }

    // Stamina is full at 5 and empty at 0, and without a recovery time the next one is the earliest date. A point comes
    // back locally only below full, and once until the server confirms it. Mapping the cached profile hands its
    // stamina to the keeper as a confirmed record.
    [Test]
    public void StaminaComesBackAPointAtATimeBelowFull()
    {
        Assert.IsTrue(new StaminaInfo(5, 0).IsFull());
        Assert.IsFalse(new StaminaInfo(4, 0).IsFull());
        Assert.IsTrue(new StaminaInfo(0, 0).IsEmpty());
        Assert.IsFalse(new StaminaInfo(1, 0).IsEmpty());
        Assert.AreEqual(DateTime.MinValue, new StaminaInfo(1, 0).GetNextTime());
        Assert.AreEqual(new DateTime(2009, 2, 13, 23, 31, 30), new StaminaInfo(1, 1234567890).GetNextTime());

        var full = new StaminaInfo(5, 0);
        full.RecoverOne();
        Assert.AreEqual(5, full.stamina);
        Assert.IsFalse(full.Local);
        var low = new StaminaInfo(3, 0);
        low.RecoverOne();
        Assert.AreEqual(4, low.stamina);
        Assert.IsTrue(low.Local);
        low.RecoverOne();
        Assert.AreEqual(4, low.stamina, "once until the server confirms it");

        DatabaseAccessor.SaveUserInfo("{\"stamina\":3,\"nextStaminaTime\":4000000000}");
        Assert.IsNotNull(DatabaseAccessor.LoadUserInfo());
        StaminaInfo kept = ServerTime.Instance.Stamina;
        Assert.AreEqual(new[] { 3L, 4000000000L }, new long[] { kept.stamina, kept.nextStaminaTime });
        Assert.IsFalse(kept.Local);
    }

    static Tuple<string, Func<MusicList, MusicList.MusicInfo[]>, int[]> Sort(
        string name, Func<MusicList, MusicList.MusicInfo[]> sort, params int[] order)
    {
        return Tuple.Create(name, sort, order);
    }

    [Test]
    public void CataloguesFindSortAndFilter()
    {
        CardList cards = CardList.ParseText(Cards);
        Assert.AreEqual("N", cards.FindCard(10).rarity, "a later definition of an id wins");
        Assert.AreEqual(2, CardList.RarityIndex("SR"));
        Assert.AreEqual(0, CardList.RarityIndex("odd"));
        CollectionAssert.AreEqual(new[] {0, 1, 0},
                                  cards.GetRarityIndexes(new[] {new CardRef {cardId = 10}, new CardRef {cardId = 11},
                                                                new CardRef {cardId = 99}}));
        Assert.AreEqual(3, System.Linq.Enumerable.Count(cards.GetGroupsByAttribute()["fire"]));
        Assert.AreEqual(2, System.Linq.Enumerable.Count(cards.GetGroupsByRarity()["UR"]) +
                               System.Linq.Enumerable.Count(cards.GetGroupsByRarity()["N"]));
        Assert.AreEqual(4, System.Linq.Enumerable.Count(cards.GetGroupsByNumber()["0"]), "keyed by group number");
        CollectionAssert.AreEqual(new[] {1}, cards.GetRarityIndexesForCard(11));

        // Each sort of the catalogue as it came, both ways; equal keys keep their order. Only song 4 was played.
        const string Songs = "[{\"name\":\"B\",\"sortName\":\"x\",\"songId\":1,\"sortNumber\":3}," +
                             "{\"name\":\"A\",\"sortName\":\"x\",\"songId\":2,\"sortNumber\":1}," +
                             "{\"name\":\"C\",\"sortName\":\"a\",\"songId\":4,\"sortNumber\":2}]";
        UserInfo played = Profile("1");
        var sorts = new[] {
            Sort("name up", list => list.SortByName(false), 4, 1, 2),
            Sort("name down", list => list.SortByName(true), 1, 2, 4),
            Sort("number up", list => list.SortByNumber(false), 2, 4, 1),
            Sort("number down", list => list.SortByNumber(true), 1, 4, 2),
            Sort("record up", list => list.SortByRecord(played, false), 1, 2, 4),
            Sort("record down", list => list.SortByRecord(played, true), 4, 1, 2),
            Sort("no profile", list => list.SortByRecord(null, true), 1, 2, 4),
        };
        foreach (var c in sorts)
        {
            MusicList catalogue = MusicList.ParseText(Songs);
            CollectionAssert.AreEqual(c.Item3, Array.ConvertAll(c.Item2(catalogue), song => song.songId), c.Item1);
            CollectionAssert.AreEqual(c.Item3, Array.ConvertAll(catalogue.items, song => song.songId), c.Item1);
        }
        MusicList songs = MusicList.ParseText(Songs);
        songs.SortByRecord(Profile("1"), true);
        Assert.AreEqual(0, songs.FindMusic(1).recordScore, "a song never played");
        Assert.AreEqual(850, songs.FindMusic(4).recordScore);
        Assert.AreEqual("", songs.GetMusicName(9));

        ShopItemList shop = ShopItemList.ParseText(
            "[{\"category\":3,\"itemId\":1},{\"category\":1,\"itemId\":2},{\"category\":3,\"itemId\":3}," +
            "{\"category\":5,\"itemId\":4,\"songId\":7}]");
        CollectionAssert.AreEqual(new[] {1, 3, 5}, shop.categories);
        CollectionAssert.AreEqual(new[] {2, 4}, Array.ConvertAll(shop.Filter(5), item => item.itemId));
        CollectionAssert.AreEqual(new[] {2}, Array.ConvertAll(shop.Filter(1), item => item.itemId));
        Assert.AreEqual(4, shop.FindItem(7).itemId, "found by its song");
        Assert.AreEqual(3, shop.FindByItemId(1).category);

        var notices = new Request17Reply(new[] { null, new NoticeEntry { noticeId = 8, read = 1 },
                                                 new NoticeEntry { noticeId = 9, title = "Gift", read = 1 } });
        Assert.AreEqual("Gift", notices.FindById(9).title);
        Assert.IsNull(notices.FindById(7));
        Assert.IsFalse(notices.HasUnread(), "every notice read");
        Assert.IsFalse(new Request17Reply(new[] {new NoticeEntry {read = 2}}).HasUnread(), "any state but 0 is read");
        Assert.IsTrue(new Request17Reply(new[] {new NoticeEntry {read = 1}, new NoticeEntry {read = 0}}).HasUnread());
        Assert.IsFalse(new Request17Reply().HasUnread());

        // An error reply maps as one object of the list class.
        MusicList error = MusicList.ParseText("{\"errors\":[\"down\"],\"resultCode\":503}");
        Assert.IsNull(error.items);
        Assert.IsNull(error.FindMusic(1));
        Assert.AreEqual(503, error.resultCode);
    }

    // Every tip is drawn in time, the last one too; no tips give the empty text.
    [Test]
    public void ATipIsAnyOfTheTips()
    {
        var tips = new Request31Reply(new[] {new TipEntry {text = "a"}, new TipEntry {text = "b"}, new TipEntry {text = "c"}});
        var seen = new System.Collections.Generic.HashSet<string>();
        for (int draw = 0; draw < 300 && seen.Count < 3; ++draw)
            seen.Add(tips.RandomText());
        CollectionAssert.AreEquivalent(new[] {"a", "b", "c"}, seen);
        Assert.AreEqual("", new Request31Reply().RandomText());
    }

    static RankingList Ranking(string items)
    {
        return RankingList.ParseText(items);
    }

    [Test]
    public void TheOwnScoreTakesItsPlaceInTheRanking()
    {
        UserInfo me = UserInfo.ParseText("{\"name\":\"Me\",\"songs\":[{\"songId\":4,\"value1\":950}]}");
        RankingList ranking = Ranking("[{\"name\":\"A\",\"rank\":3,\"score\":900}," +
                                      "{\"name\":\"Me\",\"rank\":4,\"score\":850}," +
                                      "{\"name\":\"B\",\"rank\":5,\"score\":800}]");
        ranking.InsertOwnScore(me, 4, 1);
        CollectionAssert.AreEqual(new[] {"Me", "A", "B"}, Array.ConvertAll(ranking.items, entry => entry.name));
        CollectionAssert.AreEqual(new[] {3, 4, 5}, Array.ConvertAll(ranking.items, entry => entry.rank));
        Assert.AreEqual(950, ranking.items[0].score);

        // The own entry carries the player's rate and leader card.
        UserInfo led = UserInfo.ParseText("{\"name\":\"Me\",\"rate\":1200,\"leaderUid\":1,\"cards\":[{\"uid\":1," +
                                          "\"cardId\":10,\"level\":11}],\"songs\":[{\"songId\":4,\"value1\":950}]}");
        RankingList carried = Ranking("[{\"name\":\"A\",\"rank\":1,\"score\":990}]");
        carried.InsertOwnScore(led, 4, 1);
        RankEntry own = carried.items[1];
        CollectionAssert.AreEqual(new[] {4, 1200, 10, 11, 950},
                                  new[] {own.songId, own.rate, own.leaderCardId, own.leaderLevel, own.score});

        RankingList better = Ranking("[{\"name\":\"A\",\"rank\":1,\"score\":990}]");
        better.InsertOwnScore(me, 4, 1);
        CollectionAssert.AreEqual(new[] {1, 2}, Array.ConvertAll(better.items, entry => entry.rank));

        // A score equal to another's goes below it.
        RankingList tied = Ranking("[{\"name\":\"A\",\"rank\":1,\"score\":950}," +
                                   "{\"name\":\"B\",\"rank\":2,\"score\":900}]");
        tied.InsertOwnScore(me, 4, 1);
        CollectionAssert.AreEqual(new[] {"A", "Me", "B"}, Array.ConvertAll(tied.items, entry => entry.name));
        CollectionAssert.AreEqual(new[] {1, 2, 3}, Array.ConvertAll(tied.items, entry => entry.rank));

        RankingList empty = Ranking("[]");
        empty.InsertOwnScore(me, 4, 1);
        Assert.AreEqual(1, empty.items[0].rank);

        RankingList holes = Ranking("[null,{\"name\":\"A\",\"rank\":2,\"score\":1}]");
        holes.InsertOwnScore(me, 4, 1);
        CollectionAssert.AreEqual(new[] {1, 2}, Array.ConvertAll(holes.items, entry => entry.rank), "a null entry is dropped");

        RankingList untouched = Ranking("[{\"name\":\"A\",\"rank\":1,\"score\":990}]");
        untouched.InsertOwnScore(me, 4, 2);
        Assert.AreEqual(1, untouched.items.Length, "an own score of 0 changes nothing");
    }
}
}
