using VeltoEngine;

// Choosing the base and the materials, the enhance request and its result, and the material panel.
public partial class CardEnhanceScreen
{
    const float kResultX = -10f;

    public bool IsMaterialPanelOut()
    {
        return materialPanel != null && !materialPanel.IsHidden();
    }

    public bool HasBaseCard()
    {
        return baseSlot != null && !baseSlot.IsEmpty();
    }

    CardList.CardInfo FindDefinition(UserInfo.MyCard card)
    {
        return card != null && cardList != null ? cardList.FindCard(card.cardId) : null;
    }

    public void OnCardChosen(UserInfo.MyCard card, Texture2D texture)
    {
        if (card == null)
            return;
        DebugLog.Log("card chosen " + card.uid);
        string refusal = ChoiceRefusal(card);
        if (refusal != null)
        {
            ShowRefusal(refusal);
        }
        else if (baseSlot.IsEmpty())
        {
            CardList.CardInfo cardInfo = FindDefinition(card);
            baseSlot.Set(card, cardInfo);
            if (sortSlider != null && cardInfo != null)
                sortSlider.SelectByText(cardInfo.attribute);
            cardGrid.Mark(card.uid);
        }
        else
        {
            materialSlots.Add(card, texture);
            UpdateEnhanceButton();
            cardGrid.Mark(card.uid);
        }
        UpdateHints();
    }

    // Why the card cannot be chosen now, as the base while there is none and as a material after, or null when it
    // can: the server would refuse the enhancement for each of these.
    public string ChoiceRefusal(UserInfo.MyCard card)
    {
        if (card == null)
            return null;
        CardList.CardInfo cardInfo = FindDefinition(card);
        if (baseSlot.IsEmpty())
        {
            if (card.maxLevel > 0 && card.level >= card.maxLevel)
                return string.Format(LanguageTable.Localize(CardTexts.BaseAtTopKey),
                                     cardInfo != null ? cardInfo.name : string.Empty, card.maxLevel);
            return null;
        }
        if (baseSlot.Holds(card.uid) || materialSlots.Contains(card.uid))
            return LanguageTable.Localize(CardTexts.ChosenAlreadyKey);
        if (profile != null && card.uid == profile.leaderUid)
            return LanguageTable.Localize(CardTexts.LeaderRefusedKey);
        if (!SameGroup(cardInfo, FindDefinition(baseSlot.card)))
            return LanguageTable.Localize(CardTexts.OtherGroupRefusedKey);
        if (materialSlots.IsFull())
            return LanguageTable.Localize(CardTexts.MaterialsFullKey);
        return null;
    }

    // A card without a definition belongs to no group.
    static bool SameGroup(CardList.CardInfo a, CardList.CardInfo b)
    {
        return a != null && b != null && string.Equals(a.attribute, b.attribute, System.StringComparison.Ordinal);
    }

    void ShowRefusal(string text)
    {
        if (messageOverlay != null)
            messageOverlay.ShowWithDefaultTitle(text);
        else
            ScreenBase.ShowMessage(text);
    }

    // From the drop target of the material area: the dragged card item.
    void OnCardDropped(GameObject droppedObject)
    {
        if (AskedAgain())
            return;
        HoldToDragTrigger trigger = droppedObject != null ? droppedObject.GetComponent<HoldToDragTrigger>() : null;
        if (trigger == null)
            return;
        CardItem item = trigger.GetComponent<CardItem>();
        if (item == null)
            return;
        Texture2D texture = trigger.iconWidget != null ? trigger.iconWidget.texture as Texture2D : null;
        OnCardChosen(item.card, texture);
    }

    // From a card item's tap: the card's detail popup.
    void OnCardTapped(GameObject itemObject)
    {
        if (AskedAgain())
            return;
        CardItem item = itemObject != null ? itemObject.GetComponent<CardItem>() : null;
        if (item == null || item.card == null || PanelRegistry.Instance == null)
            return;
        GameObject panel = PanelRegistry.Instance.Get(CardTexts.DetailPanelName);
        CardDetailDialog dialog = panel != null ? panel.GetComponent<CardDetailDialog>() : null;
        if (dialog == null)
            return;
        UITextureWidget icon = itemObject.GetComponentInChildren<UITextureWidget>();
        CardList.CardInfo cardInfo = FindDefinition(item.card);
        MusicList.MusicInfo song = cardInfo != null && musicList != null ? musicList.FindMusic(cardInfo.groupNumber)
                                                                         : null;
        dialog.Show(this, item.card, icon != null ? icon.texture as Texture2D : null, cardInfo, song);
        PanelRegistry.Instance.Show(CardTexts.DetailPanelName);
        DebugLog.Log("card tapped " + item.card.uid);
    }

    public void ClearMaterials()
    {
        if (AskedAgain())
            return;
        materialSlots.ClearAll();
        UpdateHints();
        UpdateEnhanceButton();
    }

    public void ResetSelection()
    {
        baseSlot.Clear();
        materialSlots.ClearAll();
        UpdateHints();
        UpdateEnhanceButton();
        cardGrid.ClearMarks();
    }

