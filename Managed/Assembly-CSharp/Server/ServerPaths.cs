// The path templates of the server's endpoints, after the base address: the one definition the client has of the
// protocol (docs/gamedata.md). Numbered placeholders take the arguments; appended parts follow after formatting.
public static class ServerPaths
{
    public const string Register = "api/register?name={0}";
    public const string TakeOverCode = "api/takeover/code?player={0}";
    public const string DailyReward = "api/reward/daily?player={0}&day={1}";
    public const string TakeOver = "api/takeover?code={0}&password={1}";
    public const string Profile = "api/profile?player={0}&view={1}";
    public const string ProfileFull = "api/profile?player={0}&view={1}";
    public const string ProfileView = "p";
    public const string ProfileFullView = "f";
    public const string Rename = "api/rename?player={0}&name={1}";
    public const string Stamina = "api/stamina?player={0}&use={1}";
    public const string Score = "api/score?player={0}&song={1}&difficulty={2}&speed={3}&score={4}&combo={5}&failed={6}";
    public const string Gacha = "api/card/draw?player={0}&kind={1}";
    public const string Enhance = "api/card/enhance?player={0}&base={1}";
    public const string EnhanceMaterial = "&material=";
    public const string SellCard = "api/card/present?player={0}&uid={1}";
    public const string UseItems = "api/items/use?player={0}";
    public const string UseItem = "&item=";
    public const string Notices = "api/notices?player={0}";
    public const string NoticeReward = "api/notice/reward?player={0}&notice={1}";
    public const string Songs = "api/songs?platform=";
    public const string SongDetail = "api/song?id={0}&platform={1}";
    public const string Ranking = "api/ranking?song={0}&kind={1}&difficulty={2}&count={3}";
    public const string RankingFrom = "&from=";
    public const string RankingAround = "&around=";
    public static readonly string[] RankingKinds = { "total", "weekly", "friends" };
    public const string Events = "api/events?platform={0}";
    public const string Cards = "api/cards?player={0}&platform={1}";
    public const string CardDetail = "api/card?id={0}&platform={1}";
    public const string Shop = "api/shop?platform={0}";
    public const string ShopCategory = "&category=";
    public const string ItemDetail = "api/item?id={0}&platform={1}";
    public const string DeviceToken = "api/device?player={0}&platform={1}&token={2}";
    public const string TitlePicture = "api/title?platform={0}";
    public const string MenuMusic = "api/menumusic?platform={0}&player={1}";
    public const string AppVersion = "api/version?platform={0}&version={1}";
    public const string Tips = "api/tips";
}
