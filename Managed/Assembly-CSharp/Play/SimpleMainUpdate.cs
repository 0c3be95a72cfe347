using System;
using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The play screen's one controller: it takes the song and options from the PlaySettings carrier, asks the server to
// start a play, loads the chart, starts the music and then, once a frame, reads the touches, judges and moves the
// notes, runs the charge gauge and bonus mode and finally hands the outcome to the result scene. Its operations are
// split by duty over the SimpleMainUpdate*.cs files.
public partial class SimpleMainUpdate : MonoBehaviour
{
    public const string ObjectName = "PlayController";
    public const string ResultObjectName = PlayResult.ObjectName;
    public const string FaderObjectName = ScreenFader.ObjectName;
    public const string ResultSceneName = "Result";
    // A new player has no account yet: the first song, chosen by no menu, ends in the account screen.
    public const string AccountSceneName = "Account";
    // What a new player hears when the first song's life runs out.
    public const string FirstSongFailedKey = "play.firstSongFailed";
    public const string StartAgainKey = "play.startAgain";
    public const string NotAnsweringKey = "play.notAnswering";
    // The song that the empty song key names: the one a new installation plays first.
    public const string NewPlayerSong = "tutorial";
    // The note speed of a song that no menu chose: the launcher's and the song-ready screen's middle choice.
    public const float NewPlayerSpeed = 16f;
    public const string SongSelectSceneName = "SongSelect";
    public const string MusicPlayerPath = "Play/MusicPlayer";
    public const string ResultCarrierPath = PlayResult.ResourcePath;
    public const string MusicPrefix = "Songs/";
    public const string GainPrefix = "+";
    public const string OffsetUnitText = " ms";
    public const string ScoreFormat = "{0:D7}";
    // Hold and rub points grow by one step a frame, so a song is played at this many frames a second.
    public const int PlayFrameRate = 60;
    // The index that names no note, lane or finger.
    public const int NoNote = -1;
    public const int NoLane = -1;
    public const int NoFinger = -1;
    // Seconds of the countdown before a paused song goes on.
    public const float ResumeCountdown = 3.0f;
    // A note's and a finger's flick direction, and the way a rub waits for its next stroke.
    public const int FlickRight = 1;
    public const int FlickLeft = -1;
    public const int NoFlick = 0;

    [NonSerialized] public string songId;
    // Set when play began with no carrier and no player: the first song of a new installation.
    [NonSerialized] public bool newPlayerStart;
    // The looping effects shown while the bonus mode is ready or runs, at effectAnchorA and at effectAnchorB
    // (mirrored); kept so that they stop when the mode ends.
    [NonSerialized] public Glimmer.EffectComponent modeEffectA;
    [NonSerialized] public Glimmer.EffectComponent modeEffectB;
    public GameObject barLinePrefab;
    public Transform laneAreaRoot;
    public JudgeLabel comboLabelTemplate;
    public JudgeLabel judgeLabelTemplate;
    public UISpriteWidget progressBar;
    public GameObject countdownObject;
    public UITextWidget scoreLabel;
    public UITextWidget gainLabel;
    // The two charge gauges (the play scene has A only); a tap on A shows the mode's start effect at anchor B,
    // mirrored, and a tap anywhere else at anchor A.
    public SegmentGauge chargeGaugeA;
    public SegmentGauge chargeGaugeB;
    public ThresholdSegmentGauge lifeGauge;
    public SpectrumMeter levelMeter;
    public GameObject judgeLabelParent;
    public GameObject comboLabelParent;
    public GameObject pauseMenu;
    public UIValueSlider offsetSlider;
    // Shows the offset that the slider sets, in milliseconds (optional).
    public UITextWidget offsetValueLabel;
    public RotatingImageSet background;
    public UITextureWidget jacketWidget;
    public UITextWidget songTitleLabel;
    // The two widget groups that take the palette's colours of widget group A and widget group B.
    public UIWidget[] colorWidgetsA;
    public UIWidget[] colorWidgetsB;

