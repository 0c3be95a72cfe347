namespace VeltoEngine
{
// The kind of device the player runs on. The engine reports itself as a handheld player.
public enum RuntimePlatform
{
    HandheldPlayer = 8,
}
}
