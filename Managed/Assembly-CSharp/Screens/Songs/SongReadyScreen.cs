using System.Globalization;
using VeltoEngine;

// Between song select and play: the chosen song, the player's level and items, the difficulty, the note speed and
// up to two play items. Its start downloads the song's pictures, sound and chart one after another, keeps the
// loading look up for at least the minimum time, and carries everything into the play scene.
public partial class SongReadyScreen : ScreenController
{
    const int kRecoveryItem = (int)PlayItem.Type.StaminaDrink;
    const int kScoreBoostItem = (int)PlayItem.Type.ScoreBoost;
    const int kFullChargeItem = (int)PlayItem.Type.FullCharge;

    public UITextWidget item3CountLabel;
    public UITextWidget item2CountLabel;
    public UITextWidget songNameLabel;
    public UITextWidget currencyLabel;
    public UITextWidget item1CountLabel;
    public UIValueSlider expSlider;
    public UIToggleControl item3Toggle;
    public UIToggleControl item2Toggle;
    public SteppedSliderLabel difficultyTabs;
    public SteppedSliderLabel speedTabs;
    public PanelRegistry panelRegistry;
    public TwoStateSwitch recoverButton;
    public TwoStateSwitch playButton;
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public MusicList songList;
    [System.NonSerialized] public MusicList.MusicInfo song;
    [System.NonSerialized] public Request31Reply loadingTips;
    [System.NonSerialized] public int songId;
    [System.NonSerialized] public int difficulty = 1;
    [System.NonSerialized] public int speed = ServerConfig.DefaultCount;
    [System.NonSerialized] public bool shown;
    // The requests of the screen's load are under way.
    [System.NonSerialized] public bool loading;
    // Until the screen's first frame has run: the tabs announce the step they start on, before or after this screen
    // has put them on the saved choices. That is not the player's choice, so it changes nothing.
    [System.NonSerialized] bool showingSaved = true;

    void Start()
    {
        difficulty = SaveData.GetPlayDifficulty();
        speed = SaveData.GetNoteSpeed();
        // The tabs announce the step they are put on, which changes nothing: a saved speed of no tab stays as it is.
        if (difficultyTabs != null)
            difficultyTabs.SetIndex(difficulty);
        if (speedTabs != null)
            speedTabs.SetIndex(GameUtil.SpeedToTab(speed));
        Load();
    }

    public void Load()
    {
        loading = true;
        BusyOverlay.Show(false);
        APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
        {
            loading = false;
            if (profile == null)
                ShowUnknown();
            return;
        }
        profile = (UserInfo)reply;
        // Asked again after a failure, the chain goes on from the reply that is missing.
        if (songList == null)
            APIClient.Instance.Request19(OnSongList, false, true);
        else if (loadingTips == null)
            APIClient.Instance.Request31(OnTips, false, true);
        else
            ShowSong();
    }

