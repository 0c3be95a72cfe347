using VeltoEngine;

// The message overlay of a menu scene: a title and a message above the screen. It is never created or destroyed to
// be shown: it waits at its scene position and moves to `shownPosition` in front of the camera, deactivating the
// objects behind it that must not take touches. Static operations act on the overlay registered last.
public class ScreenBase : MonoBehaviour
{
    public UITextWidget messageLabel;
    public string fallbackTitle = "Notice";
    public string defaultTitle = "Error";
    public GameObject coverObject;
    public GameObject[] coverObjects;
    public Vector3 shownPosition = new Vector3(0.0f, 0.0f, -10.0f);
    public Vector3 restPosition;

    [System.NonSerialized] bool restKnown;
    [System.NonSerialized] readonly OverlayTextFit messageFit = new OverlayTextFit();
    static readonly OverlayRegistry<ScreenBase> registry = new OverlayRegistry<ScreenBase>();

    public static ScreenBase GetTop()
    {
        return registry.Top;
    }

    public static void Register(ScreenBase overlay)
    {
        registry.Add(overlay);
    }

    public static void ShowMessage(string message, string title)
    {
        registry.OnTop(top => top.Show(message, title));
    }

    public static void ShowMessage(string message)
    {
        registry.OnTop(top => top.ShowWithDefaultTitle(message));
    }

    public static void HideTop()
    {
        registry.OnTop(top => top.Hide());
    }

    public static bool IsTopShown()
    {
        ScreenBase top = GetTop();
        return top != null && top.IsShown();
    }

    public virtual void Hide()
    {
        transform.localPosition = restPosition;
        SetCoversActive(coverObject, coverObjects, true);
    }

    public virtual void ShowWithDefaultTitle(string message)
    {
        Show(message, defaultTitle);
    }

    public virtual void Show(string message, string title)
    {
        if (!gameObject.activeInHierarchy || string.IsNullOrEmpty(message))
            return;
        BusyOverlay.Hide(true);
        SetCoversActive(coverObject, coverObjects, false);
        if (string.IsNullOrEmpty(title))
            title = fallbackTitle;
        string shown = OverlayTexts.TitleOpening + title + OverlayTexts.TitleSeparator + message;
        if (messageLabel != null)
        {
            // A message may carry a player's name (a question about the device's player) or a server's text:
            // it is shown as written, as no message carries colour tags.
            messageLabel.supportEncoding = false;
            messageFit.Show(messageLabel, shown);
        }
        transform.localPosition = shownPosition;
        DebugLog.Log("The dialog shows: " + message.Replace("\n", " / "));
        if (messageLabel != null)
            DebugLog.Log("The dialog draws: " + DrawnLines(messageLabel));
        ReportWhenHidden(message);
    }

    // A shown overlay lies on top of everything: some camera draws its layer, and none draws after that one. A
    // scene whose cameras break that hides the message from the player, and the log says so.
    void ReportWhenHidden(string message)
    {
        int layerBit = 1 << gameObject.layer;
        bool drawn = false;
        float drawnAt = float.MinValue;
        float last = float.MinValue;
        foreach (Camera camera in Camera.allCameras)
        {
            if (camera.targetTexture != null)
                continue;
            if ((camera.cullingMask & layerBit) != 0)
            {
                drawn = true;
                drawnAt = Mathf.Max(drawnAt, camera.depth);
            }
            last = Mathf.Max(last, camera.depth);
        }
        if (!drawn)
            DebugLog.LogError("A dialog no camera draws hides its message: " + message);
        else if (last > drawnAt)
            DebugLog.LogError("A dialog under another camera hides its message: " + message);
    }

    // The lines the label prints below the title's, as it prints them, with its scale and the count of all its lines
    // against those it may hold.
    static string DrawnLines(UITextWidget label)
    {
        string[] drawn = (label.processedText ?? string.Empty).Split('\n');
        string message = string.Join(" / ", drawn, 1, drawn.Length - 1).Replace(OverlayTexts.NoBreakSpace, ' ');
        return string.Format("{0} (scale {1}, {2} of {3} lines)", message, label.transform.localScale.x, drawn.Length,
                             label.maxLineCount);
    }

    public virtual void RememberRestPosition()
    {
        restPosition = transform.localPosition;
    }

    public virtual void RemoveSelf()
    {
        registry.Remove(this);
    }

    public virtual void AddSelf()
    {
        Register(this);
    }

    public bool IsShown()
    {
        return transform.localPosition == shownPosition;
    }

    // What a shown overlay hides and a hidden one gives back; missing references are skipped.
    internal static void SetCoversActive(GameObject cover, GameObject[] covers, bool active)
    {
        if (cover != null)
            cover.SetActive(active);
        if (covers == null)
            return;
        foreach (GameObject each in covers)
        {
            if (each != null)
                each.SetActive(active);
        }
    }

    // The lifecycle: registered while enabled; the rest position is taken once, right after the first
    // registration, before anything can ask this overlay for a show. Derived classes must not declare these
    // messages again.
    void OnEnable()
    {
        AddSelf();
        if (restKnown)
            return;
        restKnown = true;
        RememberRestPosition();
    }

    void OnDisable()
    {
        RemoveSelf();
    }

    void OnDestroy()
    {
        RemoveSelf();
    }
}