    public GameObject tapHeadPrefab;
    public GameObject chainHeadPrefab;
    public GameObject holdBodyPrefab;
    public GameObject missedHoldBodyPrefab;
    public GameObject chainNodePrefab;
    public GameObject missedNodePrefab;
    public GameObject tapTailPrefab;
    public GameObject missedHoldTailPrefab;
    public GameObject rubHeadPrefab;
    public GameObject rubBodyPrefab;
    public GameObject missedRubBodyPrefab;
    public GameObject rubTailPrefab;
    public GameObject missedRubTailPrefab;
    public GameObject flickHeadPrefab;
    public GameObject arrowPrefab;
    public GameObject missedArrowPrefab;

    public Camera noteCamera;
    public GameObject noteRoot;
    public GameObject laneDividerPrefab;

    public GameObject[] tapEffects;
    public GameObject[] holdStartEffects;
    public GameObject[] rubStartEffects;
    public GameObject[] holdEndEffects;
    public GameObject[] rubEndEffects;
    public GameObject[] chainEffects;
    public GameObject[] rubChainEffects;
    public GameObject[] flickRightEffects;
    public GameObject[] flickLeftEffects;
    public GameObject perfectFlashEffect;
    public GameObject laneTouchEffect;
    public GameObject[] modeReadyEffects;
    public GameObject[] modeActiveEffects;
    public GameObject[] modeStartEffects;
    // Where the bonus mode's effects show: A as made, B mirrored.
    public GameObject effectAnchorA;
    public GameObject effectAnchorB;

    public AudioClip[] tapSoundsG0;
    public AudioClip[] tapSoundsG1;
    public AudioClip[] holdStartSoundsG0;
    public AudioClip[] holdStartSoundsG1;
    public AudioClip[] rubStartSoundsG0;
    public AudioClip[] rubStartSoundsG1;
    public AudioClip[] holdEndSoundsG0;
    public AudioClip[] holdEndSoundsG1;
    public AudioClip[] flickRightSoundsG0;
    public AudioClip[] flickRightSoundsG1;
    public AudioClip[] flickLeftSoundsG0;
    public AudioClip[] flickLeftSoundsG1;

    public string missText;
    public string grade0Prefix;
    public string grade1Prefix;
    public string comboPrefix;
    public string chainBonusPrefix;
    // The scenes that play leaves for: after an abandoned start and from the pause menu. Scene data points them at
    // whatever scene brought the player here.
    public string mainScene = ServerConfig.MainSceneName;
    public string songSelectScene = SongSelectSceneName;

    [NonSerialized] public NoteObjectType[] partSlots;
    [NonSerialized] public ChartNote[] notes;
    [NonSerialized] public BPMData[] tempoList;
    [NonSerialized] public BarSlot[] barSlots;
    [NonSerialized] public MusicPlayer musicPlayer;
    [NonSerialized] public Dictionary<string, Queue<GameObject>> partPools;
    [NonSerialized] public float[] laneX;
    [NonSerialized] public TouchData[] touchQueue;
    [NonSerialized] public TouchCalcInfo[] touchRecords;
    [NonSerialized] public LaneArea[] laneAreas;
    [NonSerialized] public Queue<GameObject> judgeLabelPool;
    [NonSerialized] public Queue<GameObject> comboLabelPool;
    // The judge and combo labels now showing; a new text puts the one before it back (see ShowPooledLabel).
    [NonSerialized] public JudgeLabel shownJudgeLabel;
    [NonSerialized] public JudgeLabel shownComboLabel;
    [NonSerialized] public List<GameObject> laneDividers;
    [NonSerialized] public AudioClip musicClipOverride;
    [NonSerialized] public TextAsset chartOverride;
    [NonSerialized] public ColorPalette palette;
    [NonSerialized] public int difficulty;
    [NonSerialized] public float publishedSongTime;
    [NonSerialized] public float speed;

