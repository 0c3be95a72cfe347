public enum SceneMusicMode
{
    Default,
    ProfileSong,
    ServerSong,
    Silent,
}
