using VeltoEngine;

// A button that loads the entry scene when clicked.
public class SceneLinkButton : MonoBehaviour
{
    public void OnWidgetClick()
    {
        Application.LoadLevel(ServerConfig.MainSceneName);
    }
}
