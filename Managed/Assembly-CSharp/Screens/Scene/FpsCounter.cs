using System.Globalization;
using VeltoEngine;

// Shows the frame time and rate over each interval of real time in a GUI text it makes for itself.
public class FpsCounter : MonoBehaviour
{
    const string LabelName = "FPS counter";
    const HideFlags LabelHideFlags = (HideFlags)13;

    public GUIText label;
    public float updateInterval = 1.0f;
    public double lastInterval;
    public int frames;

    void Start()
    {
        lastInterval = Time.realtimeSinceStartup;
        frames = 0;
    }

    void Update()
    {
        ++frames;
        double now = Time.realtimeSinceStartup;
        if (now <= lastInterval + updateInterval)
            return;
        if (label == null)
        {
            var holder = new GameObject(LabelName);
            holder.AddComponent<GUIText>();
            holder.hideFlags = LabelHideFlags;
            holder.transform.position = Vector3.zero;
            label = holder.GetComponent<GUIText>();
            label.pixelOffset = new Vector2(120f, 55f);
        }
        float fps = (float)(frames / (now - lastInterval));
        float ms = 1000f / Mathf.Max(fps, 0.00001f);
        label.text = ms.ToString("F1", CultureInfo.InvariantCulture) + " ms " + fps.ToString("F2", CultureInfo.InvariantCulture) + " FPS";
        frames = 0;
        lastInterval = now;
    }

    void OnDisable()
    {
        if (label != null)
            DestroyImmediate(label.gameObject);
    }
}
