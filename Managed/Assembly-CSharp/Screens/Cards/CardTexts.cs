// The literal texts that the card screens share with each other and with their scene data.
public static class CardTexts
{
    // Sent by the drag icon to whatever lies under the pointer when it is let go, and by a drop target to its screen.
    public const string DropMessage = "OnCardDropped";
    // The panel scenes of the card screens and the shop, by their registry names.
    public const string DetailPanelName = "CardDetailPanel";
    public const string ShopPanelName = "ShopPanel";
    // The scene that the enhancement screen goes back to.
    public const string HomeScene = "Home";
    // Language-table keys.
    public const string LeaderRefusedKey = "Cards.LeaderRefused";
    public const string OtherGroupRefusedKey = "Cards.OtherGroupRefused";
    public const string ChosenAlreadyKey = "Cards.ChosenAlready";
    public const string MaterialsFullKey = "Cards.MaterialsFull";
    // {0}: the card's name, {1}: its highest level.
    public const string BaseAtTopKey = "Cards.BaseAtTop";
    public const string NothingToEnhanceKey = "Cards.NothingToEnhance";
    public const string CardActionDoneKey = "Cards.ActionDone";
    // {0}: the card's name.
    public const string EvolveNeverKey = "Cards.EvolveNever";
    // {0}: the card's name, {1}: its highest level, {2}: its level.
    public const string EvolveAtTopKey = "Cards.EvolveAtTop";
    public const string AllCardsLabelKey = "Cards.AllCards";
    public const string ChooseBaseHintKey = "Cards.HintChooseBase";
    public const string ChooseBaseHint2Key = "Cards.HintChooseBase2";
    public const string ChooseMaterialsHintKey = "Cards.HintChooseMaterials";
    public const string ChooseMaterialsHint2Key = "Cards.HintChooseMaterials2";
    public const string LevelUpKey = "Cards.LevelUp";
    // Written before a shop item's price.
    public const string PricePrefix = "PRICE ";
}
