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

    public void Request01(string name, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<RegisterReply>(Address(ServerPaths.Register, Esc(name)), onResponse, false, null, showIndicator);
    }

    public void Request02(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request02Reply>(Address(ServerPaths.Headline, Pid()), onResponse, false, null, showIndicator);
    }

    public void Request03(int value, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request03Reply>(Address(ServerPaths.Present, Pid(), Number(value)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request04(string first, string second, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request04Reply>(Address(ServerPaths.TakeOver, Esc(first), Esc(second)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request05(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<UserInfo>(Address(ServerPaths.Profile, Pid(), ServerPaths.ProfileView), onResponse, useCache, null,
                              showIndicator);
    }

    public void Request06(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<UserInfo>(Address(ServerPaths.ShortProfile, Pid(), ServerPaths.ShortProfileView), onResponse,
                              useCache, null, showIndicator);
    }

    public void Request07(string text, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request07Reply>(Address(ServerPaths.Invite, Pid(), Esc(text)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request08(int amount, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<StaminaInfo>(Address(ServerPaths.Stamina, Pid(), Number(amount)), onResponse, false, null,
                                 showIndicator);
    }

    public void Request09(int a, string b, string c, int d, int e, bool f, ResponseCallback onResponse,
                          bool showIndicator)
    {
        SendRequest<Request09Reply>(Address(ServerPaths.Score, Pid(), Number(a), Esc(b), Esc(c), Number(d), Number(e),
                                            f ? "1" : "0"),
                                    onResponse, false, null, showIndicator);
    }

    public void Request10(int value, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request10Reply>(Address(ServerPaths.Reward, Pid(), Number(value)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request14(int baseId, int[] otherIds, ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.Enhance, Pid(), Number(baseId)));
        if (otherIds != null)
            foreach (int id in otherIds)
                url.Append(ServerPaths.EnhanceMaterial).Append(Number(id));
        SendRequest<Request14Reply>(url.ToString(), onResponse, false, null, showIndicator);
    }

    public void Request15(int value, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request15Reply>(Address(ServerPaths.Evolve, Pid(), Number(value)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request16(PlayItem.Type[] items, ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.UseItems, Pid()));
        if (items != null)
            foreach (PlayItem.Type item in items)
                url.Append(ServerPaths.UseItem).Append(Number((int)item));
        SendRequest<Request16Reply>(url.ToString(), onResponse, false, null, showIndicator);
    }

    public void Request17(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request17Reply>(Address(ServerPaths.Notices, Pid()), onResponse, useCache, null, showIndicator);
    }

    public void Request18(int value, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request18Reply>(Address(ServerPaths.Notice, Pid(), Number(value)), onResponse, false, null,
                                    showIndicator);
    }

    public void Request19(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<MusicList>(ServerConfig.BaseURL + ServerPaths.Songs + Number(Platform), onResponse, useCache, null,
                               showIndicator);
    }

    public void Request20(int id, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request20Reply>(Address(ServerPaths.SongDetail, Number(id), Number(Platform)), onResponse,
                                    useCache, new[] { id }, showIndicator);
    }

    public void Request21(int a, int kind, int b, int c, int d, int e, ResponseCallback onResponse, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.Ranking, Number(a), Esc(RankingKind(kind)), Number(b), Number(c)));
        if (d >= 0)
            url.Append(ServerPaths.RankingRank).Append(Number(d));
        if (e >= 0)
            url.Append(ServerPaths.RankingScore).Append(Number(e));
        SendRequest<RankingList>(url.ToString(), onResponse, false, null, showIndicator);
    }

    public void Request21(int a, int kind, int b, int c, ResponseCallback onResponse, bool showIndicator)
    {
        Request21(a, kind, b, c, -1, -1, onResponse, showIndicator);
    }

    static string RankingKind(int kind)
    {
        switch (kind)
        {
        case 2:
            return ServerPaths.RankingKinds[1];
        case 3:
            return ServerPaths.RankingKinds[2];
        default:
            return ServerPaths.RankingKinds[0];
        }
    }

    public void Request22(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request22Reply>(Address(ServerPaths.Levels, Number(Platform)), onResponse, useCache, null,
                                    showIndicator);
    }

    public void Request23(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<CardList>(Address(ServerPaths.Cards, Pid(), Number(Platform)), onResponse, useCache, null,
                              showIndicator);
    }

    public void Request24(int id, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request24Reply>(Address(ServerPaths.CardDetail, Number(id), Number(Platform)), onResponse,
                                    useCache, new[] { id }, showIndicator);
    }

    public void Request25(int[] ids, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        var url = new StringBuilder(Address(ServerPaths.Shop, Number(Platform)));
        if (ids != null)
            foreach (int id in ids)
                url.Append(ServerPaths.ShopCategory).Append(Number(id));
        SendRequest<ShopItemList>(url.ToString(), onResponse, useCache, ids, showIndicator);
    }

    public void Request25(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        Request25(null, onResponse, useCache, showIndicator);
    }

    public void Request26(int id, ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request26Reply>(Address(ServerPaths.ShopItem, Number(id), Number(Platform)), onResponse,
                                    useCache, new[] { id }, showIndicator);
    }

    public void Request27(string text, ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request27Reply>(Address(ServerPaths.DeviceToken, Pid(), Number(Platform), Esc(text)), onResponse,
                                    false, null, showIndicator);
    }

    public void Request28(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<TitlePictureReply>(Address(ServerPaths.TitlePicture, Number(Platform)), onResponse, false, null,
                                       showIndicator);
    }

    public void Request29(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<Request29Reply>(Address(ServerPaths.MenuMusic, Number(Platform), Pid()), onResponse, false, null,
                                    showIndicator);
    }

    public void Request30(ResponseCallback onResponse, bool showIndicator)
    {
        SendRequest<AppVersionReply>(Address(ServerPaths.AppVersion, Number(Platform), Number(ServerConfig.VersionNumber)),
                                     onResponse, false, null, showIndicator);
    }

    public void Request31(ResponseCallback onResponse, bool useCache, bool showIndicator)
    {
        SendRequest<Request31Reply>(ServerConfig.BaseURL + ServerPaths.Tips, onResponse, useCache, null, showIndicator);
    }
}
