using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using VeltoEngine;

// The card definitions, cached under one entry, with an index by card id (a later definition of an id wins) and
// groupings made on first use.
public class CardList : MorikAPIResponse
{
    public static readonly string[] RarityTexts = { "N", "R", "SR", "UR" };

    public class CardInfo
    {
        public string rarity;
        public string attribute;
        public int cardId;
        public int groupNumber;
        public string name;
        public int iconVersion;
        public int pictureVersion;
        public int obtained;
        public int maxLevel;
        // 1 when the card evolves into another once at its highest level.
        public int evolves;
    }

    public CardInfo[] items;
    ILookup<string, CardInfo> byAttribute;
    ILookup<string, CardInfo> byRarity;
    ILookup<string, CardInfo> byNumber;
    Dictionary<int, CardInfo> cardIndex = new Dictionary<int, CardInfo>();

    public CardList()
    {
    }

    public CardList(CardInfo[] items)
    {
        this.items = items;
    }

    public CardInfo FindCard(int cardId)
    {
        if (items == null)
            return null;
        CardInfo card;
        return cardIndex.TryGetValue(cardId, out card) ? card : null;
    }

    public void BuildIndex()
    {
        cardIndex = new Dictionary<int, CardInfo>();
        if (items == null)
            return;
        foreach (CardInfo card in items)
            if (card != null)
                cardIndex[card.cardId] = card;
    }

    public ILookup<string, CardInfo> GetGroupsByAttribute()
    {
        return byAttribute ?? (byAttribute = Definitions().ToLookup(card => card.attribute ?? string.Empty));
    }

    public ILookup<string, CardInfo> GetGroupsByRarity()
    {
        return byRarity ?? (byRarity = Definitions().ToLookup(card => card.rarity ?? string.Empty));
    }

    public ILookup<string, CardInfo> GetGroupsByNumber()
    {
        return byNumber ??
               (byNumber = Definitions().ToLookup(card => card.groupNumber.ToString(CultureInfo.InvariantCulture)));
    }

    IEnumerable<CardInfo> Definitions()
    {
        return items == null ? Enumerable.Empty<CardInfo>() : items.Where(card => card != null);
    }

    public static int RarityIndex(string rarity)
    {
        int index = System.Array.IndexOf(RarityTexts, rarity);
        return index < 0 ? 0 : index;
    }

    public int[] GetRarityIndexes(CardRef[] records)
    {
        var indexes = new List<int>();
        if (records == null)
            return indexes.ToArray();
        foreach (CardRef record in records)
        {
            CardInfo definition = record == null ? null : FindCard(record.cardId);
            if (definition == null)
            {
                indexes.Add(0);
                continue;
            }
            int index = RarityIndex(definition.rarity);
            DebugLog.Log(definition.rarity + " / " + index + " / " + definition.attribute);
            indexes.Add(index);
        }
        return indexes.ToArray();
    }

    public int[] GetRarityIndexesForCard(int cardId)
    {
        return GetRarityIndexes(new[] { new CardRef { cardId = cardId, uid = 0 } });
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.CardListStale ? null : DatabaseAccessor.LoadCardList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static CardList ParseText(string text)
    {
        CardList list = ListReply.ParseText<CardList, CardInfo>(text, items => new CardList(items));
        list.BuildIndex();
        return list;
    }

    public static CardList FromReply(WWW request)
    {
        CardList reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveFreshCardList(request.text);
        return reply;
    }
}
