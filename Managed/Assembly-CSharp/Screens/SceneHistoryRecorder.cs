using VeltoEngine;

// Records the scene in the saved scene history when it starts. A scene that starts the history afresh (the title,
// home, song select, the result) clears it first, so that back from it never leads on to a screen the player has left.
public class SceneHistoryRecorder : MonoBehaviour
{
    public bool skipRecord;
    public bool clearHistory;

    void Start()
    {
        if (clearHistory)
            SaveData.ClearSceneHistory();
        if (!skipRecord)
            SaveData.PushSceneHistory(Application.loadedLevelName);
    }
}
