using System;
using VeltoEngine;

// The reply cache: the raw texts of good replies, enciphered in the saved-value store, and their reload through the
// reply class's own parser. An entry that cannot be read back (damaged, under another key, or no longer fitting the
// class) is a cache miss; the entry stays as it is. An entry that cannot be saved is logged and serves this run.
public static class DatabaseAccessor
{
    const string UserInfoKey = "cache.userInfo";
    const string MusicListKey = "cache.musicList";
    const string CardListKey = "cache.cardList";
    const string ShopItemListKey = "cache.shopItems.";
    const string NoticeListKey = "cache.notices";
    const string EventListKey = "cache.events";
    const string ExtraListKey = "cache.extra";
    const string TipListKey = "cache.tips";
    const string SongDetailKey = "cache.song.";
    const string CardDetailKey = "cache.card.";
    const string ItemDetailKey = "cache.item.";
    const string RawTextKey = "cache.raw";

    // The player's own entries; the card list tells which cards the player has ever owned.
    static readonly string[] PlayerEntries = { UserInfoKey, CardListKey, NoticeListKey, RawTextKey };

    static SaveDatabaseStore Store
    {
        get { return SaveDatabaseStore.Instance; }
    }

    // A cached profile or card list that may no longer hold what the server holds (items were spent, a card was drawn,
    // given or enhanced, another player came in since): a request that may answer from the cache asks the server
    // instead, until the server's own has come again. For this run only: each run fetches both anew on its way home.
    static bool userInfoStale;
    static bool cardListStale;
    // How many changes have been marked on each, so far. A fetch notes them when it is sent (NoteChanges), and its
    // reply is kept and clears the mark only if none was marked since: a reply sent before a change and answering
    // after it carries what the server held before, however late it comes; it is not cached, and the next fetch asks
    // the server again unless one sent later has answered already.
    static int userInfoChanges;
    static int cardListChanges;
    static Changes judged = Changes.Unknown;

    // The counts of marked changes at one moment.
    public struct Changes
    {
        internal int userInfo;
        internal int cardList;
        internal bool known;

        public static readonly Changes Unknown = new Changes();
    }

    public static Changes NoteChanges()
    {
        return new Changes { userInfo = userInfoChanges, cardList = cardListChanges, known = true };
    }

    // The changes noted when the reply now being judged was sent: the server client sets them around the judging and
    // puts back Unknown after it (a reply judged outside the client counts as sent now).
    public static Changes Judged
    {
        get { return judged; }
        set { judged = value; }
    }

    // Whether the profile, or the card list, has been marked changed since the reply now being judged was sent.
    public static bool UserInfoChangedSinceSent
    {
        get { return judged.known && judged.userInfo != userInfoChanges; }
    }

    public static bool CardListChangedSinceSent
    {
        get { return judged.known && judged.cardList != cardListChanges; }
    }

    public static bool UserInfoStale
    {
        get { return userInfoStale; }
    }

    public static bool CardListStale
    {
        get { return cardListStale; }
    }

    public static void MarkUserInfoStale()
    {
        userInfoStale = true;
        ++userInfoChanges;
    }

    // Something the player holds changed on the server, or may have: neither cached copy answers until refetched.
    public static void MarkPlayerStale()
    {
        MarkUserInfoStale();
        cardListStale = true;
        ++cardListChanges;
    }

    public static void SaveUserInfo(string text)
    {
        Save(UserInfoKey, text);
    }

    // The server's own profile is kept: the cache holds what the server holds again. One sent before a change marked
    // since is not kept at all: it may be older than what the cache holds now (a later fetch that answered first, or
    // stamina a play's start has taken), and the cache stays as it is, fresh or stale.
    public static void SaveFreshUserInfo(string text)
    {
        if (UserInfoChangedSinceSent)
            return;
        userInfoStale = false;
        Save(UserInfoKey, text);
    }

    public static UserInfo LoadUserInfo()
    {
        return Load(UserInfoKey, UserInfo.FromCache);
    }

