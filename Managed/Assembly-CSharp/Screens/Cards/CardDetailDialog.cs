using VeltoEngine;

// The card detail popup: the card's picture, level, experience, bonus and song. Opened from the enhancement screen
// it can choose the card there, as base or material; opened from the album it shows only a definition's picture.
public class CardDetailDialog : ScreenController
{
    public UITextWidget bonusLabel;
    public UITextWidget levelLabel;
    public UITextWidget percentLabel;
    public UIValueSlider expSlider;
    public UITextWidget songLabel;
    public UITextWidget nameLabel;
    public OneOfSwitcher chooseButton;
    public TwoStateSwitch modeSwitch;
    // EVOLVE: grey while the card cannot evolve, as far as the card list tells.
    public TwoStateSwitch evolveButton;
    // The two forms of the choice: grey while the enhancement screen would refuse the card.
    public TwoStateSwitch asBaseButton;
    public TwoStateSwitch asMaterialButton;
    public UITextureWidget cardTexture;
    public GameObject loadingMark;
    // What only an owned card has: its numbers and the choose and evolve buttons; a definition shows without them.
    public GameObject ownedDetails;
    [System.NonSerialized] public CardEnhanceScreen ownerScreen;
    [System.NonSerialized] public UserInfo.MyCard card;
    [System.NonSerialized] public Texture2D cardIcon;
    [System.NonSerialized] public CardList.CardInfo cardInfo;
    [System.NonSerialized] public MusicList.MusicInfo song;
    [System.NonSerialized] public bool showDefinitionOnly;
    // The picture shown, destroyed when the next one takes its place.
    readonly HeldAssets shownPicture = new HeldAssets();

    // The two forms of the choose button.
    const int kChooseAsBase = 0;
    const int kChooseAsMaterial = 1;

    public void Show(CardEnhanceScreen owner, UserInfo.MyCard shownCard, Texture2D icon, CardList.CardInfo info,
                     MusicList.MusicInfo shownSong)
    {
        ownerScreen = owner;
        card = shownCard;
        cardIcon = icon;
        cardInfo = info;
        song = shownSong;
        showDefinitionOnly = false;
        ShowName();
        if (ownedDetails != null)
            ownedDetails.SetActive(true);
        if (cardTexture != null)
            cardTexture.enabled = false;
        if (loadingMark != null)
            loadingMark.SetActive(true);
        if (card != null)
            AssetDownloader.Instance.LoadWithDefaultsA(OnPictureLoaded, card.cardId,
                                                       cardInfo != null ? cardInfo.pictureVersion : 0, null);
        Refresh();
    }

    public void ShowWithoutOwner(UserInfo.MyCard shownCard, CardList.CardInfo info, MusicList.MusicInfo shownSong)
    {
        Show(null, shownCard, null, info, shownSong);
    }

    public void ShowCardDefinition(CardList.CardInfo info)
    {
        cardInfo = info;
        if (cardTexture != null)
            GameUtil.SetLocalX(cardTexture.transform, 0f);
        showDefinitionOnly = true;
        ShowName();
        if (ownedDetails != null)
            ownedDetails.SetActive(false);
        if (cardTexture != null)
            cardTexture.enabled = false;
        if (loadingMark != null)
            loadingMark.SetActive(false);
        if (cardInfo != null)
            AssetDownloader.Instance.LoadWithDefaultsA(OnPictureLoaded, cardInfo.cardId, cardInfo.pictureVersion, null);
        Refresh();
    }

    void ShowName()
    {
        if (nameLabel != null)
            nameLabel.text = cardInfo != null ? cardInfo.name : string.Empty;
    }

    public void OnPictureLoaded(GameAssetBundleLoader.Result result)
    {
        var picture = result.asset as Texture2D;
        if (loadingMark != null)
            loadingMark.SetActive(false);
        if (picture == null || cardTexture == null)
            return;
        cardTexture.texture = picture;
        cardTexture.enabled = true;
        shownPicture.Release();
        shownPicture.Hold(result, this);
    }