    void OnSongList(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref songList))
            APIClient.Instance.Request31(OnTips, false, true);
        else
            loading = false;
    }

    void OnTips(MorikAPIResponse reply)
    {
        if (ReplyCheck.Accept(reply, ref loadingTips))
            ShowSong();
        else
            loading = false;
    }

    public void ShowSong()
    {
        songId = SaveData.GetSelectedMusicId();
        song = songList == null ? null : songList.FindMusic(songId);
        if (panelRegistry != null)
            panelRegistry.StartLoading();
        SetText(songNameLabel, songList == null ? string.Empty : songList.GetMusicName(songId));
        SetText(currencyLabel, Decimal(profile.currency));
        int recoveries = profile.FindById(kRecoveryItem);
        int boosts = profile.FindById(kScoreBoostItem);
        int charges = profile.FindById(kFullChargeItem);
        SetText(item1CountLabel, Decimal(recoveries));
        SetText(item3CountLabel, Decimal(boosts));
        SetText(item2CountLabel, Decimal(charges));
        OfferItem(item3Toggle, boosts);
        OfferItem(item2Toggle, charges);
        if (expSlider != null)
            expSlider.value = profile.Progress;
        shown = true;
        loading = false;
        BusyOverlay.Hide(false);
    }

    // No profile: a dash for each of the player's figures, and no item to pick.
    void ShowUnknown()
    {
        SetText(currencyLabel, GameUtil.UnknownValue);
        SetText(item1CountLabel, GameUtil.UnknownValue);
        SetText(item3CountLabel, GameUtil.UnknownValue);
        SetText(item2CountLabel, GameUtil.UnknownValue);
        OfferItem(item3Toggle, 0);
        OfferItem(item2Toggle, 0);
        if (recoverButton != null)
            recoverButton.SetIfChanged(false);
    }

    static void OfferItem(UIToggleControl toggle, int count)
    {
        if (toggle == null)
            return;
        if (count == 0 && toggle.isOn)
            toggle.RequestState(false);
        toggle.enabled = count > 0;
        Collider touch = toggle.GetComponent<Collider>();
        if (touch != null)
            touch.enabled = count > 0;
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    void Update()
    {
        showingSaved = false;
        if (profile == null || item1CountLabel == null || string.IsNullOrEmpty(item1CountLabel.text))
            return;
        if (recoverButton != null)
            recoverButton.SetIfChanged(CanRecover());
        if (playButton != null)
            playButton.SetIfChanged(RemainingPlays() > 0);
    }

    public int RemainingPlays()
    {
        return ServerTime.PlaysLeft(profile);
    }

    public bool CanRecover()
    {
        return profile != null && profile.FindById(kRecoveryItem) > 0 && RemainingPlays() == 0;
    }

    // The difficulty tabs' index message.
    public void SetDifficulty(int value)
    {
        if (showingSaved)
            return;
        difficulty = value;
        SaveData.SetPlayDifficulty(value);
    }

    // The speed tabs' index message.
    public void SetSpeedTab(int index)
    {
        if (showingSaved)
            return;
        speed = GameUtil.TabToSpeed(index);
        SaveData.SetNoteSpeed(speed);
    }

    public void OpenRanking()
    {
        if (panelRegistry == null)
            return;
        GameObject panel = panelRegistry.Show(SongTexts.RankingPanelName);
        RankingScreen ranking = panel == null ? null : panel.GetComponent<RankingScreen>();
        if (ranking != null)
            ranking.SetSong(songId, song == null ? string.Empty : song.name);
    }

    public void OpenShopPanel()
    {
        if (panelRegistry != null)
            panelRegistry.Show(SongTexts.ShopPanelName);
    }

    // A grey RECOVER says why it does nothing: plays are still left, or no drink is.
    public void UseRecoveryItem()
    {
        if (CanRecover() && recoverButton != null && recoverButton.IsOn)
            APIClient.Instance.Request16(new[] { (PlayItem.Type)kRecoveryItem }, OnItemUsed, true);
        else if (profile != null && !CanRecover())
            ScreenBase.ShowMessage(HomeScreen.RecoveryRefusal(RemainingPlays(), profile.FindById(kRecoveryItem)));
        else
            ScreenBase.ShowMessage(LanguageTable.Localize(SongTexts.NoRecoveryKey));
    }

    void OnItemUsed(MorikAPIResponse reply)
    {
        if (ReplyCheck.FailedAction(reply))
            return;
        // The profile held is from before the drink: until the new one is in, nothing starts from it.
        profile = null;
        shown = false;
        loading = true;
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    // A screen whose load failed asks the server again; START then starts once the song is shown.
    public void StartPressed()
    {
        if (!shown)
        {
            if (!loading && !downloading)
                Load();
            return;
        }
        if (song == null)
            return;
        // A grey START says that no play is left.
        if (playButton != null && !playButton.IsOn)
        {
            ScreenBase.ShowMessage(LanguageTable.Localize(SongTexts.NoPlaysLeftKey));
            return;
        }
        if (profile.IsCardBoxFull())
            GameFlowManager.Confirm(LanguageTable.Localize(SongTexts.CardBoxFullKey), gameObject);
        else
            BeginDownload();
    }
}