    public bool CanEnhance()
    {
        return HasBaseCard() && materialSlots.HasAny();
    }

    public void UpdateEnhanceButton()
    {
        if (enhanceButton != null)
            enhanceButton.Set(CanEnhance());
    }

    public void UpdateHints()
    {
        bool hasBase = HasBaseCard();
        SetText(firstHintLabel, LanguageTable.Localize(hasBase ? CardTexts.ChooseMaterialsHintKey
                                                               : CardTexts.ChooseBaseHintKey));
        SetText(secondHintLabel, LanguageTable.Localize(hasBase ? CardTexts.ChooseMaterialsHint2Key
                                                                : CardTexts.ChooseBaseHint2Key));
    }

    public void Enhance()
    {
        if (AskedAgain())
            return;
        if (!CanEnhance())
        {
            ScreenBase.ShowMessage(LanguageTable.Localize(CardTexts.NothingToEnhanceKey));
            return;
        }
        APIClient.Instance.Request14(baseSlot.card.uid, materialSlots.GetMaterialIds(), OnEnhanceReply, true);
    }

    void OnEnhanceReply(MorikAPIResponse response)
    {
        if (!response.Success)
        {
            GameFlowManager.ShowApiError(response, ServerTexts.TryAgainKey);
            return;
        }
        var reply = (Request14Reply)response;
        UserInfo.MyCard before = baseSlot.card;
        var effect = (GameObject)Instantiate(resultEffectPrefab);
        if (resultPopup != null)
            effect.transform.parent = resultPopup.transform;
        effect.transform.localPosition = Vector3.zero;
        effect.transform.localScale = Vector3.one;
        GameUtil.SetLocalX(effect.transform, kResultX);
        EnhanceResultEffect result = effect.GetComponent<EnhanceResultEffect>();
        CardList.CardInfo info = FindDefinition(before);
        if (result != null)
            result.Setup(gameObject, baseSlot.GetTexture(), materialSlots.GetTextures(),
                         info != null ? info.attribute : string.Empty, before.level, reply.level,
                         Mathf.RoundToInt((float)((reply.rate - 1.0) * 100.0)), (float)reply.progress, before.Progress);
        effect.SetActive(true);
        resultAnimation = result != null && result.effectRoot != null ? result.effectRoot.GetComponent<Animation>()
                                                                      : effect.GetComponent<Animation>();
        if (resultPopup != null)
        {
            resultPopup.gameObject.SetActive(true);
            resultPopup.Open(false);
            resultPopup.destroyOnClose = effect;
        }
        ResetSelection();
    }

    public void CloseResult()
    {
        RefreshProfile();
        resultAnimation = null;
        if (resultPopup != null)
            resultPopup.Close(true);
    }

    public void ToggleMaterialPanel()
    {
        if (AskedAgain())
            return;
        SlideMaterialPanel();
    }

    void SlideMaterialPanel()
    {
        if (materialPanel == null)
            return;
        if (!IsMaterialPanelOut())
        {
            materialPanel.SlideIn(0f);
            SetPanelDependentEnabled(true);
        }
        else
        {
            materialPanel.SlideOut(0f);
            SetPanelDependentEnabled(false);
        }
    }

    // The back key puts the material panel back before it leaves the screen.
    public override bool CloseOpenPart()
    {
        if (!IsMaterialPanelOut())
            return false;
        SlideMaterialPanel();
        return true;
    }

    // The slide tween of the material panel: true as it goes back, false as it comes out.
    void OnSlideBegun(bool slidingOut)
    {
        Vector3 halfTravel = materialPanel.GetTravel() / 2f;
        if (slidingOut)
        {
            if (layoutStretcher != null)
                layoutStretcher.Apply(true);
            cameraRestPosition += halfTravel;
            if (panelFade != null)
                panelFade.enabled = true;
        }
        else
        {
            if (layoutStretcher != null)
                layoutStretcher.Apply(false);
            cameraRestPosition -= halfTravel;
            if (panelFade != null)
            {
                panelFade.currentValue = 0f;
                panelFade.enabled = false;
            }
            if (sceneHint != null)
                sceneHint.Show();
        }
        ScrollBack();
    }

    public void StepSortLeft()
    {
        if (AskedAgain())
            return;
        if (sortSlider != null)
            sortSlider.StepLeft(1);
    }

    public void StepSortRight()
    {
        if (AskedAgain())
            return;
        if (sortSlider != null)
            sortSlider.StepRight(1);
    }

    public void OpenShopTab2()
    {
        OpenShop(2);
    }

    public void OpenShopTab5()
    {
        OpenShop(5);
    }

    void OpenShop(int kind)
    {
        if (AskedAgain())
            return;
        GameObject panel = PanelRegistry.Instance != null ? PanelRegistry.Instance.Show(CardTexts.ShopPanelName) : null;
        ShopPanel shop = panel != null ? panel.GetComponent<ShopPanel>() : null;
        if (shop != null)
            shop.SelectTab(kind);
    }
}
