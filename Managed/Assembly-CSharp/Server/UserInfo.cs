using System;
using System.Collections.Generic;
using System.Linq;
using VeltoEngine;

// The player's profile, kept in the reply cache. Its stamina goes to the server-time keeper every time a profile is
// mapped, from the server or the cache; the card index is built from the cards, the first card of a uid winning.
public class UserInfo : MorikAPIResponse
{
    public const string AllAttributes = "all";

    public class MyCard
    {
        public int uid;
        public int cardId;
        public int level;
        public int experience;
        public int levelExperience;
        public int nextLevelExperience;
        public int maxLevel;
        public double rate;

        public float Progress
        {
            get { return LevelProgress(experience, levelExperience, nextLevelExperience); }
        }

        public int GetBonusPercent()
        {
            return Mathf.RoundToInt((float)((rate - 1.0) * 100.0));
        }
    }

    public string name;
    public string accountId;
    public string password;
    public MyCard[] cards;
    public SongRecord[] songs;
    public IdCount[] items;
    Dictionary<int, MyCard> cardIndex = new Dictionary<int, MyCard>();
    public int experience;
    public int level;
    public int stamina;
    public int cardCapacity;
    public int leaderUid;
    public int currency;
    public int rate;
    public int levelExperience;
    public int nextLevelExperience;
    public uint nextStaminaTime;
    public uint timeStamp;
    // The songs whose cleared play's card reward the server still owes.
    public int[] rewardSongs;
    bool changed;

    public int CardCount
    {
        get { return cards == null ? 0 : cards.Length; }
    }

    public bool Changed
    {
        get { return changed; }
        set { changed = value; }
    }

    public bool IsCardBoxFull()
    {
        return CardCount >= cardCapacity;
    }

    public MyCard FindCard(int uid)
    {
        return cards == null ? null : cards.FirstOrDefault(card => card != null && card.uid == uid);
    }

    public MyCard TryGetCard(int uid)
    {
        MyCard card;
        return cardIndex.TryGetValue(uid, out card) ? card : null;
    }

    public bool HasCard(int uid)
    {
        return cardIndex.ContainsKey(uid);
    }

    public MyCard GetLeaderCard()
    {
        return FindCard(leaderUid);
    }

    public bool HasLeaderCard()
    {
        return GetLeaderCard() != null;
    }

    public int GetLeaderCardId()
    {
        MyCard leader = GetLeaderCard();
        return leader == null ? 0 : leader.cardId;
    }

    public bool IsLeaderCard(int uid)
    {
        return uid == leaderUid;
    }

    public SongRecord FindSongRecord(int songId)
    {
        return songs == null ? null : songs.FirstOrDefault(record => record != null && record.songId == songId);
    }

    public bool HasSongRecord(int songId)
    {
        return FindSongRecord(songId) != null;
    }

    public int GetSongValue(int songId, int selector)
    {
        SongRecord record = FindSongRecord(songId);
        if (record == null)
            return 0;
        switch (selector)
        {
        case 1:
            return record.value1;
        case 2:
            return record.value2;
        case 3:
            return record.value3;
        default:
            return record.value0;
        }
    }

    public int FindById(int id)
    {
        IdCount counter = items == null ? null : items.FirstOrDefault(entry => entry != null && entry.id == id);
        return counter == null ? 0 : counter.count;
    }

    public float Progress
    {
        get { return LevelProgress(experience, levelExperience, nextLevelExperience); }
    }

    public float Rate
    {
        get { return rate * 0.001f; }
    }

    public float LeaderBonus
    {
        get
        {
            float multiplier = 1.0f;
            int leaderLevel = 1;
            MyCard leader = GetLeaderCard();
            if (leader != null)
            {
                leaderLevel = leader.level;
                CardList definitions = DatabaseAccessor.LoadCardList();
                CardList.CardInfo definition = definitions == null ? null : definitions.FindCard(leader.cardId);
                if (definition != null)
                    multiplier = RarityMultiplier(CardList.RarityIndex(definition.rarity));
            }
            return (leaderLevel - 1) * 0.0015f * multiplier;
        }
    }

    static float RarityMultiplier(int rarityIndex)
    {
        switch (rarityIndex)
        {
        case 1:
            return 1.08f;
        case 2:
            return 1.25f;
        case 3:
            return 1.5f;
        default:
            return 1.0f;
        }
    }

    // With no span between the level's start and the next level, the level counts as complete.
    static float LevelProgress(int current, int start, int next)
    {
        float span = (float)next - start;
        return span == 0.0f ? 1.0f : 1.0f - (next - (float)current) / span;
    }

    public MyCard[] GetCardsByAttribute(CardList definitions, string attribute)
    {
        if (attribute != null && attribute.ToLowerInvariant() == AllAttributes)
            return cards;
        if (cards == null)
            return null;
        return cards
            .Where(card => {
                CardList.CardInfo definition = definitions == null ? null : definitions.FindCard(card.cardId);
                return definition != null && definition.attribute == attribute;
            })
            .OrderBy(card => card.level)
            .ToArray();
    }

    public void SetStamina(StaminaInfo record)
    {
        stamina = record.stamina;
        nextStaminaTime = record.nextStaminaTime;
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.UserInfoStale ? null : DatabaseAccessor.LoadUserInfo();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static UserInfo ParseText(string text)
    {
        var profile = JsonHelper.FromJson<UserInfo>(text);
        profile.BuildIndex();
        return profile;
    }

    // The server-time keeper takes the profile's stamina only from a reply judged good, or from the cache.
    static UserInfo ParseCachedText(string text)
    {
        UserInfo profile = ParseText(text);
        profile.HandStaminaToKeeper();
        return profile;
    }

    internal static UserInfo FromCache(string text)
    {
        return ParseCachedText(text);
    }

    void BuildIndex()
    {
        cardIndex = new Dictionary<int, MyCard>();
        if (cards == null)
            return;
        foreach (MyCard card in cards)
            if (card != null && !cardIndex.ContainsKey(card.uid))
                cardIndex.Add(card.uid, card);
    }

    void HandStaminaToKeeper()
    {
        ServerTime.Instance.Stamina = new StaminaInfo(stamina, nextStaminaTime);
    }

    public static UserInfo FromReply(WWW request)
    {
        UserInfo reply = Judge(request, ParseText);
        if (!reply.Success)
            return reply;
        // One sent before a change of the profile would put back stamina that a play's start has taken since: neither
        // the keeper nor the cache takes it, and the caller still has the reply.
        if (!DatabaseAccessor.UserInfoChangedSinceSent)
            reply.HandStaminaToKeeper();
        DatabaseAccessor.SaveFreshUserInfo(request.text);
        DateTime stored = GameDateTimeUtil.FromUnixTime(SaveData.GetProfileTimeStamp());
        if (GameDateTimeUtil.FromUnixTime(reply.timeStamp) != stored)
            reply.changed = true;
        SaveData.SetProfileTimeStamp(reply.timeStamp);
        return reply;
    }
}

public class SongRecord
{
    public int songId;
    // Best totals, as the server names them: 0 of any difficulty, then 1 easy, 2 normal, 3 hard.
    public int value0;
    public int value1;
    public int value2;
    public int value3;
}

public class IdCount
{
    public int id;
    public int count;
}
