using VeltoEngine;

// On a device whose back key is Escape, holding Home or, failing that, Escape quits the game.
public class QuitOnKey : MonoBehaviour
{
    void Update()
    {
        if ((int)Application.platform != BackKey.AndroidPlatform)
            return;
        if (Input.GetKey(KeyCode.Home) || Input.GetKey(KeyCode.Escape))
            Application.Quit();
    }
}
