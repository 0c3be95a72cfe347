using System.Collections;
using System.Globalization;
using VeltoEngine;

// The player's main menu. Loading runs one request after another: the profile, the card list and the leader card
// when there is one, the device token once, the headline message, the notices; then the profile is shown, the
// panels load and a card reward the server still owes is offered. Returning from a song shows a loading tip for at
// least the minimum loading time. Every failed reply goes to the dialog, which ends the chain (its retry sends the
// stalled request again).
public partial class HomeScreen : ScreenController
{
    public const string TextTablesMissingKey = "home.textTablesMissing";
    public const string QuitQuestionKey = "home.quitQuestion";
    public const string NoRecoveryKey = "home.noRecovery";
    // {0}: the plays left.
    // {0}: the plays left, {1}: the most a player holds.
    public const string PlaysLeftKey = "home.playsLeft";
    public const string PlaysLeftNoDrinkKey = "home.playsLeftNoDrink";
    public const string NoDrinkKey = "home.noDrink";
    public const string PercentSuffix = "%";
    public const string ProfileMessage = "RequestProfile";

    public UITextWidget nameLabel;
    public UITextWidget levelLabel;
    public UITextWidget currencyLabel;
    public UITextWidget pointsLabel;
    public UITextWidget[] itemLabels;
    public UIValueSlider expSlider;
    public UITextWidget leaderLevelLabel;
    public UIValueSlider leaderExpSlider;
    public UITextWidget leaderPercentLabel;
    public GameObject leaderCardPanel;
    public UITextureWidget leaderTexture;
    public TwoStateSwitch playButton;
    public TwoStateSwitch recoverButton;
    public TwoStateSwitch noticeButton;
    // The plays left, on the play button: lit only from the profile this screen has.
    public StaminaLamps playLamps;
    // Asks whether to draw a card reward that the server still owes.
    public OwedRewardOffer rewardOffer;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public Request24Reply leaderCardReply;
    [System.NonSerialized] public float screenStartTime;
    // The load chain is under way.
    [System.NonSerialized] public bool loading;

    // The kind-1 count, which the recovery action reads.
    UITextWidget itemCountLabel
    {
        get { return itemLabels != null && itemLabels.Length > 0 ? itemLabels[itemLabels.Length - 1] : null; }
    }

    void Start()
    {
        var keepAlive = (KeepAliveBehaviour)FindObjectOfType(typeof(KeepAliveBehaviour));
        if (keepAlive != null)
        {
            Destroy(keepAlive.gameObject);
            APIClient.Instance.Request31(OnTip, true, true);
            return;
        }
        BusyOverlay.Show(true);
        BeginLoading();
    }

    public void OnTip(MorikAPIResponse reply)
    {
        var tips = reply as Request31Reply;
        if (reply.Success && tips != null && tips.items != null && tips.items.Length > 0)
            BusyOverlay.ShowText(tips.items[Random.Range(0, tips.items.Length)].text, true);
        else
            BusyOverlay.Show(true);
        BeginLoading();
    }

    public void BeginLoading()
    {
        loading = true;
        screenStartTime = Time.time;
        if (leaderCardPanel != null)
            leaderCardPanel.SetActive(false);
        TextTableLoader tables = TextTableLoader.Instance;
        if (tables.IsLoaded)
            RequestProfile();
        else
            tables.LoadAndNotify(gameObject, ProfileMessage);
    }

    public void RequestProfile()
    {
        if (!TextTableLoader.Instance.IsLoaded)
        {
            loading = false;
            ScreenBase.ShowMessage(LanguageTable.Localize(TextTablesMissingKey));
            return;
        }
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    public void OnProfile(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            ShowFailure(reply);
            return;
        }
        profile = (UserInfo)reply;
        if (profile.GetLeaderCardId() == 0)
        {
            RegisterDeviceToken();
            return;
        }
        APIClient.Instance.Request23(OnCardList, false, true);
    }

