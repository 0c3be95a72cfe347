using VeltoEngine;

// The game's first screen. At start it asks the server whether this version may run and which title picture to
// show, and keeps the busy overlay up until the title music plays, the picture step has ended, the version answer
// has come and the device token has arrived or failed. Its start button then picks the next scene from the saved
// player state: a new installation plays first, a player goes to the once-a-day screen once a day, else home.
// On a device without a push service the notification manager reports the failed registration at once; a scene
// without a notification manager counts the token as failed from the start.
public class StartupScreen : ScreenController
{
    public const string PlaySceneName = "Play";
    public const string DailySceneName = "Daily";
    public const string UpdateKey = "startup.update";
    public const string TapStartKey = "startup.tapStart";
    const string TokenLine = "Device token: ";
    const string TokenFailedLine = "No device token: ";
    const string NoManagerText = "no notification manager";

    [System.NonSerialized] public NotificationManager notifications;
    public UITextureWidget titlePicture;
    [System.NonSerialized] public bool tokenFailed;
    [System.NonSerialized] public bool musicHeard;
    [System.NonSerialized] public bool pictureDone;
    [System.NonSerialized] public bool versionChecked;

    // The tracking account's identifiers handed to the conversion tracker at each start.
    public const string TrackingAccount = "morik-app";
    public const string TrackingLabel = "launch";
    public const string TrackingValue = "1";

    void Start()
    {
        ReportStart();
        Begin();
    }

    public void ReportStart()
    {
        ConversionTracker.Report(TrackingAccount, TrackingLabel, TrackingValue, string.Empty);
    }

    public void Begin()
    {
        BusyOverlay.Show(true);
        notifications = NotificationManager.Instance;
        if (notifications != null)
        {
            notifications.target = gameObject;
            notifications.ClearNotifications();
            notifications.StartRegistration();
        }
        else
        {
            DebugLog.Log(TokenFailedLine + NoManagerText);
            tokenFailed = true;
        }
        APIClient.Instance.Request30(OnVersionReply, true);
        APIClient.Instance.Request28(OnPictureVersion, true);
    }

    public void OnVersionReply(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            // START goes on all the same, to a screen that asks the server again.
            GameFlowManager.ShowApiError(reply, TapStartKey);
            return;
        }
        var version = (AppVersionReply)reply;
        if (version.updateRequired == 1)
            GameFlowManager.ShowOpenUrl(LanguageTable.Localize(UpdateKey), version.storeUrl);
        versionChecked = true;
    }

    public void OnPictureVersion(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            pictureDone = true;
            return;
        }
        AssetDownloader.Instance.LoadFixedBundle(OnPictureLoaded, ((TitlePictureReply)reply).pictureVersion, null);
    }

    // A failed download leaves the picture of the scene data.
    public void OnPictureLoaded(GameAssetBundleLoader.Result result)
    {
        var picture = result.asset as Texture2D;
        if (picture != null && titlePicture != null)
            titlePicture.texture = picture;
        pictureDone = true;
    }

    void Update()
    {
        if (notifications != null && notifications.IsWaiting())
            notifications.PollToken();
        if (!musicHeard && GameSoundManager.Instance.IsMusicPlaying())
            musicHeard = true;
        if (IsReady())
            BusyOverlay.Hide(true);
    }

    public bool IsReady()
    {
        bool tokenDone = tokenFailed || (notifications != null && notifications.HasToken());
        return tokenDone && musicHeard && pictureDone && versionChecked;
    }

    // A new token is saved and waits to be registered with the server; the same one again changes nothing.
    public void OnDeviceToken(string token)
    {
        if (!string.IsNullOrEmpty(token) && token != SaveData.GetDeviceToken())
        {
            SaveData.SetDeviceToken(token);
            SaveData.SetDeviceTokenRegistered(false);
        }
        DebugLog.Log(TokenLine + token);
    }

    public void OnDeviceTokenFailed(string text)
    {
        DebugLog.LogError(TokenFailedLine + text);
        tokenFailed = true;
    }

    public void StartGame()
    {
        Application.LoadLevel(NextSceneName());
    }

    public static string NextSceneName()
    {
        if (!SaveData.HasPlayerId())
            return PlaySceneName;
        return SaveData.IsDailySceneToday() ? ServerConfig.MainSceneName : DailySceneName;
    }
}
