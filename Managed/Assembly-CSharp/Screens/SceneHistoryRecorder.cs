using VeltoEngine;

// Records the scene in the saved scene history when it starts.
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
