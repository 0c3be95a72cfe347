using VeltoEngine;

// Gives the back key its meaning on a screen or a panel. On a screen it goes back to the newest scene of the saved
// history that is not the one loaded (home when there is none); on a panel it opens the popup named in the scene data
// again and removes the panel's scene objects. The key first closes a dialog or popup open over the screen.
public class BackKeyHandler : MonoBehaviour
{
    public string returnPopupName;
    public bool closesPanel;

    void Update()
    {
        if (!BackKey.TakePress())
            return;
        // A panel's own popup is what lies on top: its back opens the popup it came from instead of sliding it out.
        if (closesPanel || !BackKey.CloseTopmost())
            OnBack();
    }

    public void OnBack()
    {
        if (!enabled)
            return;
        if (closesPanel)
        {
            ReturnToPopup();
            return;
        }
        Application.LoadLevel(PreviousScene(Application.loadedLevelName));
    }

    // Pops the history down to the first scene that differs from the loaded one; the loaded scene's own entry goes
    // first.
    public static string PreviousScene(string loadedScene)
    {
        return PreviousScene(loadedScene, ServerConfig.MainSceneName);
    }

    // The same walk, with the scene to go to when the history holds no other.
    public static string PreviousScene(string loadedScene, string fallback)
    {
        SaveData.PopSceneHistory();
        string previous = SaveData.PopSceneHistory();
        while (previous != null && previous == loadedScene)
            previous = SaveData.PopSceneHistory();
        return string.IsNullOrEmpty(previous) ? fallback : previous;
    }

    public void ReturnToPopup()
    {
        GameObject target = GameObject.Find(returnPopupName);
        if (target == null)
            return;
        PopupWindow popup = target.GetComponent<PopupWindow>();
        if (popup != null)
            popup.OpenNow();
        UIKitTools.Destroy(UIKitTools.GetTopmostObject(gameObject));
    }
}