    public int touchRecordCount;
    public int comboCap = 8;
    public int tapPoints = 100;
    public int directionalTapPoints = 200;
    public int holdStartPoints = 100;
    public int chainLinkPoints = 100;
    public int rubStartPoints = 100;
    public int holdTickPoints = 10;
    public int rubTickPoints = 50;
    public int chainGrade0Factor = 10;
    public int chainGrade1Factor = 5;
    public int grade0Multiplier = 2;
    public float progressStart;
    [NonSerialized] public float songLength;
    public int lifeMax = 100;
    public int lifeHeal = 5;
    public int lifeDamage = 10;
    [NonSerialized] public int life;
    public int lifeThreshold = 50;
    [NonSerialized] public float modeTimeLeft;
    public float modeDuration = 10.0f;
    public float modeScoreMultiplier;
    public float chargeStep = 0.2f;
    [NonSerialized] public bool modeActive;
    [NonSerialized] public bool modeReadyShown;
    [NonSerialized] public bool modeActiveShown;
    [NonSerialized] public float charge;
    public float flickThreshold = 0.001f;
    public float rubThreshold = 0.001f;
    public float rubWindow = 0.5f;
    public float travelScale;
    public float travelDistance;
    public Vector3 origin;
    public float judgeLineY;
    public int laneCount;
    public float laneSpacing;
    public float arrowOffsetTap;
    public float arrowOffsetHold;
    public float arrowOffsetRub;
    public float holdSoundFade = 0.2f;
    [NonSerialized] public int state;
    [NonSerialized] public float chartHeaderValue;
    [NonSerialized] public int noteCount;
    [NonSerialized] public int tempoCount;
    [NonSerialized] public int tempoCursor;
    [NonSerialized] public float approachTime;
    [NonSerialized] public float exitTime;
    [NonSerialized] public int comboUnits;
    [NonSerialized] public float songTime;
    [NonSerialized] public int noteCursor;
    [NonSerialized] public float bpm;
    [NonSerialized] public float measureLength;
    [NonSerialized] public float lastBarTime;
    [NonSerialized] public int activeBars;
    [NonSerialized] public int touchQueueCount;
    [NonSerialized] public bool paused;
    [NonSerialized] public int frameGain;
    [NonSerialized] public int score;
    [NonSerialized] public int combo;
    [NonSerialized] public int comboTier;
    [NonSerialized] public int grade0Count;
    [NonSerialized] public int grade1Count;
    [NonSerialized] public int grade2Count;
    [NonSerialized] public bool failed;
    [NonSerialized] public int maxCombo;
    [NonSerialized] public float countdown;
    public float grade0Late = 0.1f;
    public float grade0Early = 0.1f;
    public float grade1Late = 0.2f;
    public float grade1Early = 0.2f;
    [NonSerialized] public float timingOffset;
    public float timingOffsetRange = 0.24f;
    // The hit effects are drawn a little smaller on a tall screen.
    const float kTallScreenEffectScale = 0.9f;
    [NonSerialized] public float effectScale = kTallScreenEffectScale;
    [NonSerialized] int frameRateBefore;
    [NonSerialized] bool frameRateSet;

    // `state` as the play state it holds.
    public PlayState State
    {
        get { return (PlayState)state; }
        set { state = (int)value; }
    }

    public SimpleMainUpdate()
    {
        partSlots = (NoteObjectType[])Enum.GetValues(typeof(NoteObjectType));
        missText = "MISS";
        grade0Prefix = "PERFECT ";
        grade1Prefix = "GOOD ";
        comboPrefix = "COMBO ";
        chainBonusPrefix = "CHAIN BONUS ";
        palette = new ColorPalette();
        laneDividers = new List<GameObject>();
    }

    void Awake()
    {
    }

