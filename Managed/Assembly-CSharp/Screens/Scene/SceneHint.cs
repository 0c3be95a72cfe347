using VeltoEngine;

// A hint panel shown when its scene starts, until the player asks not to see it again for that scene.
public class SceneHint : MonoBehaviour
{
    public const string DismissKey = "hint.dismiss";

    public string sceneNameSetting;
    public string sceneName;
    public bool showAtStart = true;

    void Start()
    {
        sceneName = !string.IsNullOrEmpty(sceneNameSetting) ? sceneNameSetting : Application.loadedLevelName;
        bool flag = SaveData.GetSceneHintFlag(sceneName);
        if (!flag)
            Close();
        else if (showAtStart)
            Show();
        else
            gameObject.SetActive(false);
    }

    public void Show()
    {
        gameObject.SetActive(true);
    }

    public void Close()
    {
        Destroy(gameObject);
    }

    public void AskDismiss()
    {
        for (int i = 0; i < transform.childCount; ++i)
            transform.GetChild(i).gameObject.SetActive(false);
        GameFlowManager.Ask(LanguageTable.Localize(DismissKey), DialogKind.Question, gameObject);
    }

    // The question's first answer: keep showing the hint next time.
    public void OnDialogAccepted()
    {
        KeepHint();
    }

    // The second: never show it again in this scene.
    public void OnDialogDeclined()
    {
        StopHint();
    }

    public void KeepHint()
    {
        SaveData.SetSceneHintFlag(sceneName, true);
        Close();
    }

    public void StopHint()
    {
        SaveData.SetSceneHintFlag(sceneName, false);
        Close();
    }
}
