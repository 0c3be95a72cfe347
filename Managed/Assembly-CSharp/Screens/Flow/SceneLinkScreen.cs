using VeltoEngine;

// The smallest screen: its one button loads the scene named in the scene data.
public class SceneLinkScreen : ScreenController
{
    public string sceneName = ServerConfig.MainSceneName;

    public void GoToScene()
    {
        Application.LoadLevelAsync(sceneName);
    }
}