    public void Refresh()
    {
        if (showDefinitionOnly || card == null)
            return;
        float progress = card.Progress;
        SetText(bonusLabel, card.GetBonusPercent().ToString());
        SetText(levelLabel, card.level.ToString());
        SetText(percentLabel, Mathf.RoundToInt(progress * 100f).ToString());
        if (expSlider != null)
            expSlider.value = progress;
        SetText(songLabel, song != null ? song.name : string.Empty);
        bool offersChoice = ownerScreen != null && ownerScreen.IsMaterialPanelOut();
        if (chooseButton != null)
        {
            chooseButton.gameObject.SetActive(offersChoice);
            if (offersChoice)
            {
                bool asMaterial = ownerScreen.HasBaseCard();
                chooseButton.Show(asMaterial ? kChooseAsMaterial : kChooseAsBase);
                TwoStateSwitch shown = asMaterial ? asMaterialButton : asBaseButton;
                if (shown != null)
                    shown.Set(ownerScreen.ChoiceRefusal(card) == null);
            }
        }
        if (modeSwitch != null)
        {
            modeSwitch.gameObject.SetActive(true);
            modeSwitch.Set(offersChoice);
        }
        if (evolveButton != null)
            evolveButton.Set(EvolveRefusal() == null);
    }

    // Why the card shown cannot evolve, from the card list's word on it; null when it may. Without the card's
    // definition the server decides.
    string EvolveRefusal()
    {
        if (card == null || cardInfo == null)
            return null;
        if (cardInfo.evolves == 0)
            return string.Format(LanguageTable.Localize(CardTexts.EvolveNeverKey), cardInfo.name);
        if (card.level < card.maxLevel)
            return string.Format(LanguageTable.Localize(CardTexts.EvolveAtTopKey), cardInfo.name, card.maxLevel,
                                 card.level);
        return null;
    }

    // The card shown is no longer the player's and what it became is not known: a dash for each of its figures, and
    // nothing to do with it.
    public void ShowGone()
    {
        card = null;
        SetText(bonusLabel, GameUtil.UnknownValue);
        SetText(levelLabel, GameUtil.UnknownValue);
        SetText(percentLabel, GameUtil.UnknownValue);
        if (expSlider != null)
            expSlider.value = 0f;
        if (modeSwitch != null)
            modeSwitch.gameObject.SetActive(false);
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    // A grey EVOLVE says why and sends nothing.
    public void SendCardAction()
    {
        if (card == null)
            return;
        string refusal = EvolveRefusal();
        if (refusal != null)
        {
            GameFlowManager.ShowText(refusal, string.Empty);
            return;
        }
        APIClient.Instance.Request15(card.uid, OnCardActionReply, true);
    }

    void OnCardActionReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            GameFlowManager.ShowApiError(reply, ServerTexts.TryAgainKey);
            return;
        }
        GameFlowManager.ShowText(LanguageTable.Localize(CardTexts.CardActionDoneKey), string.Empty);
        // The card shown is gone on the server: the detail shows the card it became, once the screen has the
        // server's profile.
        var evolved = reply as Request15Reply;
        CardRef first = evolved != null && evolved.cards != null && evolved.cards.Length > 0 ? evolved.cards[0] : null;
        if (ownerScreen != null)
            ownerScreen.RefreshProfile(this, first != null ? first.uid : 0);
    }

    // A grey choice says why and keeps the detail open.
    public void Choose()
    {
        string refusal = ownerScreen != null ? ownerScreen.ChoiceRefusal(card) : null;
        if (refusal != null)
        {
            GameFlowManager.ShowText(refusal, string.Empty);
            return;
        }
        if (ownerScreen != null)
            ownerScreen.OnCardChosen(card, cardIcon);
        PopupCloseButton closer = GetComponentInChildren<PopupCloseButton>();
        if (closer != null)
            closer.Close();
    }
}
