namespace VeltoEngine.SocialPlatforms
{
// The texts that the social data classes share.
static class SocialText
{
    public const string DefaultUserID = "0";
    public const string DefaultUserName = "Not signed in";
    public const string DefaultAchievementID = "no name";
    public const string DefaultLeaderboardID = "unnamed";
    public const string Separator = " | ";

    // Dates of the game service count whole seconds from this one, with no time zone.
    public static System.DateTime FromServiceSeconds(int seconds)
    {
        return new System.DateTime(1970, 1, 1, 0, 0, 0, 0, System.DateTimeKind.Unspecified).AddSeconds(seconds);
    }
}
}
