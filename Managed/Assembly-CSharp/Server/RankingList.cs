using System.Collections.Generic;
using VeltoEngine;

// A song's ranking; not cached.
public class RankingList : MorikAPIResponse
{
    public RankEntry[] items;

    public RankingList()
    {
    }

    public RankingList(RankEntry[] items)
    {
        this.items = items;
    }

    // Puts the player's own score in its place and numbers the ranks from the first entry's rank.
    public void InsertOwnScore(UserInfo profile, int songId, int selector)
    {
        if (profile == null)
            return;
        int score = profile.GetSongValue(songId, selector);
        if (score == 0)
            return;
        UserInfo.MyCard leader = profile.GetLeaderCard();
        var own = new RankEntry(songId, profile.name, profile.rate, leader == null ? 0 : leader.cardId, 1, score,
                                leader == null ? 0 : leader.level);
        if (items == null || items.Length == 0)
        {
            items = new[] { own };
            return;
        }
        // A ranking whose first place is missing counts from 1.
        int next = items[0] == null ? 1 : items[0].rank;
        var list = new List<RankEntry>();
        foreach (RankEntry entry in items)
        {
            if (entry == null || entry.name == profile.name)
                continue;
            entry.rank = next;
            next += 1;
            list.Add(entry);
        }
        int place = list.FindIndex(entry => entry.score < own.score);
        if (place >= 0)
        {
            own.rank = list[place].rank;
            list.Insert(place, own);
        }
        else
            list.Add(own);
        for (int index = 1; index < list.Count; ++index)
            list[index].rank = list[0].rank + index;
        items = list.ToArray();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static RankingList ParseText(string text)
    {
        return ListReply.ParseText<RankingList, RankEntry>(text, items => new RankingList(items));
    }

    public static RankingList FromReply(WWW request)
    {
        return Judge(request, ParseText);
    }
}

public class RankEntry
{
    public string name;
    public int songId;
    public int rate;
    public int leaderCardId;
    public int rank;
    public int score;
    public int leaderLevel;

    public RankEntry()
    {
    }

    public RankEntry(int songId, string name, int rate, int leaderCardId, int rank, int score, int leaderLevel)
    {
        this.songId = songId;
        this.name = name;
        this.rate = rate;
        this.leaderCardId = leaderCardId;
        this.rank = rank;
        this.score = score;
        this.leaderLevel = leaderLevel;
    }
}
