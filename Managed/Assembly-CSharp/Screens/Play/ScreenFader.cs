using VeltoEngine;

// Fades the screen out to `color` over `duration` and then loads `nextScene` (none when it is empty). While the fade
// runs the colliders under `hideOnFinish` are off, so taps cannot reach the scene; that object is hidden at the end.
// The opacity step is added on every GUI pass, of which there are at least two a frame.
public class ScreenFader : MonoBehaviour
{
    public const string ObjectName = "ScreenFader";
    const string kFadeLogText = "Fading out";

    [System.NonSerialized] public Texture2D overlay;
    public GameObject hideOnFinish;
    public string nextScene = string.Empty;
    public int guiDepth = -1000;
    [System.NonSerialized] public float alpha;
    [System.NonSerialized] public bool fading;
    [System.NonSerialized] public bool finished;
    public Color color = new Color(0f, 0f, 0f, 1f);
    public float duration = 0.5f;

    void Start()
    {
        alpha = 0f;
        fading = false;
        finished = false;
    }

    public void StartFade()
    {
        overlay = FadeTexture.Make(color);
        DebugLog.Log(kFadeLogText);
        if (hideOnFinish != null)
            SetCollidersEnabled(hideOnFinish, false);
        fading = true;
    }

    public static void SetCollidersEnabled(GameObject target, bool enabled)
    {
        foreach (Transform child in target.transform)
        {
            Collider collider = child.gameObject.GetComponent<Collider>();
            if (collider != null)
                collider.enabled = enabled;
            SetCollidersEnabled(child.gameObject, enabled);
        }
    }

    void OnGUI()
    {
        if (!fading)
            return;
        alpha += (1f / duration) * Time.deltaTime;
        if (alpha >= 1f)
        {
            alpha = 1f;
            finished = true;
        }
        FadeTexture.Draw(overlay, color, alpha, guiDepth);
    }

    void Update()
    {
        if (!finished)
            return;
        if (hideOnFinish != null)
            hideOnFinish.SetActive(false);
        if (!string.IsNullOrEmpty(nextScene))
            Application.LoadLevel(nextScene);
    }
}
