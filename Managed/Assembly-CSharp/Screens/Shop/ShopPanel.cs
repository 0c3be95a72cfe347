using VeltoEngine;

// The shop catalogue panel: the items of one tab as pictures in a carousel, the chosen item's text and price, and
// the player's counts that the items change, the one the chosen item changes blinking.
public class ShopPanel : ScreenController
{
    public const int FirstTabKind = 5;
    public const int CardBoxKind = 2;
    public const int ItemKind = 3;
    const int kCardPackKind = 1;
    // The item kinds that one shop request asks for.
    static readonly int[] kRequestedKinds = { FirstTabKind, kCardPackKind, CardBoxKind, ItemKind };
    // The item counters shown by the three count labels, in their order.
    static readonly int[] kCounterIds = { 3, 2, 1 };
    // What a count shows while the player's figures are not known.
    public const string UnknownCount = GameUtil.UnknownValue;

    public UITextWidget[] itemCountLabels;
    public UITextWidget cardCountLabel;
    public UITextWidget capacityLabel;
    public UITextWidget priceLabel;
    public UITextWidget descriptionLabel;
    public ImageCarousel carousel;
    public UIToggleControl[] tabToggles;
    public TwoStateSwitch panelSwitch;
    [System.NonSerialized] public ShopItemList shopItems;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public int currentKind = FirstTabKind;
    // The catalogue of this opening has come; a request of it failed.
    [System.NonSerialized] public bool loaded;
    [System.NonSerialized] public bool failed;
    // The carousel's pictures, destroyed when it is cleared for another tab or opening.
    readonly HeldAssets pictures = new HeldAssets();
    readonly System.Collections.Generic.List<GameAssetBundleLoader.Request> heldPictures =
        new System.Collections.Generic.List<GameAssetBundleLoader.Request>();

    public UserInfo Profile
    {
        get { return profile; }
    }

    public void SelectTab(int kind)
    {
        currentKind = kind;
        int tab = System.Array.IndexOf(new[] { FirstTabKind, CardBoxKind, ItemKind }, kind);
        if (tab >= 0 && tabToggles != null && tab < tabToggles.Length && tabToggles[tab] != null)
            tabToggles[tab].RequestState(true);
    }

    public void ShowTab5()
    {
        SwitchKind(FirstTabKind);
    }

    public void ShowTab2()
    {
        SwitchKind(CardBoxKind);
    }

    public void ShowTab3()
    {
        SwitchKind(ItemKind);
    }

    public void ShowThirdTab()
    {
        SelectTab(ItemKind);
    }

    // A tab tapped while the catalogue is not in chooses what shows once it comes, and after a failed load asks the
    // server again.
    void SwitchKind(int kind)
    {
        if (!loaded)
        {
            currentKind = kind;
            if (failed)
                Open(false);
            return;
        }
        if (kind == currentKind)
            return;
        if (carousel != null)
            carousel.Clear();
        pictures.Release();
        ShowKind(kind);
        currentKind = kind;
    }

    // The panel's slide tween: the catalogue loads as the panel comes in.
    void OnSlideBegun(bool slidingOut)
    {
        if (!slidingOut)
            Open(false);
    }

    public void Open(bool skip)
    {
        if (skip)
            return;
        DebugLog.Log("shop opens");
        if (carousel != null)
        {
            carousel.Clear();
            carousel.SetVisible(false, false);
        }
        pictures.Release();
        // Until the server's answers are in, the counts show that they are not known, never a count of none.
        profile = null;
        loaded = false;
        failed = false;
        heldPictures.Clear();
        ShowCounts();
        BusyOverlay.Show(true);
        APIClient.Instance.Request05(OnProfileReply, true, true);
    }

    void OnEnable()
    {
        OnEnablePanel();
    }

    public void OnEnablePanel()
    {
        if (panelSwitch != null)
            panelSwitch.Set(true);
    }

    public void HideCarousel()
    {
        if (carousel != null)
            carousel.SetVisible(false, true);
    }

