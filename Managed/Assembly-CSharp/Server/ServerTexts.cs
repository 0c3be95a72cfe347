// The keys of the texts that the server client shows to the player (Languages/English.language).
public static class ServerTexts
{
    public const string TimeoutKey = "server.timeout";
    public const string InvalidReplyKey = "server.invalidReply";
    public const string NetworkErrorKey = "server.networkError";
    // A server out of reach, without the step that follows (a screen that asks again when it is opened again); the
    // screen where another step is the way on adds its own.
    public const string UnreachableKey = "server.unreachable";
    // A server that took too long, without the dialog's answers, for a screen whose dialog answers otherwise.
    public const string NotAnsweringKey = "server.notAnswering";
    // The step after an action whose request found the server out of reach: the same button once more.
    public const string TryAgainKey = "server.tryAgain";
    public const string BadRequestKey = "server.badRequest";
    public const string UnauthorizedKey = "server.unauthorized";
    public const string NotFoundKey = "server.notFound";
    public const string ServerErrorKey = "server.serverError";
    public const string UnavailableKey = "server.unavailable";
    public const string OtherStatusKey = "server.otherStatus";
    public const string PlayerRefusedKey = "server.playerRefused";
    // What to do when the device cannot keep the player; the reason goes to the log.
    public const string PlayerNotSavedKey = "server.playerNotSaved";
    public const string DownloadStalledKey = "download.stalled";
    public const string DownloadLateKey = "download.late";
    public const string DownloadFailedKey = "download.failed";
    public const string DownloadEmptyKey = "download.empty";
    public const string DownloadBrokenKey = "download.broken";
    public const string AssetMissingKey = "download.assetMissing";

    // The player's text for the key, from the language table of the scene; the key itself when the scene has none.
    public static string Get(string key)
    {
        return LanguageTable.Localize(key);
    }
}