    void Start()
    {
        State = PlayState.Init;
        approachTime = (travelDistance - judgeLineY) / speed;
        exitTime = judgeLineY / speed;
        laneX = new float[Math.Max(laneCount, 0)];
        float width = laneCount * laneSpacing;
        for (int i = 0; i < laneX.Length; i++)
            laneX[i] = origin.x - width / 2.0f + laneSpacing * i + laneSpacing / 2.0f;
        judgeLabelPool = new Queue<GameObject>();
        comboLabelPool = new Queue<GameObject>();
        barSlots = null;
        failed = false;
        int records = Math.Max(touchRecordCount, 0);
        touchRecords = new TouchCalcInfo[records];
        touchQueue = new TouchData[records];
        for (int i = 0; i < records; i++)
        {
            touchRecords[i].State = FingerState.Free;
            touchRecords[i].touchId = NoFinger;
            touchRecords[i].queueIndex = NoSample;
            touchRecords[i].startLane = NoLane;
            touchRecords[i].heldNote = NoNote;
        }
        laneAreas = laneAreaRoot == null ? new LaneArea[0] : laneAreaRoot.GetComponentsInChildren<LaneArea>();
        ScreenFitter fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        effectScale = fitter != null && fitter.IsTall ? kTallScreenEffectScale : 1.0f;
        frameRateBefore = Application.targetFrameRate;
        frameRateSet = true;
        Application.targetFrameRate = PlayFrameRate;
    }

    // Leaving the play screen gives the other screens their own frame rate back.
    void OnDestroy()
    {
        if (frameRateSet)
            Application.targetFrameRate = frameRateBefore;
    }

    void Update()
    {
        if (BackKey.TakePress() && !BackKey.CloseTopmost())
            OnBackKey();
        switch (State)
        {
        case PlayState.Init:
            Begin();
            break;
        case PlayState.StartMusic:
            StartMusic();
            State = PlayState.Playing;
            if (musicPlayer != null && !musicPlayer.IsPlaying())
                FailWithMessage(MusicMissingText);
            break;
        case PlayState.Playing:
            PlayFrame();
            break;
        case PlayState.Paused:
            UpdatePaused();
            break;
        case PlayState.Finished:
            ProduceResults();
            State = PlayState.Leaving;
            break;
        case PlayState.Abort:
            LeaveToMain();
            State = PlayState.Leaving;
            break;
        case PlayState.ServerError:
            LeaveWhenDialogCloses();
            break;
        }
    }

    // The first frame: everything the song needs, then the server requests that let it start.
    void Begin()
    {
        StaminaInfo stamina = ServerTime.Instance.Stamina;
        if (stamina != null && stamina.stamina == 0)
        {
            State = PlayState.Abort;
            return;
        }
        ApplyPlaySettings();
        PointDialogToTitle();
        partPools = new Dictionary<string, Queue<GameObject>>();
        foreach (GameObject prefab in NotePartPrefabs())
            RegisterPrefabPool(prefab);
        RegisterPrefabPool(barLinePrefab);
        LoadChart();
        CreateMusicPlayer();
        BuildLaneDividers();
        life = lifeMax;
        if (lifeGauge != null)
            lifeGauge.Setup(lifeMax, lifeThreshold);
        if (chargeGaugeA != null)
            chargeGaugeA.Setup(1.0f, GetChargeRatio());
        if (chargeGaugeB != null)
            chargeGaugeB.Setup(1.0f, GetChargeRatio());
        if (songTitleLabel != null)
            songTitleLabel.text = SaveData.GetSelectedMusicName();
        if (RequestItemUse())
        {
            State = PlayState.WaitItemUse;
        }
        else
        {
            State = PlayState.WaitPlayStart;
            RequestPlayStart();
        }
    }

    GameObject[] NotePartPrefabs()
    {
        return new GameObject[]
        {
            tapHeadPrefab, chainHeadPrefab, holdBodyPrefab, missedHoldBodyPrefab, chainNodePrefab, missedNodePrefab,
            tapTailPrefab, missedHoldTailPrefab, rubHeadPrefab, rubBodyPrefab, missedRubBodyPrefab, rubTailPrefab,
            missedRubTailPrefab, flickHeadPrefab, arrowPrefab, missedArrowPrefab,
        };
    }

