using System.Collections;
using System.Globalization;
using VeltoEngine;

// After a song: the rank letter from the achievement ratio, the score sent to the server, the breakdown and the
// server's bonuses, a new best marked, the experience gauge from the old level to the new, and then one card reward
// draw, play again or leave.
public partial class ResultScreen : ScreenController
{
    public const string TitleSceneName = "Title";
    const int kRecoveryItem = 1;
    const string kRankLogText = "rank from the table";
    const string kLowestRankLogText = "rank below the table";

    public UITextWidget totalLabel;
    public UITextWidget[] countLabels;
    public UITextWidget rankLabel;
    public UITextWidget scoreLabel;
    // The four bonus figures, top to bottom: the item boost's, the rank's, the leader card's and the note speed's.
    public UITextWidget bonusLabelA;
    public UITextWidget bonusLabelB;
    public UITextWidget bonusLabelC;
    public UITextWidget bonusLabelD;
    public UITextWidget songNameLabel;
    public UITextWidget currencyLabel;
    public UITextWidget item1CountLabel;
    public GameObject clearMark;
    public GameObject failMark;
    public GameObject newRecordMark;
    public TwoStateSwitch recoverButton;
    public TwoStateSwitch rewardButton;
    public TwoStateSwitch playAgainButton;
    public TwoStateSwitch homeButton;
    public TwoStateSwitch menuButton;
    // The header's back arrow: it leaves as HOME does, and only when HOME may, so it looks as HOME does.
    public TwoStateSwitch backButton;
    public AudioClip resultClip;
    public PanelRegistry panelRegistry;
    public ScreenFader fader;
    public PopupPanel resultPopup;
    public GameObject rewardEffectPrefab;
    [System.NonSerialized] public PlayResult playResult;
    [System.NonSerialized] public string[] rankLetters = { "S", "A", "B", "C", "D", "E", "F" };
    [System.NonSerialized] public float[] rankThresholds = { 1.0f, 0.95f, 0.95f, 0.85f, 0.85f, 0.7f, 0.7f, 0.5f, 0.5f, 0.3f };
    [System.NonSerialized] public UserInfo profile;
    [System.NonSerialized] public MusicList songList;
    [System.NonSerialized] public CardList cardList;
    [System.NonSerialized] public ExpGauge expGauge;
    [System.NonSerialized] public Animation resultEffect;
    [System.NonSerialized] public int rankIndex;
    [System.NonSerialized] public int songId;
    [System.NonSerialized] public int score;
    // The score reply's bonus points: A the item boost's, B the rank's, C the note speed's, D the leader card's.
    [System.NonSerialized] public int bonusA;
    [System.NonSerialized] public int bonusB;
    [System.NonSerialized] public int bonusC;
    [System.NonSerialized] public int bonusD;
    [System.NonSerialized] public int total;
    [System.NonSerialized] public int oldLevel;
    [System.NonSerialized] public float oldRatio;
    [System.NonSerialized] public bool newRecord;
    [System.NonSerialized] public bool newRecordShown;
    [System.NonSerialized] public bool rewardTaken;
    // The server took the play: until then there is no reward to draw.
    [System.NonSerialized] public bool scoreAccepted;
    // The player chose to go on without an answer of the server: the screen shows what it holds and lets them leave.
    [System.NonSerialized] public bool wentOnAlone;
    // The player let a failed reward draw go: the screen may be left with the draw still offered.
    [System.NonSerialized] public bool rewardLetGo;
    // The request that failed and that the open dialog's first answer sends again.
    [System.NonSerialized] public ResultStep failedStep;
    AudioSource clipSource;

    void Start()
    {
        SetShown(clearMark, false);
        SetShown(failMark, false);
        clipSource = GetComponent<AudioSource>();
        if (clipSource == null)
            clipSource = gameObject.AddComponent<AudioSource>();
        clipSource.playOnAwake = false;
        clipSource.loop = false;
        expGauge = GetComponent<ExpGauge>();
        GameObject carrier = GameObject.Find(PlayResult.ObjectName);
        playResult = carrier == null ? null : carrier.GetComponent<PlayResult>();
        songId = SaveData.GetSelectedMusicId();
        ShowPlay();
        ShowBusy();
        SubmitScore();
    }

    // Before any reply: the song by the stored list's name and the play as judged here, with no bonus yet, so that
    // the screen behind a wait or a failed request's dialog is never blank.
    void ShowPlay()
    {
        MusicList stored = DatabaseAccessor.LoadMusicList();
        if (stored != null)
            SetText(songNameLabel, stored.GetMusicName(songId));
        if (playResult == null)
            return;
        score = playResult.score;
        total = score;
        RankLetter();
        FillLabels();
    }

