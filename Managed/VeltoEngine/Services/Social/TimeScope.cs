namespace VeltoEngine.SocialPlatforms
{
// How far back a leaderboard looks.
public enum TimeScope
{
    Today = 0,
    Week = 1,
    AllTime = 2,
}
}
