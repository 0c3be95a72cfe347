using System.Collections;
using VeltoEngine;

// Ends the application a moment after hiding the object that asked, so that its last frame shows it gone.
public class AppQuitter : MonoBehaviour
{
    const float kQuitDelaySeconds = 0.2f;

    public void Quit(GameObject objectToHide)
    {
        if (objectToHide != null)
            objectToHide.SetActive(false);
        StartCoroutine(QuitSoon());
    }

    IEnumerator QuitSoon()
    {
        DebugLog.Log(MenuTexts.QuitLine);
        yield return new WaitForSeconds(kQuitDelaySeconds);
        Application.Quit();
    }
}