    public void RegisterPrefabPool(GameObject prefab)
    {
        if (prefab != null && !partPools.ContainsKey(prefab.name))
            partPools.Add(prefab.name, new Queue<GameObject>());
    }

    // Copies the menus' choices from the carrier; without a carrier every value keeps its default, the speed is the
    // middle one and the timing offset the one the player last left play with (the game's default at first).
    public bool ApplyPlaySettings()
    {
        PlaySettings settings = PlaySettings.Find();
        if (settings == null)
        {
            timingOffset = PlaySettings.SavedTimingOffset();
            speed = NewPlayerSpeed;
            newPlayerStart = !SaveData.HasPlayerId();
            // A guest has no songs or home of its own to go back to: leaving early ends where the song would.
            if (newPlayerStart)
                mainScene = songSelectScene = AccountSceneName;
            return true;
        }
        songId = settings.songId;
        difficulty = settings.difficulty;
        speed = settings.speed;
        if (!string.IsNullOrEmpty(settings.exitSceneName))
            mainScene = songSelectScene = settings.exitSceneName;
        DebugLog.Log("play speed " + speed.ToString(CultureInfo.InvariantCulture));
        timingOffset = settings.timingOffset;
        tapHeadPrefab = Chosen(settings.tapHeadPrefab, tapHeadPrefab);
        chainHeadPrefab = Chosen(settings.chainHeadPrefab, chainHeadPrefab);
        holdBodyPrefab = Chosen(settings.holdBodyPrefab, holdBodyPrefab);
        chainNodePrefab = Chosen(settings.chainNodePrefab, chainNodePrefab);
        tapTailPrefab = Chosen(settings.tapTailPrefab, tapTailPrefab);
        rubHeadPrefab = Chosen(settings.rubHeadPrefab, rubHeadPrefab);
        rubBodyPrefab = Chosen(settings.rubBodyPrefab, rubBodyPrefab);
        rubTailPrefab = Chosen(settings.rubTailPrefab, rubTailPrefab);
        flickHeadPrefab = Chosen(settings.flickHeadPrefab, flickHeadPrefab);
        arrowPrefab = Chosen(settings.arrowPrefab, arrowPrefab);
        laneDividerPrefab = Chosen(settings.laneDividerPrefab, laneDividerPrefab);
        if (background != null)
            background.SetImages(settings.backgroundImages);
        if (jacketWidget != null && settings.jacketTexture != null)
            jacketWidget.texture = settings.jacketTexture;
        chartOverride = settings.chartOverride;
        musicClipOverride = settings.musicClipOverride;
        if (settings.palette != null)
            palette = settings.palette;
        return true;
    }

    // A prefab the menus chose, or the scene's own when they chose none.
    static GameObject Chosen(GameObject chosen, GameObject own)
    {
        return chosen != null ? chosen : own;
    }

    public void StartMusic()
    {
        if (musicPlayer == null)
        {
            songLength = 0.0f;
            return;
        }
        if (musicClipOverride != null)
            songLength = musicPlayer.PlayClip(musicClipOverride, false);
        else
            songLength = musicPlayer.PlayPath(MusicPrefix + SongKey(), false);
    }

    // The resource name of the song: the new player's song for the empty key.
    public string SongKey()
    {
        return string.IsNullOrEmpty(songId) ? NewPlayerSong : songId;
    }

    public bool CreateMusicPlayer()
    {
        VeltoEngine.Object prefab = Resources.Load(MusicPlayerPath);
        if (prefab == null)
        {
            DebugLog.LogError("no music player at " + MusicPlayerPath);
            return false;
        }
        GameObject player = (GameObject)Instantiate(prefab, Vector3.zero, Quaternion.identity);
        musicPlayer = player.GetComponent<MusicPlayer>();
        if (levelMeter != null && musicPlayer != null)
            levelMeter.source = musicPlayer.source;
        return true;
    }
}
