// The path templates of the server's endpoints, after the base address: the client's side of the protocol that
// docs/server.md defines. Numbered placeholders take the arguments; appended parts follow after formatting.
public static class ServerPaths
{
    public const string Register = "api/register?name={0}";
    public const string Headline = "api/headline?player={0}";
    public const string Present = "api/present?player={0}&notice={1}";
    public const string TakeOver = "api/takeover?account={0}&password={1}";
    public const string Profile = "api/profile?player={0}&view={1}";
    public const string ShortProfile = "api/profile/short?player={0}&view={1}";
    public const string ProfileView = "m";
    public const string ShortProfileView = "s";
    public const string Invite = "api/invite?player={0}&code={1}";
    public const string Stamina = "api/stamina?player={0}&use={1}";
    public const string Score = "api/score?player={0}&song={1}&rank={2}&difficulty={3}&speed={4}&score={5}&boost={6}";
    public const string Reward = "api/reward?player={0}&song={1}";
    public const string Enhance = "api/enhance?player={0}&base={1}";
    public const string EnhanceMaterial = "&material=";
    public const string Evolve = "api/evolve?player={0}&card={1}";
    public const string UseItems = "api/items/use?player={0}";
    public const string UseItem = "&item=";
    public const string Notices = "api/notices?player={0}";
    public const string Notice = "api/notice?player={0}&id={1}";
    public const string Songs = "api/songs?platform=";
    public const string SongDetail = "api/song?id={0}&platform={1}";
    public const string Ranking = "api/ranking?song={0}&kind={1}&start={2}&count={3}";
    public const string RankingRank = "&rank=";
    public const string RankingScore = "&score=";
    public static readonly string[] RankingKinds = { "easy", "normal", "hard" };
    public const string Levels = "api/levels?platform={0}";
    public const string Cards = "api/cards?player={0}&platform={1}";
    public const string CardDetail = "api/card?id={0}&platform={1}";
    public const string Shop = "api/shop?platform={0}";
    public const string ShopCategory = "&category=";
    public const string ShopItem = "api/shop/item?id={0}&platform={1}";
    public const string DeviceToken = "api/device?player={0}&platform={1}&token={2}";
    public const string TitlePicture = "api/title?platform={0}";
    public const string MenuMusic = "api/music?platform={0}&player={1}";
    public const string AppVersion = "api/version?platform={0}&version={1}";
    public const string Tips = "api/tips";
}
