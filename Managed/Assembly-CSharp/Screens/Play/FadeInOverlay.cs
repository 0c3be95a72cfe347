using VeltoEngine;

// Covers a scene fully when it starts and fades the cover away over `duration`; once clear it is gone for good.
public class FadeInOverlay : MonoBehaviour
{
    const string kFadeLogText = "Fading in";

    [System.NonSerialized] public Texture2D overlay;
    public int guiDepth = -1000;
    [System.NonSerialized] public float alpha;
    [System.NonSerialized] public bool visible;
    [System.NonSerialized] public bool finished;
    public Color color = new Color(0f, 0f, 0f, 1f);
    public float duration = 0.5f;
    public bool fading = true;

    void Start()
    {
        alpha = 1f;
        visible = false;
        finished = false;
        overlay = FadeTexture.Make(color);
        DebugLog.Log(kFadeLogText);
        visible = true;
    }

    public void BeginFade()
    {
        fading = true;
    }

    void OnGUI()
    {
        if (!visible)
            return;
        if (fading)
        {
            alpha -= (1f / duration) * Time.deltaTime;
            if (alpha <= 0f)
            {
                alpha = 0f;
                finished = true;
            }
        }
        else
        {
            alpha = 1f;
        }
        FadeTexture.Draw(overlay, color, alpha, guiDepth);
    }

    void Update()
    {
        if (!finished)
            return;
        overlay = null;
        visible = false;
    }
}
