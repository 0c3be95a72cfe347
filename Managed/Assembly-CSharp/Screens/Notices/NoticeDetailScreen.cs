using VeltoEngine;

// One notice in full, with the picture of the card or shop item attached to it. A notice that carries a present
// hands it over when it is opened.
public class NoticeDetailScreen : ScreenController
{
    public UITextWidget bodyLabel;
    public UITextureWidget cardTexture;
    public UITextureWidget itemTexture;
    [System.NonSerialized] public int attachmentFetched;
    [System.NonSerialized] public int cardId;
    [System.NonSerialized] public int shopItemId;
    [System.NonSerialized] public int kind;

    void Start()
    {
        BusyOverlay.Show(false);
        int id = SaveData.GetSelectedEntryId();
        Request17Reply cached = DatabaseAccessor.LoadNoticeList();
        NoticeEntry entry = cached == null ? null : cached.FindById(id);
        Load(id, entry == null ? 0 : entry.kind);
    }

    public void Load(int id, int noticeKind)
    {
        kind = noticeKind;
        APIClient.Instance.Request18(id, OnDetail, true);
    }

    void OnDetail(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            BusyOverlay.Hide(false);
            return;
        }
        Show((Request18Reply)reply);
    }

    public void Show(Request18Reply detail)
    {
        if (detail == null)
            return;
        if (bodyLabel != null)
            bodyLabel.text = (detail.text ?? string.Empty).Replace(UIKitLiterals.kLanguageLineBreakEscape,
                                                                  UIKitLiterals.kLineBreakText);
        if (detail.presentId != 0 && attachmentFetched == 0)
        {
            attachmentFetched = 1;
            APIClient.Instance.Request03(detail.presentId, OnPresent, true);
            return;
        }
        if (!ShowAttachment(detail.shopItemId, detail.cards))
            ShowText();
    }

    void OnPresent(MorikAPIResponse reply)
    {
        if (ReplyCheck.FailedAction(reply))
        {
            ShowText();
            return;
        }
        var present = (Request03Reply)reply;
        if (!ShowAttachment(present.shopItemId, present.cards))
            ShowText();
    }

    // Begins the picture of the first card, or else of the shop item; false when there is nothing to show.
    public bool ShowAttachment(int itemId, CardRef[] cards)
    {
        if (cards != null && cards.Length > 0 && cards[0] != null)
        {
            cardId = cards[0].cardId;
            APIClient.Instance.Request23(OnCardList, true, true);
            return true;
        }
        if (itemId != 0)
        {
            shopItemId = itemId;
            APIClient.Instance.Request25(OnShopItems, true, true);
            return true;
        }
        return false;
    }

    void OnCardList(MorikAPIResponse reply)
    {
        CardList.CardInfo card = reply != null && reply.Success ? ((CardList)reply).FindCard(cardId) : null;
        if (card == null)
        {
            ReplyCheck.Failed(reply);
            ShowText();
            return;
        }
        AssetDownloader.Instance.LoadWithDefaultsA(OnCardPicture, card.cardId, card.pictureVersion, gameObject);
    }

    void OnShopItems(MorikAPIResponse reply)
    {
        ShopItemList.ShopItemInfo item =
            reply != null && reply.Success ? ((ShopItemList)reply).FindByItemId(shopItemId) : null;
        if (item == null)
        {
            ReplyCheck.Failed(reply);
            ShowText();
            return;
        }
        AssetDownloader.Instance.LoadThirdKindPicture(OnItemPicture, item.itemId, item.pictureVersion, gameObject);
    }

    void OnCardPicture(GameAssetBundleLoader.Result result)
    {
        ShowPicture(cardTexture, result);
    }

    void OnItemPicture(GameAssetBundleLoader.Result result)
    {
        ShowPicture(itemTexture, result);
    }

    void ShowPicture(UITextureWidget widget, GameAssetBundleLoader.Result result)
    {
        var texture = result.asset as Texture;
        if (texture != null && widget != null)
        {
            widget.texture = texture;
            widget.gameObject.SetActive(true);
        }
        ShowText();
    }

    void ShowText()
    {
        if (bodyLabel != null)
            bodyLabel.gameObject.SetActive(true);
        BusyOverlay.Hide(false);
    }

    public void ShowScreenRoot(bool hidden)
    {
        if (hidden)
            return;
        BusyOverlay top = BusyOverlay.GetTop();
        if (top != null)
            top.gameObject.SetActive(true);
    }
}
