namespace VeltoEngine.SocialPlatforms
{
// Whose scores a leaderboard ranks.
public enum UserScope
{
    Global = 0,
    FriendsOnly = 1,
}
}
