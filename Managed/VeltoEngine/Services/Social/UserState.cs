namespace VeltoEngine.SocialPlatforms
{
// What a player is doing, as far as the game service says.
public enum UserState
{
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4,
}
}
