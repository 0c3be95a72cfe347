// The keys of the texts that the server client shows to the player (Languages/English.language).
public static class ServerTexts
{
    public const string TimeoutKey = "server.timeout";
    public const string InvalidReplyKey = "server.invalidReply";
    public const string NetworkErrorKey = "server.networkError";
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
