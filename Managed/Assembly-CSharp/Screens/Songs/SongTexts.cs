// The literals of the song screens.
public static class SongTexts
{
    public const string SongSelectSceneName = "SongSelect";
    public const string SongReadySceneName = "SongReady";
    public const string ResultSceneName = "Result";
    public const string PlaySceneName = "Play";
    public const string MenuPanelName = "MenuPanel";
    public const string RankingPanelName = "RankingPanel";
    public const string RecordPanelName = "RecordPanel";
    public const string ShopPanelName = "ShopPanel";
    // Plain digits, as every other screen shows scores.
    public const string NumberFormat = "0";
    public const string PricePrefix = "Price ";
    public const string NoShopItemText = "Not on sale";
    // The sort-mode names of modes 2, 1 and 0.
    public static readonly string[] SortTexts = { "By number", "By title", "By best score" };
    public const string PaletteSuffix = "_palette";
    public const string NoRecoveryKey = "songs.noRecovery";
    public const string CardBoxFullKey = "songs.cardBoxFull";
    // {0} the song's title, {1} its price.
    public const string NotOwnedKey = "songs.notOwned";
    // {0} the song's title.
    public const string NotOnSaleKey = "songs.notOnSale";
    public const string NewRecordKey = "result.newRecord";
    public const string LevelUpKey = "result.levelUp";
    public const string NoPlaysLeftKey = "result.noPlaysLeft";
}
