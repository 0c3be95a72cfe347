using System.Collections.Generic;
using VeltoEngine;

// The last lines the toolkit reported, listed by the immediate-mode GUI over everything else, so that they show even
// when the toolkit's own drawing does not. One overlay object is made on the first line and kept across scene loads;
// outside play the lines go to the log.
public class UIDebugOverlay : MonoBehaviour
{
    const int kMaxLines = 21;

    public static List<string> overlayLines = new List<string>();
    public static UIDebugOverlay overlayInstance;

    public static void AddLine(string text)
    {
        if (!Application.isPlaying)
        {
            DebugLog.Log(text);
            return;
        }
        if (overlayLines.Count >= kMaxLines)
            overlayLines.RemoveAt(0);
        overlayLines.Add(text);
        if (overlayInstance != null)
            return;
        var holder = new GameObject(UIKitLiterals.kDebugOverlayName);
        overlayInstance = holder.AddComponent<UIDebugOverlay>();
        DontDestroyOnLoad(holder);
    }

    // The box's outline in red, at the depth of its centre.
    public static void DrawBoundsOutline(Bounds bounds)
    {
        Vector3 centre = bounds.center;
        Vector3 low = centre - bounds.extents;
        Vector3 high = centre + bounds.extents;
        float z = centre.z;
        DebugLog.DrawLine(new Vector3(low.x, low.y, z), new Vector3(high.x, low.y, z), Color.red);
        DebugLog.DrawLine(new Vector3(low.x, low.y, z), new Vector3(low.x, high.y, z), Color.red);
        DebugLog.DrawLine(new Vector3(high.x, low.y, z), new Vector3(high.x, high.y, z), Color.red);
        DebugLog.DrawLine(new Vector3(low.x, high.y, z), new Vector3(high.x, high.y, z), Color.red);
    }

    void OnGUI()
    {
        int count = overlayLines.Count;
        for (int i = 0; i < count; ++i)
            GUILayout.Label(overlayLines[i]);
    }
}
