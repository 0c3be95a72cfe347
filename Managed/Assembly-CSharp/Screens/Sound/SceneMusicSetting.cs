using VeltoEngine;

// Placed in a menu scene: tells the sound manager, when the scene starts, which music the scene wants.
public class SceneMusicSetting : MonoBehaviour
{
    public SceneMusicMode mode;

    void Start()
    {
        var manager = (GameSoundManager)FindObjectOfType(typeof(GameSoundManager));
        if (manager == null)
        {
            DebugLog.LogWarning(GameSoundManager.NoManagerLine);
            return;
        }
        switch (mode)
        {
        case SceneMusicMode.Default:
            manager.SetSourcesEnabled(true);
            manager.PlayDefaultMusic();
            break;
        case SceneMusicMode.ProfileSong:
            manager.SetSourcesEnabled(true);
            manager.PlayProfileSong();
            break;
        case SceneMusicMode.ServerSong:
            manager.SetSourcesEnabled(true);
            manager.PlayServerSong();
            break;
        case SceneMusicMode.Silent:
            manager.SetSourcesEnabled(false);
            break;
        }
    }
}
