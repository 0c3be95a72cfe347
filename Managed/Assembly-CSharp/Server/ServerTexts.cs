// The texts that the server client shows to the player, by their language-table keys.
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
    public const string DownloadStalledKey = "download.stalled";
    public const string DownloadFailedKey = "download.failed";
    public const string DownloadEmptyKey = "download.empty";
    public const string DownloadBrokenKey = "download.broken";
    public const string AssetMissingKey = "download.assetMissing";

    // The widget toolkit's language table is not part of the game yet; these are the game's English texts.
    public static string Get(string key)
    {
        switch (key)
        {
        case TimeoutKey:
            return "The server is not answering. Try again?";
        case InvalidReplyKey:
            return "The server's answer could not be read.";
        case NetworkErrorKey:
            return "The server cannot be reached.";
        case BadRequestKey:
            return "The server could not carry out the request.";
        case UnauthorizedKey:
            return "The server did not recognise this player.";
        case NotFoundKey:
            return "The server does not know this request.";
        case ServerErrorKey:
            return "The server ran into a problem.";
        case UnavailableKey:
            return "The server is down for maintenance.";
        case OtherStatusKey:
            return "The server gave an unexpected answer.";
        case DownloadStalledKey:
            return "The download is not progressing. Try again?";
        case DownloadFailedKey:
            return "The download failed.";
        case DownloadEmptyKey:
            return "The download held no content.";
        case DownloadBrokenKey:
            return "The downloaded content is damaged.";
        case AssetMissingKey:
            return "The downloaded content is incomplete.";
        default:
            return key;
        }
    }
}