    // The screen's waits on the server show a loading tip, as the song's preparation does, from the tips it fetched;
    // the busy overlay stays up over a chain of requests, and the reward's picture after its draw, until the screen
    // drops it.
    static void ShowBusy()
    {
        Request31Reply tips = DatabaseAccessor.LoadTipList();
        string tip = tips == null ? string.Empty : tips.RandomText();
        if (string.IsNullOrEmpty(tip))
            BusyOverlay.Show(true);
        else
            BusyOverlay.ShowText(tip, true);
    }

    static void SetShown(GameObject target, bool shown)
    {
        if (target != null)
            target.SetActive(shown);
    }

    bool Failed
    {
        get { return playResult == null || playResult.failed; }
    }

    void SubmitScore()
    {
        if (playResult == null)
        {
            // Nothing to submit: the screen still shows what it knows and lets the player leave.
            BusyOverlay.Hide(true);
            StartCoroutine(OfferOnlyTheWaysOut());
            return;
        }
        score = playResult.score;
        PlaySettings settings = PlaySettings.Find();
        bool boost = settings != null && settings.useItemB;
        APIClient.Instance.Request09(songId, rankLetters[rankIndex], GameUtil.DifficultyName(SaveData.GetPlayDifficulty()),
                                     GameUtil.SpeedFactor(SaveData.GetNoteSpeed()), score, boost, OnScoreReply, true);
    }

    // After the first frame, once the buttons have taken their own first looks; the play-again button, hidden in
    // the scene, takes its own a frame after it is first shown.
    IEnumerator OfferOnlyTheWaysOut()
    {
        yield return null;
        SetRewardButtons(false);
        yield return null;
        SetHomeButtons(true);
        SetButton(menuButton, true);
        SetRewardButtons(false);
    }

    // The letter of the play's share of best judgements; a failed play gets the last letter.
    public string RankLetter()
    {
        float units = playResult == null ? 0f : playResult.comboUnits;
        float ratio = units > 0f ? playResult.grade0Count / units : 0f;
        DebugLog.Log(units);
        DebugLog.Log(ratio);
        if (Failed)
        {
            rankIndex = rankLetters.Length - 1;
            return rankLetters[rankIndex];
        }
        for (int i = 0; i < rankThresholds.Length; i += 2)
        {
            if (rankThresholds[i] >= ratio && ratio >= rankThresholds[i + 1])
            {
                DebugLog.Log(kRankLogText);
                rankIndex = i / 2;
                break;
            }
            if (i + 2 >= rankThresholds.Length)
            {
                DebugLog.Log(kLowestRankLogText);
                rankIndex = (i + 2) / 2;
                break;
            }
        }
        return rankLetters[rankIndex];
    }

    void OnScoreReply(MorikAPIResponse reply)
    {
        if (OfferRetry(ResultStep.Score, reply))
            return;
        scoreAccepted = true;
        var scored = (Request09Reply)reply;
        bonusA = scored.bonus4;
        bonusB = scored.bonus3;
        bonusC = scored.bonus2;
        bonusD = scored.bonus1;
        total = score + bonusA + bonusB + bonusC + bonusD;
        UserInfo before = DatabaseAccessor.LoadUserInfo();
        if (before != null)
        {
            oldLevel = before.level;
            oldRatio = before.Progress;
            newRecord = before.GetSongValue(songId, 0) < scored.bestScore;
        }
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (OfferRetry(ResultStep.Profile, reply))
            return;
        profile = (UserInfo)reply;
        if (songList == null)
            APIClient.Instance.Request19(OnSongList, true, true);
        else
            Show();
    }

    void OnSongList(MorikAPIResponse reply)
    {
        if (OfferRetry(ResultStep.SongList, reply))
            return;
        songList = (MusicList)reply;
        APIClient.Instance.Request23(OnCardList, true, true);
    }

    void OnCardList(MorikAPIResponse reply)
    {
        if (OfferRetry(ResultStep.CardList, reply))
            return;
        cardList = (CardList)reply;
        Show();
        if (panelRegistry != null)
            panelRegistry.StartLoading();
    }

    bool RewardBarred
    {
        get { return Failed || !scoreAccepted || rewardTaken || (profile != null && profile.IsCardBoxFull()); }
    }

    // HOME, MENU and the back key wait for the reward of a cleared play, which is drawn here; only a game closed
    // before it was drawn has home offer it again.
    bool MayLeave
    {
        get { return RewardBarred || rewardLetGo; }
    }

    bool GaugeDone
    {
        get { return wentOnAlone || (expGauge != null && expGauge.soundDone); }
    }