    public void OnCardList(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            ShowFailure(reply);
            return;
        }
        cardList = (CardList)reply;
        APIClient.Instance.Request24(profile.GetLeaderCardId(), OnLeaderCard, false, true);
    }

    public void OnLeaderCard(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            ShowFailure(reply);
            return;
        }
        leaderCardReply = (Request24Reply)reply;
        UserInfo.MyCard leader = profile.GetLeaderCard();
        if (leader != null)
        {
            SetText(leaderLevelLabel, Number(leader.level));
            if (leaderExpSlider != null)
                leaderExpSlider.value = leader.Progress;
            SetText(leaderPercentLabel, Number((int)NumberUtil.Round(leader.Progress * 100f, 0)) + PercentSuffix);
        }
        if (leaderCardPanel != null)
            leaderCardPanel.SetActive(true);
        RegisterDeviceToken();
    }

    public void RegisterDeviceToken()
    {
        string token = SaveData.GetDeviceToken();
        if (SaveData.GetDeviceTokenRegistered() || string.IsNullOrEmpty(token))
        {
            RequestNotices();
            return;
        }
        APIClient.Instance.Request27(token, OnTokenRegistered, true);
    }

    public void OnTokenRegistered(MorikAPIResponse reply)
    {
        if (reply.Success)
        {
            SaveData.SetDeviceTokenRegistered(true);
        }
        else
        {
            GameFlowManager.ShowApiError(reply);
            reply.LogContents();
        }
        RequestNotices();
    }

    public void RequestNotices()
    {
        APIClient.Instance.Request02(OnHeadline, true);
    }

    public void OnHeadline(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            ShowFailure(reply);
            return;
        }
        var headline = (Request02Reply)reply;
        if (!string.IsNullOrEmpty(headline.message) && !SaveData.IsLastNoticeId(headline.messageId))
        {
            SaveData.SetLastNoticeId(headline.messageId);
            GameFlowManager.ShowText(headline.message, headline.title);
        }
        APIClient.Instance.Request17(OnNotices, false, true);
    }

    public void OnNotices(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            ShowFailure(reply);
            reply.LogContents();
            return;
        }
        if (noticeButton != null)
            noticeButton.Set(((Request17Reply)reply).HasUnread());
        StartCoroutine(Finish());
    }

    // With a loading tip up the screen stays busy for the minimum loading time; otherwise it shows at once.
    public IEnumerator Finish()
    {
        if (BusyOverlay.IsTextShown())
        {
            float remaining = ServerConfig.WaitTimeLimit - (Time.time - screenStartTime);
            if (remaining > 0f)
                yield return new WaitForSeconds(remaining);
        }
        ShowProfile();
    }

    public void ShowProfile()
    {
        loading = false;
        BusyOverlay.Hide(true);
        ShowFetched();
        if (rewardOffer != null)
            rewardOffer.Offer(profile, cardList);
    }

    // The profile and, when its card list came, the leader card's picture; then the panels.
    void ShowFetched()
    {
        if (profile.GetLeaderCardId() != 0 && cardList != null)
        {
            CardList.CardInfo card = cardList.FindCard(profile.GetLeaderCardId());
            if (card != null)
                AssetDownloader.Instance.LoadWithDefaultsA(OnLeaderPicture, card.cardId, card.pictureVersion, this);
        }
        FillLabels();
        LoadPanels();
    }

    // A reply of the loading chain failed: the dialog says so, the profile shows when it came in this chain before the
    // failure (without one, a dash for each of the player's figures), and the menu and the shop come all the same, so
    // that MENU, HOME can load the screen again once the server is back.
    void ShowFailure(MorikAPIResponse reply)
    {
        loading = false;
        GameFlowManager.ShowApiError(reply);
        if (profile != null)
        {
            ShowFetched();
            return;
        }
        ShowUnknown();
        LoadPanels();
    }

    void ShowUnknown()
    {
        SetText(nameLabel, GameUtil.UnknownValue);
        SetText(levelLabel, GameUtil.UnknownValue);
        SetText(currencyLabel, GameUtil.UnknownValue);
        SetText(pointsLabel, GameUtil.UnknownValue);
        for (int i = 0; itemLabels != null && i < itemLabels.Length; ++i)
            SetText(itemLabels[i], GameUtil.UnknownValue);
        if (recoverButton != null)
            recoverButton.SetIfChanged(false);
    }

    // Without the server's profile no button can tell whether it may act: such a button asks the server again.
    public bool AskedAgain()
    {
        if (profile != null)
            return false;
        if (!loading)
        {
            BusyOverlay.Show(true);
            BeginLoading();
        }
        return true;
    }

    static void LoadPanels()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        if (registry != null)
            registry.StartLoading();
    }

    public void OnLeaderPicture(GameAssetBundleLoader.Result result)
    {
        var picture = result.asset as Texture2D;
        if (picture == null || leaderTexture == null)
            return;
        leaderTexture.texture = picture;
        if (leaderCardPanel != null)
            leaderCardPanel.SetActive(true);
    }

    void FillLabels()
    {
        if (nameLabel != null)
        {
            // The whole name, in smaller type where it is wide.
            GameUtil.ShowAsWritten(nameLabel, profile.name);
            GameUtil.ShrinkToFit(nameLabel);
        }
        SetText(levelLabel, Number(profile.level));
        SetText(currencyLabel, Number(profile.currency));
        SetText(pointsLabel, Number(profile.rate));
        int[] kinds = { 3, 2, 1 };
        for (int i = 0; itemLabels != null && i < itemLabels.Length && i < kinds.Length; ++i)
            SetText(itemLabels[i], Number(profile.FindById(kinds[i])));
        if (expSlider != null)
            expSlider.value = profile.Progress;
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    static string Number(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }
}
