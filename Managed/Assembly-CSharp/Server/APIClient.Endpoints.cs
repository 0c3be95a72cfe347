using System.Globalization;
using System.Text;
using VeltoEngine;

// One method per endpoint: the address from the base address, the endpoint's template and its arguments (texts
// escaped, numbers in decimal), then one request with the endpoint's reply class.
public partial class APIClient
{
    const int Platform = 2;

    static string Address(string template, params object[] arguments)
    {
        return string.Format(CultureInfo.InvariantCulture, ServerConfig.BaseURL + template, arguments);
    }

    static string Esc(string text)
    {
        return WWW.EscapeURL(text ?? string.Empty);
    }

    static string Pid()
    {
        return Esc(SaveData.PlayerId);
    }

    static string Number(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    // Registers a new player under `name`; the reply stores the player identifier it returns.
    public void Request01(string name, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<RegisterReply>(Address(ServerPaths.Register, Esc(name)), onResponse, false, null, showIndicator);
    }

    // Fetches the headline message shown to the player.
    public void Request02(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request02Reply>(Address(ServerPaths.Headline, Pid()), onResponse, false, null, showIndicator);
    }

    // Opens the present that a notice carries, granting its cards.
    public void Request03(int presentId, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request03Reply>(Address(ServerPaths.Present, Pid(), Number(presentId)), onResponse, false, null,
                                    showIndicator);
    }

    // Takes over another device's player by its account and password; the reply stores that player's identifier.
    public void Request04(string accountId, string password, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request04Reply>(Address(ServerPaths.TakeOver, Esc(accountId), Esc(password)), onResponse, false, null,
                                    showIndicator);
    }

    // Fetches the player's full profile.
    public void Request05(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<UserInfo>(Address(ServerPaths.Profile, Pid(), ServerPaths.ProfileView), onResponse, useCache, null,
                              showIndicator);
    }

    // Fetches the player's short profile.
    public void Request06(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<UserInfo>(Address(ServerPaths.ShortProfile, Pid(), ServerPaths.ShortProfileView), onResponse,
                              useCache, null, showIndicator);
    }

    // Tells the server which player's invitation code brought this player in.
    public void Request07(string inviteCode, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request07Reply>(Address(ServerPaths.Invite, Pid(), Esc(inviteCode)), onResponse, false, null,
                                    showIndicator);
    }

    // Spends `amount` stamina (0 only reads it); the reply carries the stamina and when it next grows.
    public void Request08(int amount, ResponseCallback onResponse, bool showIndicator)
    {
        string url = Address(ServerPaths.Stamina, Pid(), Number(amount));
        if (amount == 0)
            SendRequest<StaminaInfo>(url, onResponse, false, null, showIndicator);
        else
            SendRequest<StaminaSpend>(url, onResponse, false, null, showIndicator);
    }

    // Submits a play's score with its rank letter, difficulty name, speed factor and whether the score boost was
    // used; the reply carries the bonuses and the best score.
    public void Request09(int songId, string rank, string difficulty, int speed, int score, bool boosted,
                          ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request09Reply>(Address(ServerPaths.Score, Pid(), Number(songId), Esc(rank), Esc(difficulty),
                                            Number(speed), Number(score), boosted ? "1" : "0"),
                                    onResponse, false, null, showIndicator);
    }

    // Takes the reward card for a cleared song.
    public void Request10(int songId, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request10Reply>(Address(ServerPaths.Reward, Pid(), Number(songId)), onResponse, false, null,
                                    showIndicator);
    }

    // Enhances the owned card `baseUid` by using up the owned cards `materialUids`.
    public void Request14(int baseUid, int[] materialUids, ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.Enhance, Pid(), Number(baseUid)));
        if (materialUids != null)
            foreach (int id in materialUids)
                url.Append(ServerPaths.EnhanceMaterial).Append(Number(id));
        SendRequest<Request14Reply>(url.ToString(), onResponse, false, null, showIndicator);
    }

    // Evolves the owned card `cardUid`; the reply lists the cards it became.
    public void Request15(int cardUid, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request15Reply>(Address(ServerPaths.Evolve, Pid(), Number(cardUid)), onResponse, false, null,
                                    showIndicator);
    }

    // Uses one of each of the given items from the player's stock.
    public void Request16(PlayItem.Type[] items, ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.UseItems, Pid()));
        if (items != null)
            foreach (PlayItem.Type item in items)
                url.Append(ServerPaths.UseItem).Append(Number((int)item));
        SendRequest<Request16Reply>(url.ToString(), onResponse, false, null, showIndicator);
    }

    // Fetches the list of notices.
    public void Request17(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request17Reply>(Address(ServerPaths.Notices, Pid()), onResponse, useCache, null, showIndicator);
    }

    // Fetches one notice in full.
    public void Request18(int noticeId, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request18Reply>(Address(ServerPaths.Notice, Pid(), Number(noticeId)), onResponse, false, null,
                                    showIndicator);
    }

    // Fetches the list of songs.
    public void Request19(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<MusicList>(ServerConfig.BaseURL + ServerPaths.Songs + Number(Platform), onResponse, useCache, null,
                               showIndicator);
    }

    // Fetches one song's details.
    public void Request20(int songId, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request20Reply>(Address(ServerPaths.SongDetail, Number(songId), Number(Platform)), onResponse,
                                    useCache, new[] { songId }, showIndicator);
    }

    // Fetches `count` entries of a song's ranking of one kind from `start`; with `aroundRank` or `aroundScore` (each
    // left out when negative) `start` counts from that rank, or from the place that score would take.
    public void Request21(int songId, int kind, int start, int count, int aroundRank, int aroundScore,
                          ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(
            Address(ServerPaths.Ranking, Number(songId), Esc(RankingKind(kind)), Number(start), Number(count)));
        if (aroundRank >= 0)
            url.Append(ServerPaths.RankingRank).Append(Number(aroundRank));
        if (aroundScore >= 0)
            url.Append(ServerPaths.RankingScore).Append(Number(aroundScore));
        SendRequest<RankingList>(url.ToString(), onResponse, false, null, showIndicator);
    }

    // Fetches `count` entries of a song's ranking of one kind from `start`.
    public void Request21(int songId, int kind, int start, int count, ResponseCallback onResponse, bool showIndicator)
    {
        Request21(songId, kind, start, count, -1, -1, onResponse, showIndicator);
    }

    // Kinds 1, 2 and 3 name the ranking paths in their order; any other kind asks for the first.
    static string RankingKind(int kind)
    {
        bool known = kind >= 1 && kind <= ServerPaths.RankingKinds.Length;
        return ServerPaths.RankingKinds[known ? kind - 1 : 0];
    }

    // Fetches the table of player levels.
    public void Request22(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request22Reply>(Address(ServerPaths.Levels, Number(Platform)), onResponse, useCache, null,
                                    showIndicator);
    }

    // Fetches the cards the player owns.
    public void Request23(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<CardList>(Address(ServerPaths.Cards, Pid(), Number(Platform)), onResponse, useCache, null,
                              showIndicator);
    }

    // Fetches one card's definition.
    public void Request24(int cardId, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request24Reply>(Address(ServerPaths.CardDetail, Number(cardId), Number(Platform)), onResponse,
                                    useCache, new[] { cardId }, showIndicator);
    }

    // Fetches the shop's items in the given categories (all of them when null).
    public void Request25(int[] categoryIds, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.Shop, Number(Platform)));
        if (categoryIds != null)
            foreach (int id in categoryIds)
                url.Append(ServerPaths.ShopCategory).Append(Number(id));
        SendRequest<ShopItemList>(url.ToString(), onResponse, useCache, categoryIds, showIndicator);
    }

    // Fetches all of the shop's items.
    public void Request25(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        Request25(null, onResponse, useCache, showIndicator);
    }

    // Fetches one shop item's details.
    public void Request26(int itemId, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request26Reply>(Address(ServerPaths.ShopItem, Number(itemId), Number(Platform)), onResponse,
                                    useCache, new[] { itemId }, showIndicator);
    }

    // Registers the device's notification token for the player.
    public void Request27(string deviceToken, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request27Reply>(Address(ServerPaths.DeviceToken, Pid(), Number(Platform), Esc(deviceToken)), onResponse,
                                    false, null, showIndicator);
    }

    // Fetches the version of the title picture.
    public void Request28(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<TitlePictureReply>(Address(ServerPaths.TitlePicture, Number(Platform)), onResponse, false, null,
                                       showIndicator);
    }

    // Fetches which song plays as the menu music.
    public void Request29(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request29Reply>(Address(ServerPaths.MenuMusic, Number(Platform), Pid()), onResponse, false, null,
                                    showIndicator);
    }

    // Checks this build's version against the store's; the reply says whether an update is required.
    public void Request30(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<AppVersionReply>(Address(ServerPaths.AppVersion, Number(Platform), Number(ServerConfig.VersionNumber)),
                                     onResponse, false, null, showIndicator);
    }

    // Fetches the list of tips.
    public void Request31(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request31Reply>(ServerConfig.BaseURL + ServerPaths.Tips, onResponse, useCache, null, showIndicator);
    }
}