    public void Show()
    {
        if (songList != null)
            SetText(songNameLabel, songList.GetMusicName(songId));
        SetText(currencyLabel, profile == null ? GameUtil.UnknownValue : Decimal(profile.currency));
        SetText(item1CountLabel, profile == null ? GameUtil.UnknownValue : Decimal(profile.FindById(kRecoveryItem)));
        if (GaugeDone)
        {
            SetHomeButtons(MayLeave);
            SetButton(menuButton, MayLeave);
            SetRewardButtons(false);
        }
        else
        {
            SetHomeButtons(false);
            SetRewardButtons(true);
        }
        FillLabels();
        if (newRecord && !newRecordShown)
        {
            newRecordShown = true;
            BusyOverlay.Hide(true);
            ShowMessage(LanguageTable.Localize(SongTexts.NewRecordKey), true);
        }
        else
        {
            StartGauge();
        }
        BusyOverlay.Hide(true);
    }

    // The new-record message was read: the gauge starts.
    public void OnMessageClosed()
    {
        StartGauge();
    }

    void StartGauge()
    {
        if (wentOnAlone)
        {
            ShowGaugeAsItStands();
            OnGaugeDone();
            return;
        }
        if (expGauge == null)
        {
            OnGaugeDone();
            return;
        }
        if (!expGauge.soundDone && profile != null)
            expGauge.Play(oldLevel, profile.level, oldRatio, profile.Progress, OnGaugeDone);
    }

    void OnGaugeDone()
    {
        if (!wentOnAlone && profile != null && profile.level > oldLevel)
            ShowMessage(string.Format(CultureInfo.InvariantCulture, LanguageTable.Localize(SongTexts.LevelUpKey),
                                      oldLevel, profile.level), false);
        SetHomeButtons(MayLeave);
        SetRewardButtons(false);
        SetButton(menuButton, MayLeave);
    }

    // Without the server's score the bar shows the level and fill of the profile it sent, or "-" without one.
    void ShowGaugeAsItStands()
    {
        if (expGauge == null)
            return;
        if (profile == null)
        {
            if (expGauge.levelLabel != null)
                expGauge.levelLabel.text = GameUtil.UnknownValue;
            return;
        }
        if (expGauge.levelLabel != null)
            expGauge.levelLabel.text = Decimal(profile.level);
        if (expGauge.slider != null)
        {
            float progress = profile.Progress;
            expGauge.slider.value = progress >= 1f || float.IsNaN(progress) ? 0f : progress;
        }
    }

    public void FillLabels()
    {
        if (playResult != null)
        {
            SetText(scoreLabel, Decimal(playResult.score));
            int[] counts = { playResult.grade0Count, playResult.grade1Count, playResult.grade2Count, playResult.maxCombo };
            for (int i = 0; countLabels != null && i < countLabels.Length && i < counts.Length; ++i)
                SetText(countLabels[i], Decimal(counts[i]));
            SetText(rankLabel, rankLetters[rankIndex]);
        }
        SetText(bonusLabelA, Decimal(bonusA));
        SetText(bonusLabelB, Decimal(bonusB));
        SetText(bonusLabelC, Decimal(bonusD));
        SetText(bonusLabelD, Decimal(bonusC));
        SetText(totalLabel, Decimal(total));
        SetShown(failMark, Failed);
        SetShown(clearMark, !Failed);
        SetShown(newRecordMark, newRecord);
    }

    public void SetRewardButtons(bool disableBoth)
    {
        if (RewardBarred)
        {
            SetShown(ButtonObject(rewardButton), false);
            SetShown(ButtonObject(playAgainButton), true);
            SetButton(playAgainButton, true);
        }
        else
        {
            SetShown(ButtonObject(rewardButton), true);
            SetShown(ButtonObject(playAgainButton), false);
            SetButton(rewardButton, true);
        }
        if (disableBoth)
        {
            SetButton(rewardButton, false);
            SetButton(playAgainButton, false);
        }
    }

    static GameObject ButtonObject(TwoStateSwitch button)
    {
        return button == null ? null : button.gameObject;
    }

    void SetHomeButtons(bool on)
    {
        SetButton(homeButton, on);
        SetButton(backButton, on);
    }

    static void SetButton(TwoStateSwitch button, bool on)
    {
        if (button != null)
            button.Set(on);
    }

    static void SetText(UITextWidget label, string text)
    {
        if (label != null)
            label.text = text;
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    public void ShowMessage(string text, bool withReply)
    {
        if (resultClip != null && clipSource != null)
        {
            clipSource.clip = resultClip;
            clipSource.Play();
        }
        // A message with one answer, which comes back here: a question with a second answer would leave the gauge
        // and the buttons waiting for good when the player took it.
        if (withReply)
            GameFlowManager.Ask(text, DialogKind.Message, gameObject);
        else
            ScreenBase.ShowMessage(text, null);
    }
}