    void OnProfileReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            failed = true;
            GameFlowManager.ShowApiError(reply);
            return;
        }
        profile = (UserInfo)reply;
        APIClient.Instance.Request23(OnCardListReply, true, true);
    }

    void OnCardListReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            failed = true;
            GameFlowManager.ShowApiError(reply);
            return;
        }
        cardList = (CardList)reply;
        APIClient.Instance.Request25(kRequestedKinds, OnShopItemsReply, false, true);
    }

    void OnShopItemsReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            failed = true;
            GameFlowManager.ShowApiError(reply);
            return;
        }
        loaded = true;
        shopItems = (ShopItemList)reply;
        ShowKind(currentKind);
    }

    void ShowKind(int kind)
    {
        ShowCounts();
        if (carousel == null || shopItems == null)
        {
            BusyOverlay.Hide(true);
            return;
        }
        if (kind != currentKind)
            carousel.ResetPosition();
        ShopItemList.ShopItemInfo[] items = shopItems.Filter(kind);
        if (carousel.HasAllTextures())
        {
            BusyOverlay.Hide(true);
            ShowSelected();
            return;
        }
        carousel.SetVisible(false, false);
        carousel.Setup(items.Length);
        if (items.Length == 0)
        {
            carousel.Refresh();
            BusyOverlay.Hide(true);
            return;
        }
        AssetDownloader downloader = AssetDownloader.Instance;
        downloader.AbortAll();
        for (int i = 0; i < items.Length; ++i)
            downloader.LoadThirdKindPicture(OnItemPicture, items[i].itemId, items[i].pictureVersion, i);
        ShowSelected();
    }

    void ShowCounts()
    {
        if (profile == null)
        {
            for (int i = 0; itemCountLabels != null && i < itemCountLabels.Length; ++i)
                SetText(itemCountLabels[i], UnknownCount);
            SetText(capacityLabel, UnknownCount);
            SetText(cardCountLabel, UnknownCount);
            return;
        }
        for (int i = 0; itemCountLabels != null && i < itemCountLabels.Length && i < kCounterIds.Length; ++i)
            SetText(itemCountLabels[i], profile.FindById(kCounterIds[i]).ToString());
        SetText(capacityLabel, profile.cardCapacity.ToString());
        SetText(cardCountLabel, profile.CardCount.ToString());
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    ShopItemList.ShopItemInfo ItemAt(int index)
    {
        ShopItemList.ShopItemInfo[] items = shopItems != null ? shopItems.filtered : null;
        return items != null && index >= 0 && index < items.Length ? items[index] : null;
    }

    public ShopItemList.ShopItemInfo GetSelectedItem()
    {
        return carousel != null ? ItemAt(carousel.centreIndex) : null;
    }

    void OnItemPicture(GameAssetBundleLoader.Result result)
    {
        if (result.asset != null)
        {
            int index = result.owner is int ? (int)result.owner : -1;
            ShopItemList.ShopItemInfo item = ItemAt(index);
            if (item == null || carousel == null)
                return;
            bool select = item.category == FirstTabKind && SaveData.IsSecondStampToday();
            carousel.SetTexture(index, result.asset as Texture, select);
            pictures.Hold(result, this);
            RetryHeldPictures();
            if (carousel.HasAllTextures())
            {
                carousel.Refresh();
                carousel.SetVisible(true, true);
                BusyOverlay.Hide(true);
                ShowSelected();
            }
            return;
        }
        if (result.handleType != (int)MorikErrorHandleType.Retry)
            return;
        // One dialog asks; the pictures that fail while it is up wait for a picture to come again, then follow it.
        if (ScreenBase.IsTopShown())
            heldPictures.Add(result.request);
        else
            GameFlowManager.ShowDownloadError(result);
    }

    void RetryHeldPictures()
    {
        if (heldPictures.Count == 0)
            return;
        var held = heldPictures.ToArray();
        heldPictures.Clear();
        foreach (GameAssetBundleLoader.Request request in held)
            AssetDownloader.Instance.RetryRequest(request);
    }

    // The carousel's step.
    void OnCarouselStep(ImageCarousel moved)
    {
        ShowSelected();
    }

    public void ShowSelected()
    {
        ShopItemList.ShopItemInfo item = GetSelectedItem();
        if (item == null)
            return;
        SetText(descriptionLabel, (item.text ?? string.Empty).Replace(UIKitLiterals.kLanguageLineBreakEscape, UIKitLiterals.kLineBreakText));
        SetText(priceLabel, CardTexts.PricePrefix + item.price);
        HighlightFor(item);
    }

    void HighlightFor(ShopItemList.ShopItemInfo item)
    {
        switch (item.category)
        {
        case kCardPackKind:
        case FirstTabKind:
            HighlightCounters(-1);
            SetHighlight(capacityLabel, false);
            SetHighlight(cardCountLabel, true);
            break;
        case CardBoxKind:
            HighlightCounters(-1);
            SetHighlight(cardCountLabel, false);
            SetHighlight(capacityLabel, true);
            break;
        case ItemKind:
            int counter = System.Array.IndexOf(kCounterIds, item.counterId);
            if (counter >= 0)
                HighlightCounters(counter);
            SetHighlight(capacityLabel, false);
            SetHighlight(cardCountLabel, false);
            break;
        }
    }

    // Lights the count label at the index and puts out the others; -1 puts out all.
    void HighlightCounters(int lit)
    {
        for (int i = 0; itemCountLabels != null && i < itemCountLabels.Length; ++i)
            SetHighlight(itemCountLabels[i], i == lit);
    }

    public static void SetHighlight(UITextWidget label, bool on)
    {
        if (label == null)
            return;
        if (!on)
        {
            Color colour = label.color;
            label.color = new Color(colour.r, colour.g, colour.b, 1f);
        }
        UITweener blink = label.GetComponent<UITweener>();
        if (blink != null)
            blink.enabled = on;
    }
}
