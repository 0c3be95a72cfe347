using System.Globalization;
using VeltoEngine;

// Shows on a label the mean of the frame rates of the last interval, scaled by the time scale.
public class FpsLabel : MonoBehaviour
{
    const string Format = "{0:F1} FPS";

    public UITextWidget label;
    public float updateInterval = 0.5f;
    public float accumulated;
    public int frames;
    public float timeLeft;

    void Start()
    {
        if (label == null)
        {
            enabled = false;
            return;
        }
        timeLeft = updateInterval;
    }

    void Update()
    {
        timeLeft -= Time.deltaTime;
        accumulated += Time.timeScale / Time.deltaTime;
        ++frames;
        if (timeLeft > 0f)
            return;
        float fps = accumulated / frames;
        label.text = string.Format(CultureInfo.InvariantCulture, Format, fps);
        var text = GetComponent<GUIText>();
        if (text != null)
            text.material.color = Color.white;
        timeLeft = updateInterval;
        accumulated = 0f;
        frames = 0;
    }
}
