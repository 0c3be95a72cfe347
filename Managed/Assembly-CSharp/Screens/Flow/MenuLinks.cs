using VeltoEngine;

// The menu panel's way to every main screen, one button message each.
public class MenuLinks : MonoBehaviour
{
    public const string SongSelectScene = "SongSelect";
    public const string EnhanceScene = "Enhance";
    public const string AlbumScene = "Album";
    public const string NoticesScene = "Notices";
    public const string SupportScene = "Support";
    public const string HelpScene = "Help";
    public const string OptionsScene = "Options";

    public void OpenHome()
    {
        Application.LoadLevel(ServerConfig.MainSceneName);
    }

    public void OpenSongSelect()
    {
        Application.LoadLevel(SongSelectScene);
    }

    public void OpenEnhance()
    {
        Application.LoadLevel(EnhanceScene);
    }

    public void OpenAlbum()
    {
        Application.LoadLevel(AlbumScene);
    }

    public void OpenNotices()
    {
        Application.LoadLevel(NoticesScene);
    }

    public void OpenSupport()
    {
        Application.LoadLevel(SupportScene);
    }

    public void OpenHelp()
    {
        Application.LoadLevel(HelpScene);
    }

    public void OpenOptions()
    {
        Application.LoadLevel(OptionsScene);
    }
}
