using VeltoEngine;

// A button that, when it starts, picks its look and scene by whether a play is under way (a play carrier exists):
// back to the song's preparation then, home otherwise. A click goes back to the screen it was opened from, as the
// back key does, and to that scene only when the history names none.
public class PlayContextButton : ScreenController
{
    public const string PlayingScene = "SongReady";

    public LampSelector panel;
    public GameObject whenPlaying;
    public GameObject whenNotPlaying;
    public string targetScene;

    void Start()
    {
        bool playing = GameObject.Find(PlaySettings.ObjectName) != null;
        if (whenNotPlaying != null)
            whenNotPlaying.SetActive(!playing);
        if (whenPlaying != null)
            whenPlaying.SetActive(playing);
        targetScene = playing ? PlayingScene : ServerConfig.MainSceneName;
    }

    public void HidePanel()
    {
        if (panel != null)
            panel.Select(0);
    }

    public void OnWidgetClick()
    {
        Application.LoadLevel(BackKeyHandler.PreviousScene(Application.loadedLevelName, targetScene));
    }
}
