using VeltoEngine;

// The hardware back key. A phone with one delivers it as Escape; on this platform the keyboard's Escape is that key.
// A press counts once, in the frame it goes down, so holding the key does not walk the history back screen by screen.
public static class BackKey
{
    public const int AndroidPlatform = 11;

    public static bool IsAvailable(RuntimePlatform platform)
    {
        return (int)platform == AndroidPlatform || platform == RuntimePlatform.HandheldPlayer;
    }

    public static bool WasPressed()
    {
        return IsAvailable(Application.platform) && Input.GetKeyDown(KeyCode.Escape);
    }
}
