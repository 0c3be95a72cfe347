// The server's and the game's fixed settings. The base address of environment 0 is the installation's setting
// (GameSettings.ServerUrl), read once at start-up; environment 3 has no address here.
public static class ServerConfig
{
    public static int Environment = 0;
    public static string BaseUrlEnv0 = GameSettings.ServerUrl;
    public static string BaseUrlEnv1 = string.Empty;
    public static string BaseUrlEnv2 = string.Empty;
    public static string BaseUrlEnv3 = string.Empty;
    public static string AssetBaseUrl = BaseURL;
    public static int VersionNumber = 1;
    public static string SupportMailAddress = "support@morik.invalid";
    public static bool CacheDisabled = false;
    public static bool ForceTallLayout = false;
    public static int ReplyDelaySeconds = 0;
    public static int DefaultCount = 5;
    public static string MainSceneName = "Home";
    public static string TitleSceneName = "Title";
    public static float ReplyTimeLimit = 10.0f;
    // Seconds of real time by which a request's whole reply must have come, however steadily it trickles in; also the
    // grace time of a download's deadline (DownloadDeadline). The installation's setting replyDeadline (any number
    // of seconds above 0) may lengthen or shorten it.
    public static float ReplyDeadline = GameSettings.ReplyDeadline(30.0f);
    // The bytes a second below which a download is given up at its deadline, past the grace time.
    public static int LeastDownloadRate = 64 << 10;
    public static float WaitTimeLimit = 5.0f;
    // The most bytes of a reply: a JSON answer of the server, and a downloaded bundle. A reply past its bound fails.
    public static int ReplySizeLimit = 1 << 20;
    public static int BundleSizeLimit = 32 << 20;

    public static string BaseURL
    {
        get
        {
            switch (Environment)
            {
            case 0:
                return BaseUrlEnv0;
            case 1:
                return BaseUrlEnv1;
            case 2:
                return BaseUrlEnv2;
            case 3:
                return BaseUrlEnv3;
            default:
                return string.Empty;
            }
        }
    }
}

// How a failed reply is shown to the player.
public enum MorikErrorHandleType
{
    None = 0,
    ReturnToTitle = 1,
    Retry = 2,
    ShowMessage = 3,
    ReloadScene = 4,
    QuitApplication = 5,
}

// The error code of a reply or a download.
public enum ApiErrorCode
{
    None = 0,
    Timeout = 10000,
    InvalidReply = 20000,
    NetworkError = 20001,
    ReplyFailure = 20002,
    BadRequest = 20003,
    ServerError = 30001,
    ServiceUnavailable = 30002,
    NotSaved = 40001,
    OtherStatus = 99999,
}

// The one callback of a request: it receives the reply whatever the outcome.
public delegate void ResponseCallback(MorikAPIResponse reply);

// What it takes to send a stalled request again.
public class PendingRequest
{
    public string url;
    public ResponseCallback onResponse;
    public int[] ids;
    public MorikAPIResponse response;
    public MorikAPIResponse cachedResponse;
    bool showIndicator;

    public PendingRequest(string url, ResponseCallback onResponse, int[] ids, bool showIndicator,
                          MorikAPIResponse response, MorikAPIResponse cachedResponse)
    {
        this.url = url;
        this.onResponse = onResponse;
        this.ids = ids;
        this.showIndicator = showIndicator;
        this.response = response;
        this.cachedResponse = cachedResponse;
    }

    public bool ShowIndicator
    {
        get { return showIndicator; }
    }
}
