using VeltoEngine;

// Records the scene in the saved scene history when it starts. A scene the history holds already is one the player
// came back to (song select after quitting a song, home from a result): the history goes back to it, so that the
// back key and the back arrow never lead on to a screen left behind it.
public class SceneHistoryRecorder : MonoBehaviour
{
    public bool skipRecord;
    public bool clearHistory;

    void Start()
    {
        if (clearHistory)
            SaveData.ClearSceneHistory();
        if (!skipRecord)
            Record(Application.loadedLevelName);
    }

    public static void Record(string sceneName)
    {
        if (!SaveData.ReturnToSceneHistory(sceneName))
            SaveData.PushSceneHistory(sceneName);
    }
}