    public static void DeleteUserInfo()
    {
        Store.DeleteKey(UserInfoKey);
    }

    public static void SaveMusicList(string text)
    {
        Save(MusicListKey, text);
    }

    public static MusicList LoadMusicList()
    {
        return Load(MusicListKey, MusicList.ParseText);
    }

    public static void SaveCardList(string text)
    {
        Save(CardListKey, text);
    }

    // The server's own card list is kept, likewise only when no change was marked since the reply was sent.
    public static void SaveFreshCardList(string text)
    {
        if (CardListChangedSinceSent)
            return;
        cardListStale = false;
        Save(CardListKey, text);
    }

    public static CardList LoadCardList()
    {
        return Load(CardListKey, CardList.ParseText);
    }

    public static void SaveShopItemList(string text, string qualifier)
    {
        if (string.IsNullOrEmpty(qualifier))
            DebugLog.LogError("DatabaseAccessor: the shop catalogue has no qualifier");
        Save(ShopItemListKey + qualifier, text);
    }

    public static ShopItemList LoadShopItemList(string qualifier)
    {
        return Load(ShopItemListKey + qualifier, ShopItemList.ParseText);
    }

    public static void SaveNoticeList(string text)
    {
        Save(NoticeListKey, text);
    }

    public static Request17Reply LoadNoticeList()
    {
        return Load(NoticeListKey, Request17Reply.ParseText);
    }

    public static void SaveEventList(string text)
    {
        Save(EventListKey, text);
    }

    public static Request22Reply LoadEventList()
    {
        return Load(EventListKey, Request22Reply.ParseText);
    }

    public static void SaveExtraList(string text)
    {
        Save(ExtraListKey, text);
    }

    public static ExtraListReply LoadExtraList()
    {
        return Load(ExtraListKey, ExtraListReply.ParseText);
    }

    public static void SaveTipList(string text)
    {
        Save(TipListKey, text);
    }

    public static Request31Reply LoadTipList()
    {
        return Load(TipListKey, Request31Reply.ParseText);
    }

    public static void SaveSongDetail(string text, string qualifier)
    {
        Save(SongDetailKey + qualifier, text);
    }

    public static Request20Reply LoadSongDetail(string qualifier)
    {
        return Load(SongDetailKey + qualifier, JsonHelper.FromJson<Request20Reply>);
    }

    public static void SaveCardDetail(string text, string qualifier)
    {
        Save(CardDetailKey + qualifier, text);
    }

    public static Request24Reply LoadCardDetail(string qualifier)
    {
        return Load(CardDetailKey + qualifier, JsonHelper.FromJson<Request24Reply>);
    }

    public static void SaveItemDetail(string text, string qualifier)
    {
        Save(ItemDetailKey + qualifier, text);
    }

    public static Request26Reply LoadItemDetail(string qualifier)
    {
        return Load(ItemDetailKey + qualifier, JsonHelper.FromJson<Request26Reply>);
    }

    public static void SaveRawText(string text)
    {
        Save(RawTextKey, text);
    }

    public static string LoadRawText()
    {
        return Load(RawTextKey, text => text);
    }

    // The entries that belong to one player, dropped when another player's account is taken over. They are gone
    // from storage with the next save, which the take-over makes at once with the new player's identifier.
    public static void DeletePlayerReplies()
    {
        foreach (string key in PlayerEntries)
            Store.DeleteKey(key);
    }

    static void Save(string key, string text)
    {
        try
        {
            Store.SetString(key, text);
        }
        catch (PlayerPrefsException error)
        {
            DebugLog.LogWarning("DatabaseAccessor: the reply " + key + " is not saved: " + error.Message);
            SaveFailureNotice.Report();
        }
    }

    static T Load<T>(string key, Func<string, T> parse) where T : class
    {
        string text;
        try
        {
            text = Store.GetString(key);
            if (text.Length == 0)
                return null;
            return parse(text);
        }
        catch (Exception error)
        {
            DebugLog.LogWarning("DatabaseAccessor: the cached " + key + " cannot be read: " + error.Message);
            return null;
        }
    }
}
