using System.Collections;
using VeltoEngine;

// Ends the application a moment after hiding the object that asked, so that its last frame shows it gone. A quitter
// that sits on the object it hides (home's) can run no coroutine any more and quits at once.
public class AppQuitter : MonoBehaviour
{
    const float kQuitDelaySeconds = 0.2f;

    public void Quit(GameObject objectToHide)
    {
        if (objectToHide != null)
            objectToHide.SetActive(false);
        if (!gameObject.activeInHierarchy)
        {
            DebugLog.Log(MenuTexts.QuitLine);
            Application.Quit();
            return;
        }
        StartCoroutine(QuitSoon());
    }

    IEnumerator QuitSoon()
    {
        DebugLog.Log(MenuTexts.QuitLine);
        yield return new WaitForSeconds(kQuitDelaySeconds);
        Application.Quit();
    }
}
